#include "wycenix/domain/StatusChange.h"

#include "RecordJson.h"

namespace wycenix {

StatusChange StatusChange::fromJson(const Json& object)
{
    StatusChange change;
    change.status = textOr(object, "status", "");
    change.at = textOr(object, "at", "");
    change.by = optionalText(object, "by");
    change.extra = unknownMembers(object, {"status", "at", "by"});
    return change;
}

Json StatusChange::toJson() const
{
    Json out = {{"status", status}, {"at", at}};
    if (by)
        out["by"] = *by;
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
