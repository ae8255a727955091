#include "wycenix/domain/PostProcessingItem.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

PostProcessingItem PostProcessingItem::fromJson(const Json& object)
{
    PostProcessingItem item;
    item.id = textOr(object, "id", "");
    item.name = textOr(object, "name", "");
    item.costPerPart = numberOr(object, "costPerPart", 0);
    item.costFlat = numberOr(object, "costFlat", 0);
    item.enabled = boolOr(object, "enabled", false);
    item.extra = unknownMembers(object, {"id", "name", "costPerPart", "costFlat", "enabled"});
    return item;
}

Json PostProcessingItem::toJson() const
{
    Json out = {
        {"id", id},           {"name", name}, {"costPerPart", costPerPart}, {"costFlat", costFlat},
        {"enabled", enabled},
    };
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
