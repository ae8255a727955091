/*
 * Converts a material description to and from JSON, with one constant table behind both reading
 * and writing so the two cannot drift apart.
 */
#include "wycenix/domain/MaterialSpec.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// The extra "block" for the shape is the same value newComponent sets, so keep the two in step.
constexpr auto kFields =
    table(text("name", &MaterialSpec::name), text("shape", &MaterialSpec::shape, "block"),
          number("length", &MaterialSpec::length), number("width", &MaterialSpec::width),
          number("height", &MaterialSpec::height), number("diameter", &MaterialSpec::diameter),
          number("density", &MaterialSpec::density), number("pricePerKg", &MaterialSpec::pricePerKg),
          number("scrapFactor", &MaterialSpec::scrapFactor));

} // namespace

MaterialSpec MaterialSpec::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json MaterialSpec::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
