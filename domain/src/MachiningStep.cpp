#include "wycenix/domain/MachiningStep.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

MachiningStep MachiningStep::fromJson(const Json& object)
{
    MachiningStep step;
    step.id = textOr(object, "id", "");
    step.name = textOr(object, "name", "");
    step.setupTimeMin = numberOr(object, "setupTimeMin", 0);
    step.programmingTimeMin = numberOr(object, "programmingTimeMin", 0);
    step.runTimeMinPerPart = numberOr(object, "runTimeMinPerPart", 0);
    step.programmingRate = numberOr(object, "programmingRate", 0);
    step.setupRate = numberOr(object, "setupRate", 0);
    step.millRate = numberOr(object, "millRate", 0);
    step.fineToleranceFactor = numberOr(object, "fineToleranceFactor", 1);
    step.complexityFactor = numberOr(object, "complexityFactor", 1);
    step.extra = unknownMembers(object, {"id", "name", "setupTimeMin", "programmingTimeMin",
                                         "runTimeMinPerPart", "programmingRate", "setupRate", "millRate",
                                         "fineToleranceFactor", "complexityFactor"});
    return step;
}

Json MachiningStep::toJson() const
{
    Json out = {
        {"id", id},
        {"name", name},
        {"setupTimeMin", setupTimeMin},
        {"programmingTimeMin", programmingTimeMin},
        {"runTimeMinPerPart", runTimeMinPerPart},
        {"programmingRate", programmingRate},
        {"setupRate", setupRate},
        {"millRate", millRate},
        {"fineToleranceFactor", fineToleranceFactor},
        {"complexityFactor", complexityFactor},
    };
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
