#include "wycenix/domain/PostProcessingItem.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

PostProcessingItem postProcessingItemFromJson(const Json& object)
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

Json toJson(const PostProcessingItem& item)
{
    Json out = {
        {"id", item.id},
        {"name", item.name},
        {"costPerPart", item.costPerPart},
        {"costFlat", item.costFlat},
        {"enabled", item.enabled},
    };
    appendMembers(out, item.extra);
    return out;
}

} // namespace wycenix
