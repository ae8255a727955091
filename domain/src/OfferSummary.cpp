/*
 * Condenses an offer into a flat summary with its totals and per-component figures, and converts
 * that summary to and from JSON. Summarizing runs the cost model once for each component figure
 * and again inside each of the two totals. Reading back is strict: one missing or mistyped member
 * rejects the whole summary, so toJson and fromJson must name the same keys and kinds.
 */
#include "wycenix/domain/OfferSummary.h"

#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/OfferTotals.h"
#include "wycenix/domain/Rounding.h"

#include <algorithm>
#include <cmath>

namespace wycenix {
namespace {

Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// Reads the members of a stored summary; any that is missing or of another kind marks it unusable.
class Reader {
public:
    // Keeps a reference only, so the JSON object must outlive the reader and any pointer that
    // array() returns.
    explicit Reader(const Json& object) : m_object(object) {}

    // Failures only ever clear the flag and nothing sets it again, so a caller can read all
    // members in a row and ask once at the end.
    bool usable() const { return m_usable; }
    void text(const char* key, std::string& into)
    {
        const auto it = m_object.find(key);
        if (it == m_object.end() || !it->is_string())
            m_usable = false;
        else
            into = it->get<std::string>();
    }
    // Null is a valid "no value", but a missing key is a failure. This works with toJson, which
    // writes an explicit null instead of leaving the key out.
    void optionalText(const char* key, std::optional<std::string>& into)
    {
        const auto it = m_object.find(key);
        if (it != m_object.end() && it->is_null())
            into.reset();
        else if (it != m_object.end() && it->is_string())
            into = it->get<std::string>();
        else
            m_usable = false;
    }
    void number(const char* key, double& into)
    {
        const auto it = m_object.find(key);
        if (it == m_object.end() || !it->is_number())
            m_usable = false;
        else
            into = it->get<double>();
    }
    // Items read before a bad one stay in the target, so the result must be dropped when usable()
    // is false.
    void texts(const char* key, std::vector<std::string>& into)
    {
        const auto it = m_object.find(key);
        if (it == m_object.end() || !it->is_array()) {
            m_usable = false;
            return;
        }
        for (const Json& item : *it) {
            if (!item.is_string()) {
                m_usable = false;
                return;
            }
            into.push_back(item.get<std::string>());
        }
    }
    const Json* array(const char* key)
    {
        const auto it = m_object.find(key);
        if (it == m_object.end() || !it->is_array()) {
            m_usable = false;
            return nullptr;
        }
        return &*it;
    }
    // Lets fromJson carry a fault found in a nested component over to the reader of the whole
    // summary.
    void fail() { m_usable = false; }

private:
    const Json& m_object;
    bool m_usable = true;
};

// Searches the history from its end, so of several acceptances the latest entry counts: accepted,
// draft, accepted gives the time of the third entry. A later change to another status does not
// clear it.
std::optional<std::string> lastAcceptedAt(const Offer& offer)
{
    const auto last =
        std::find_if(offer.statusHistory.rbegin(), offer.statusHistory.rend(),
                     [](const StatusChange& change) { return change.status == kOfferAccepted; });
    return last != offer.statusHistory.rend() ? std::optional(last->at) : std::nullopt;
}

} // namespace

OfferSummary summarizeOffer(const Offer& offer)
{
    // The values are matched to the fields by position. Several neighbours are plain strings, so
    // swapping two of them would still compile and put them under the wrong names.
    OfferSummary summary{offer.id,
                         offer.number,
                         offer.folder,
                         offer.clientId,
                         offer.title,
                         offer.status,
                         offer.validUntil,
                         offer.preparedBy,
                         offer.createdAt,
                         offer.updatedAt,
                         lastAcceptedAt(offer),
                         listValue(offer),
                         discountedValue(offer),
                         {}};
    summary.components.reserve(offer.components.size());
    for (const OfferComponent& component : offer.components) {
        // The margin is taken from input and may be non-finite, in which case it is summarized as
        // 0.
        ComponentFigures figures{computeComponentCost(component).totalPrice,
                                 finiteOrZero(component.commercial.marginPct),
                                 component.material.name,
                                 {}};
        // Step names are copied as they are, empty ones included, unlike in a production line,
        // which skips them.
        for (const MachiningStep& step : component.machining)
            figures.operations.push_back(step.name);
        summary.components.push_back(std::move(figures));
    }
    return summary;
}

std::vector<OfferSummary> summarizeOffers(const std::vector<Offer>& offers)
{
    std::vector<OfferSummary> summaries;
    summaries.reserve(offers.size());
    for (const Offer& offer : offers)
        summaries.push_back(summarizeOffer(offer));
    return summaries;
}

Json OfferSummary::toJson() const
{
    // The nested list is built first and then moved into the result, which avoids copying it.
    Json figures = Json::array();
    for (const ComponentFigures& component : components)
        figures.push_back({{"totalPrice", component.totalPrice},
                           {"marginPct", component.marginPct},
                           {"material", component.material},
                           {"operations", component.operations}});
    return {{"id", id},
            {"number", number},
            {"folder", folder},
            {"clientId", optionalText(clientId)},
            {"title", title},
            {"status", status},
            {"validUntil", optionalText(validUntil)},
            {"preparedBy", preparedBy},
            {"createdAt", createdAt},
            {"updatedAt", updatedAt},
            {"acceptedAt", optionalText(acceptedAt)},
            {"listValue", listValue},
            {"discountedValue", discountedValue},
            {"components", std::move(figures)}};
}

// Returns nothing unless the value is an object in which every member below is present and of the
// right kind. A new member added here makes summaries stored without it unreadable, so the caller
// has to cope with an empty result.
std::optional<OfferSummary> OfferSummary::fromJson(const Json& stored)
{
    if (!stored.is_object())
        return std::nullopt;
    OfferSummary summary;
    Reader read(stored);
    read.text("id", summary.id);
    read.text("number", summary.number);
    read.text("folder", summary.folder);
    read.optionalText("clientId", summary.clientId);
    read.text("title", summary.title);
    read.text("status", summary.status);
    read.optionalText("validUntil", summary.validUntil);
    read.text("preparedBy", summary.preparedBy);
    read.text("createdAt", summary.createdAt);
    read.text("updatedAt", summary.updatedAt);
    read.optionalText("acceptedAt", summary.acceptedAt);
    read.number("listValue", summary.listValue);
    read.number("discountedValue", summary.discountedValue);
    // When the list is missing, array() has already marked the summary unusable, so skipping the
    // loop is enough.
    if (const Json* components = read.array("components")) {
        for (const Json& item : *components) {
            if (!item.is_object()) {
                read.fail();
                break;
            }
            ComponentFigures figures;
            // Each component gets its own reader, because a reader looks up keys in one object
            // only.
            Reader component(item);
            component.number("totalPrice", figures.totalPrice);
            component.number("marginPct", figures.marginPct);
            component.text("material", figures.material);
            component.texts("operations", figures.operations);
            // One bad component rejects the whole summary; dropping just that one would leave
            // figures that no longer match the stored totals.
            if (!component.usable()) {
                read.fail();
                break;
            }
            summary.components.push_back(std::move(figures));
        }
    }
    if (!read.usable())
        return std::nullopt;
    return summary;
}

} // namespace wycenix
