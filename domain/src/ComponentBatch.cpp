/*
 * Runs a batch over an offer's components one at a time and collects what came of each.
 * batchTargets picks the ids; the caller then takes components from next and reports each one with
 * analysed, skipped, failed or saveFailed before closingMessage sums up. The batch holds ids, not
 * copies, so each component is read from the offer passed in at that moment.
 */
#include "wycenix/domain/ComponentBatch.h"

#include "wycenix/domain/FileNames.h"

#include <algorithm>

namespace wycenix {
namespace {

// With errors and "; " as separator, entries A and B give "A: x; B: y".
std::string joined(const std::vector<BatchEntry>& entries, const char* separator, bool withErrors)
{
    std::string text;
    for (const BatchEntry& entry : entries) {
        if (!text.empty())
            text += separator;
        text += entry.name;
        if (withErrors)
            text += ": " + entry.error;
    }
    return text;
}

} // namespace

// The pdf member can name a STEP file instead of a drawing, and then there is no drawing to
// return.
std::string pdfDrawingOf(const OfferComponent& component)
{
    return isStepFile(component.pdf) ? std::string() : component.pdf;
}

// A STEP file in the pdf member wins over the one in stepFile.
std::optional<std::string> stepModelOf(const OfferComponent& component)
{
    if (isStepFile(component.pdf))
        return component.pdf;
    return component.stepFile;
}

std::string batchName(const OfferComponent& component)
{
    return component.title.empty() ? component.pdf : component.title;
}

std::vector<std::string> batchTargets(const Offer& offer, BatchKind kind)
{
    std::vector<std::string> ids;
    for (const OfferComponent& component : offer.components) {
        // AI pricing takes every component not yet quoted, with or without a drawing; the other
        // kind needs a STEP model.
        const bool target = kind == BatchKind::AiPricing ? component.status != kComponentQuoted
                                                         : stepModelOf(component).has_value();
        if (target)
            ids.push_back(component.id);
    }
    return ids;
}

std::string aiBatchConfirmation(std::size_t count)
{
    // The number stands in a genitive phrase, so Polish needs only two forms: one for 1 and one
    // for everything else, 0 included.
    return "Rysunki (i ewentualne modele 3D) " + std::to_string(count) +
           (count == 1 ? " komponentu" : " komponentów") +
           " zostaną wysłane do analizy na serwer zewnętrzny, poza Twoją organizację. Czy na pewno chcesz "
           "kontynuować?";
}

ComponentBatch::ComponentBatch(BatchKind kind, std::vector<std::string> targetIds)
    : m_kind(kind), m_targets(std::move(targetIds))
{}

// Returns a copy of the next target still in the offer, or nothing once the batch is cancelled,
// stopped or used up.
std::optional<OfferComponent> ComponentBatch::next(const Offer& offer)
{
    while (!m_cancelled && !m_stopped && m_next < m_targets.size()) {
        // The position moves on before the lookup, so no target is handed out twice.
        const std::string& id = m_targets[m_next++];
        const auto held = std::find_if(offer.components.begin(), offer.components.end(),
                                       [&id](const OfferComponent& c) { return c.id == id; });
        if (held != offer.components.end())
            return *held;
        // A component removed from the offer meanwhile gets no report from the caller, so it is
        // counted as done here.
        ++m_done;
    }
    return std::nullopt;
}

void ComponentBatch::analysed(const OfferComponent& component)
{
    m_analysed.push_back({component.id, batchName(component), {}});
    ++m_done;
}

void ComponentBatch::skipped(const OfferComponent& component)
{
    m_skipped.push_back({component.id, batchName(component), {}});
    ++m_done;
}

void ComponentBatch::failed(const OfferComponent& component, const std::string& message)
{
    m_failed.push_back({component.id, batchName(component), message});
    ++m_done;
}

void ComponentBatch::saveFailed(const OfferComponent& component, const std::string& error)
{
    failed(component, "Nie udało się zapisać oferty: " + error);
    // Ends the batch, since next hands out nothing more after this.
    m_stopped = true;
}

std::string ComponentBatch::title() const
{
    return m_kind == BatchKind::AiPricing ? "Analiza AI — niewycenione komponenty"
                                          : "Gabaryt z modelu 3D — wszystkie komponenty";
}

std::string ComponentBatch::closingMessage() const
{
    const std::string count = std::to_string(total());
    std::vector<std::string> parts;
    if (!m_skipped.empty())
        parts.push_back("Pominięto (brak rysunku PDF do analizy): " + joined(m_skipped, ", ", false) + ".");
    if (!m_failed.empty())
        parts.push_back("Błędy: " + joined(m_failed, "; ", true) + ".");
    if (parts.empty())
        return m_kind == BatchKind::AiPricing ? "Przeanalizowano niewycenione komponenty (" + count + ")."
                                              : "Obliczono gabaryty ze STEP (" + count + ").";
    // There are one or two parts here, so front and back cover both, with skipped before failed.
    std::string message = parts.front();
    if (parts.size() > 1)
        message += "\n\n" + parts.back();
    return message;
}

} // namespace wycenix
