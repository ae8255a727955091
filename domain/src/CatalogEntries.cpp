/*
 * Converts the price catalog's materials, operations and services to and from JSON. Each type has
 * one constant field table that serves both directions, so a key added there is read and written
 * alike. Only materials need more than the table, because their density can be filled in by name.
 */
#include "wycenix/domain/CatalogEntries.h"

#include "wycenix/domain/DefaultCatalogs.h"
#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// Density of materials whose name matches no built-in material.
constexpr double kFallbackDensity = 7.8;

constexpr auto kMaterialFields =
    table(text("id", &CatalogMaterial::id), text("name", &CatalogMaterial::name),
          number("pricePerKg", &CatalogMaterial::pricePerKg), number("density", &CatalogMaterial::density));

constexpr auto kOperationFields =
    table(text("id", &CatalogOperation::id), text("name", &CatalogOperation::name),
          number("programmingRate", &CatalogOperation::programmingRate),
          number("setupRate", &CatalogOperation::setupRate), number("millRate", &CatalogOperation::millRate));

constexpr auto kServiceFields =
    table(text("id", &CatalogService::id), text("name", &CatalogService::name),
          number("ratePerUnit", &CatalogService::ratePerUnit), text("unit", &CatalogService::unit));

} // namespace

CatalogMaterial CatalogMaterial::fromJson(const Json& stored)
{
    CatalogMaterial material = kMaterialFields.read(stored);
    // The table is read first because the lookup needs the name. Any stored number counts, even 0,
    // which is kept; a missing, null or text density takes the built-in one for that name, or 7.8
    // when the name is unknown.
    if (!memberOrNull(stored, "density").is_number())
        material.density = defaultMaterialDensity(material.name).value_or(kFallbackDensity);
    return material;
}

Json CatalogMaterial::toJson() const
{
    return kMaterialFields.write(*this);
}

CatalogOperation CatalogOperation::fromJson(const Json& stored)
{
    return kOperationFields.read(stored);
}

Json CatalogOperation::toJson() const
{
    return kOperationFields.write(*this);
}

CatalogService CatalogService::fromJson(const Json& stored)
{
    return kServiceFields.read(stored);
}

Json CatalogService::toJson() const
{
    return kServiceFields.write(*this);
}

} // namespace wycenix
