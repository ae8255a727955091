#include "wycenix/domain/AppUser.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

AppUser AppUser::fromJson(const Json& stored)
{
    return {textOr(stored, "id", ""), textOr(stored, "name", ""), unknownMembers(stored, {"id", "name"})};
}

Json AppUser::toJson() const
{
    Json out = {{"id", id}, {"name", name}};
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
