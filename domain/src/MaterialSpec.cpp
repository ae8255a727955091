#include "wycenix/domain/MaterialSpec.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

MaterialSpec MaterialSpec::fromJson(const Json& object)
{
    MaterialSpec material;
    material.name = textOr(object, "name", "");
    material.shape = textOr(object, "shape", "block");
    material.length = numberOr(object, "length", 0);
    material.width = numberOr(object, "width", 0);
    material.height = numberOr(object, "height", 0);
    material.diameter = numberOr(object, "diameter", 0);
    material.density = numberOr(object, "density", 0);
    material.pricePerKg = numberOr(object, "pricePerKg", 0);
    material.scrapFactor = numberOr(object, "scrapFactor", 0);
    material.extra = unknownMembers(object, {"name", "shape", "length", "width", "height", "diameter",
                                             "density", "pricePerKg", "scrapFactor"});
    return material;
}

Json MaterialSpec::toJson() const
{
    Json out = {
        {"name", name},       {"shape", shape},           {"length", length},
        {"width", width},     {"height", height},         {"diameter", diameter},
        {"density", density}, {"pricePerKg", pricePerKg}, {"scrapFactor", scrapFactor},
    };
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
