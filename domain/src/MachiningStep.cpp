/*
 * Loads and saves a machining step as JSON through one constant field table that serves both
 * directions. A key changed in the table therefore changes what is read and what is written at
 * once.
 */
#include "wycenix/domain/MachiningStep.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// A member left out of this table is neither loaded nor saved, and a renamed key no longer matches
// documents stored under the old one.
constexpr auto kFields =
    table(text("id", &MachiningStep::id), text("name", &MachiningStep::name),
          number("setupTimeMin", &MachiningStep::setupTimeMin),
          number("programmingTimeMin", &MachiningStep::programmingTimeMin),
          number("runTimeMinPerPart", &MachiningStep::runTimeMinPerPart),
          number("programmingRate", &MachiningStep::programmingRate),
          number("setupRate", &MachiningStep::setupRate), number("millRate", &MachiningStep::millRate),
          number("fineToleranceFactor", &MachiningStep::fineToleranceFactor, 1),
          number("complexityFactor", &MachiningStep::complexityFactor, 1));

} // namespace

MachiningStep MachiningStep::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json MachiningStep::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
