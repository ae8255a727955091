/*
 * Stores production orders and their lines as JSON and gives each production status its Polish
 * label and symbol. Two field tables, one for a line and one for the order, drive both reading and
 * writing. Text from outside enters through parseProductionOrder, which checks that it is a JSON
 * object before the table reads it.
 */
#include "wycenix/domain/ProductionOrder.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// The keys are the stored format: renaming one would leave the values already saved under the old
// key unread. A member missing from the table is lost on the next save.
constexpr auto kItemFields =
    table(text("id", &ProductionItem::id), text("sourceComponentId", &ProductionItem::sourceComponentId),
          text("title", &ProductionItem::title), number("quantity", &ProductionItem::quantity, 1),
          text("materialName", &ProductionItem::materialName),
          text("materialSummary", &ProductionItem::materialSummary),
          texts("operations", &ProductionItem::operations),
          texts("externalServices", &ProductionItem::externalServices), text("pdf", &ProductionItem::pdf),
          whenHeld<Text>("stepFile", &ProductionItem::stepFile),
          text("status", &ProductionItem::status, kProductionQueued),
          records("statusHistory", &ProductionItem::statusHistory));

constexpr auto kFields = table(
    text("id", &ProductionOrder::id), text("number", &ProductionOrder::number),
    text("folder", &ProductionOrder::folder), text("offerId", &ProductionOrder::offerId),
    text("offerNumber", &ProductionOrder::offerNumber), orNull<Text>("clientId", &ProductionOrder::clientId),
    records("components", &ProductionOrder::components), text("createdAt", &ProductionOrder::createdAt),
    text("createdBy", &ProductionOrder::createdBy));

} // namespace

// An unknown status is shown as its raw text, so it remains visible to the user.
std::string productionStatusLabel(const std::string& status)
{
    if (status == kProductionQueued)
        return "W kolejce";
    if (status == kProductionInProgress)
        return "W produkcji";
    if (status == kProductionExternal)
        return "Na zewnątrz";
    if (status == kProductionDone)
        return "Gotowe";
    return status;
}

// Here an unknown status gives no symbol at all, since its raw text already appears as the label.
std::string productionStatusMark(const std::string& status)
{
    if (status == kProductionQueued)
        return "⏳";
    if (status == kProductionInProgress)
        return "⚙️";
    if (status == kProductionExternal)
        return "🚚";
    if (status == kProductionDone)
        return "✅";
    return "";
}

ProductionItem ProductionItem::fromJson(const Json& stored)
{
    return kItemFields.read(stored);
}

Json ProductionItem::toJson() const
{
    return kItemFields.write(*this);
}

ProductionOrder ProductionOrder::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json ProductionOrder::toJson() const
{
    return kFields.write(*this);
}

std::optional<ProductionOrder> parseProductionOrder(const std::string& text)
{
    // With exceptions turned off, malformed text gives a discarded value instead of throwing. That
    // value is not an object, so it fails the check below together with valid JSON of another
    // kind, such as a list.
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    return ProductionOrder::fromJson(document);
}

} // namespace wycenix
