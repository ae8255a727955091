#include "wycenix/domain/MaterialSpec.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {

MaterialSpec materialSpecFromJson(const Json& object)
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
    material.extra = unknownMembers(object, {"name", "shape", "length", "width", "height", "diameter", "density",
                                             "pricePerKg", "scrapFactor"});
    return material;
}

Json toJson(const MaterialSpec& material)
{
    Json out = {
        {"name", material.name},
        {"shape", material.shape},
        {"length", material.length},
        {"width", material.width},
        {"height", material.height},
        {"diameter", material.diameter},
        {"density", material.density},
        {"pricePerKg", material.pricePerKg},
        {"scrapFactor", material.scrapFactor},
    };
    appendMembers(out, material.extra);
    return out;
}

} // namespace wycenix
