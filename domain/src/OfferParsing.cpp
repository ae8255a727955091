/*
 * Turns a stored offer document into a usable offer, whatever state the document is in. Text is
 * parsed to JSON, component records are brought into the expected shape, and the offer is read
 * from the result; without a usable document a fallback is built from the folder name. Both routes
 * then get a status history and have their components reconciled with the drawing names.
 */
#include "wycenix/domain/OfferParsing.h"

#include "wycenix/domain/JsonFields.h"
#include "wycenix/domain/Reconcile.h"

namespace wycenix {
namespace {

std::optional<Json> storedDocument(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    // With exceptions turned off, broken text gives a discarded value, which is not an object. So
    // malformed text and valid JSON of another kind, such as [1], both end as no document.
    Json document = Json::parse(*text, nullptr, false);
    return document.is_object() ? std::optional<Json>(std::move(document)) : std::nullopt;
}

// The components have to be migrated before Offer::fromJson, which expects the newer shape. A
// "components" value that is not an array is passed on untouched.
Offer storedOffer(Json document, const Sources& sources)
{
    const auto components = document.find("components");
    if (components != document.end() && components->is_array()) {
        for (Json& component : *components)
            component = migrateComponent(std::move(component), sources);
    }
    return Offer::fromJson(document);
}

} // namespace

// The folder name serves as number and title as well. The history entry names no user, and unlike
// newOffer this sets no validity date.
Offer fallbackOffer(const std::string& folder, const OfferContext& context)
{
    const std::string now = nowIso(context.sources);
    Offer offer;
    offer.id = newId(context.sources);
    offer.number = folder;
    offer.folder = folder;
    offer.title = folder;
    offer.status = kOfferDraft;
    offer.statusHistory = {StatusChange{kOfferDraft, now, std::nullopt}};
    offer.paymentConditions = "Przelew 14 dni";
    offer.deliveryDays = 21;
    offer.currency = context.baseCurrency;
    offer.exchangeRate = 1;
    offer.createdAt = now;
    offer.updatedAt = now;
    return offer;
}

// An existing history is returned unchanged. Otherwise it is pieced together from the timestamps:
// a sent offer created on 1 March and updated on 5 March gets a draft entry for the 1st and a sent
// entry for the 5th. A draft without a creation time ends up with an empty history.
std::vector<StatusChange> rebuildStatusHistory(const Offer& offer, const Sources& sources)
{
    if (!offer.statusHistory.empty())
        return offer.statusHistory;
    std::vector<StatusChange> history;
    if (!offer.createdAt.empty())
        history.push_back(StatusChange{kOfferDraft, offer.createdAt, std::nullopt});
    if (offer.status != kOfferDraft) {
        // The last update is the closest known time for the status change, then the creation time,
        // and the current time only when both are empty.
        const std::string at = !offer.updatedAt.empty()   ? offer.updatedAt
                               : !offer.createdAt.empty() ? offer.createdAt
                                                          : nowIso(sources);
        history.push_back(StatusChange{offer.status, at, std::nullopt});
    }
    return history;
}

Json migrateComponent(Json component, const Sources& sources)
{
    // An array or a string would make the assignments by key below throw, so such a value goes
    // back as it came.
    if (!component.is_object())
        return component;
    const auto machining = component.find("machining");
    if (machining == component.end() || !machining->is_array()) {
        // A single machining object becomes a list of one step, its members added to a fresh id
        // and name. If the value is missing or of another type, the step holds just those two. A
        // list that is already there, even an empty one, is left alone.
        Json step = {{"id", newId(sources)}, {"name", "Frezowanie"}};
        if (machining != component.end() && machining->is_object())
            appendMembers(step, *machining);
        component["machining"] = Json::array({step});
    }
    const auto otherCosts = component.find("otherCosts");
    if (otherCosts == component.end() || !otherCosts->is_array())
        component["otherCosts"] = Json::array();
    return component;
}

Offer parseOffer(const std::string& folder, const std::optional<std::string>& documentText,
                 const std::vector<std::string>& drawingNames, const OfferContext& context)
{
    return parseOfferDocument(folder, storedDocument(documentText), drawingNames, context);
}

Offer parseOfferDocument(const std::string& folder, std::optional<Json> document,
                         const std::vector<std::string>& drawingNames, const OfferContext& context)
{
    // Callers may hand in a document directly, so the object test of storedDocument is repeated
    // here.
    if (document && !document->is_object())
        document.reset();
    Offer offer =
        document ? storedOffer(std::move(*document), context.sources) : fallbackOffer(folder, context);
    // The caller's folder overrides the one in the document, so a stale stored name has no effect.
    offer.folder = folder;
    offer.statusHistory = rebuildStatusHistory(offer, context.sources);
    return withReconciledComponents(std::move(offer), drawingNames, context);
}

} // namespace wycenix
