#include "wycenix/domain/OtherCost.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

OtherCost OtherCost::fromJson(const Json& object)
{
    OtherCost cost;
    cost.id = textOr(object, "id", "");
    cost.name = textOr(object, "name", "");
    cost.costPerPart = numberOr(object, "costPerPart", 0);
    cost.costFlat = numberOr(object, "costFlat", 0);
    cost.extra = unknownMembers(object, {"id", "name", "costPerPart", "costFlat"});
    return cost;
}

Json OtherCost::toJson() const
{
    Json out = {
        {"id", id},
        {"name", name},
        {"costPerPart", costPerPart},
        {"costFlat", costFlat},
    };
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
