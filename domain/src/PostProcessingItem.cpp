/*
 * Converts a post-processing item to and from JSON. Reading and writing share one field table, so
 * the keys cannot drift apart, and a member left out of the table is not stored.
 */
#include "wycenix/domain/PostProcessingItem.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

constexpr auto kFields =
    table(text("id", &PostProcessingItem::id), text("name", &PostProcessingItem::name),
          number("costPerPart", &PostProcessingItem::costPerPart),
          number("costFlat", &PostProcessingItem::costFlat), flag("enabled", &PostProcessingItem::enabled));

} // namespace

PostProcessingItem PostProcessingItem::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json PostProcessingItem::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
