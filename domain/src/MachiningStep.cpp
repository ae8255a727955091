#include "wycenix/domain/MachiningStep.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

MachiningStep machiningStepFromJson(const Json& object)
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
    step.extra = unknownMembers(object, {"id", "name", "setupTimeMin", "programmingTimeMin", "runTimeMinPerPart",
                                         "programmingRate", "setupRate", "millRate", "fineToleranceFactor",
                                         "complexityFactor"});
    return step;
}

Json toJson(const MachiningStep& step)
{
    Json out = {
        {"id", step.id},
        {"name", step.name},
        {"setupTimeMin", step.setupTimeMin},
        {"programmingTimeMin", step.programmingTimeMin},
        {"runTimeMinPerPart", step.runTimeMinPerPart},
        {"programmingRate", step.programmingRate},
        {"setupRate", step.setupRate},
        {"millRate", step.millRate},
        {"fineToleranceFactor", step.fineToleranceFactor},
        {"complexityFactor", step.complexityFactor},
    };
    appendMembers(out, step.extra);
    return out;
}

} // namespace wycenix
