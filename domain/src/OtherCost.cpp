#include "wycenix/domain/OtherCost.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

OtherCost otherCostFromJson(const Json& object)
{
    OtherCost cost;
    cost.id = textOr(object, "id", "");
    cost.name = textOr(object, "name", "");
    cost.costPerPart = numberOr(object, "costPerPart", 0);
    cost.costFlat = numberOr(object, "costFlat", 0);
    cost.extra = unknownMembers(object, {"id", "name", "costPerPart", "costFlat"});
    return cost;
}

Json toJson(const OtherCost& cost)
{
    Json out = {
        {"id", cost.id},
        {"name", cost.name},
        {"costPerPart", cost.costPerPart},
        {"costFlat", cost.costFlat},
    };
    appendMembers(out, cost.extra);
    return out;
}

} // namespace wycenix
