#include "wycenix/domain/CatalogEntries.h"

#include "wycenix/domain/DefaultCatalogs.h"
#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

// Density of materials whose name matches no built-in material.
constexpr double kFallbackDensity = 7.8;

} // namespace

CatalogMaterial CatalogMaterial::fromJson(const Json& stored)
{
    CatalogMaterial material{textOr(stored, "id", ""), textOr(stored, "name", ""),
                             numberOr(stored, "pricePerKg", 0), 0,
                             unknownMembers(stored, {"id", "name", "pricePerKg", "density"})};
    const auto density = presentValue(stored, "density");
    if (density && density->is_number())
        material.density = density->get<double>();
    else
        material.density = defaultMaterialDensity(material.name).value_or(kFallbackDensity);
    return material;
}

Json CatalogMaterial::toJson() const
{
    Json out = {{"id", id}, {"name", name}, {"pricePerKg", pricePerKg}, {"density", density}};
    appendMembers(out, extra);
    return out;
}

CatalogOperation CatalogOperation::fromJson(const Json& stored)
{
    return {textOr(stored, "id", ""),
            textOr(stored, "name", ""),
            numberOr(stored, "programmingRate", 0),
            numberOr(stored, "setupRate", 0),
            numberOr(stored, "millRate", 0),
            unknownMembers(stored, {"id", "name", "programmingRate", "setupRate", "millRate"})};
}

Json CatalogOperation::toJson() const
{
    Json out = {{"id", id},
                {"name", name},
                {"programmingRate", programmingRate},
                {"setupRate", setupRate},
                {"millRate", millRate}};
    appendMembers(out, extra);
    return out;
}

CatalogService CatalogService::fromJson(const Json& stored)
{
    return {textOr(stored, "id", ""), textOr(stored, "name", ""), numberOr(stored, "ratePerUnit", 0),
            textOr(stored, "unit", ""), unknownMembers(stored, {"id", "name", "ratePerUnit", "unit"})};
}

Json CatalogService::toJson() const
{
    Json out = {{"id", id}, {"name", name}, {"ratePerUnit", ratePerUnit}, {"unit", unit}};
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
