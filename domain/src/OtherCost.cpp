/*
 * Converts an other-cost record to and from JSON through one field table, so a new member is
 * neither read nor written until it is entered there.
 */
#include "wycenix/domain/OtherCost.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

constexpr auto kFields =
    table(text("id", &OtherCost::id), text("name", &OtherCost::name),
          number("costPerPart", &OtherCost::costPerPart), number("costFlat", &OtherCost::costFlat));

} // namespace

OtherCost OtherCost::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json OtherCost::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
