/*
 * Reads and writes an application user as JSON through one field table, so both directions use the
 * same keys.
 */
#include "wycenix/domain/AppUser.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

constexpr auto kFields = table(text("id", &AppUser::id), text("name", &AppUser::name));

} // namespace

AppUser AppUser::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json AppUser::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
