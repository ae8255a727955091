/*
 * Reads and writes a status change as JSON through one shared field table, so a field added there
 * takes part in both directions.
 */
#include "wycenix/domain/StatusChange.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

constexpr auto kFields = table(text("status", &StatusChange::status), text("at", &StatusChange::at),
                               whenHeld<Text>("by", &StatusChange::by));

} // namespace

StatusChange StatusChange::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json StatusChange::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
