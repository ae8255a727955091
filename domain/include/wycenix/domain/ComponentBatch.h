#pragma once

#include "wycenix/domain/Offer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// Asked before anything is sent for the AI analysis, by the editor, the offer detail and the cli.
inline constexpr const char* kAiKeyMissingText =
    "Skonfiguruj najpierw klucz API OpenRouter w Ustawieniach (sekcja „Integracja AI”).";
// Why a component was not analysed: nothing to send.
inline constexpr const char* kNothingToAnalyseText =
    "Brak rysunku PDF do analizy. Jeśli komponent ma tylko model STEP, przełącz podgląd na 3D przed "
    "analizą, żeby dołączyć jego zrzut.";
inline constexpr const char* kAiTitle = "Analiza AI";

// The component's PDF drawing: its `pdf` unless that names a STEP model ("" then).
std::string pdfDrawingOf(const OfferComponent& component);
// The component's STEP model: `pdf` when that is one, else `stepFile`.
std::optional<std::string> stepModelOf(const OfferComponent& component);
// How a batch's message names a component: its title, else its `pdf`.
std::string batchName(const OfferComponent& component);

// The two actions that work through many components of an offer at once.
enum class BatchKind {
    AiPricing,  // the AI analysis of every component not yet quoted
    StepBounds, // the stock measured from the STEP model of every component that has one
};

// The ids of the components `kind` works on, in the offer's order.
std::vector<std::string> batchTargets(const Offer& offer, BatchKind kind);

// "Rysunki (i ewentualne modele 3D) N komponentów zostaną wysłane …": asked before an AI batch.
std::string aiBatchConfirmation(std::size_t count);

struct BatchEntry {
    std::string id;
    std::string name;
    std::string error; // failures only
};

// One run of a batch action: the targets taken one at a time, each looked up in the offer as it
// is when its turn comes (a component gone meanwhile counts as done), what became of each, and
// the message that closes the run. A cancel or a save that failed ends it: nothing more is
// started.
class ComponentBatch {
public:
    ComponentBatch(BatchKind kind, std::vector<std::string> targetIds);

    BatchKind kind() const { return m_kind; }
    // The next target `offer` still holds; nothing once the run has ended.
    std::optional<OfferComponent> next(const Offer& offer);

    void analysed(const OfferComponent& component);
    void skipped(const OfferComponent& component);
    void failed(const OfferComponent& component, const std::string& message);
    // The offer could not be saved with the component's result: noted as its failure, and the run ends.
    void saveFailed(const OfferComponent& component, const std::string& error);
    void cancel() { m_cancelled = true; }

    bool cancelled() const { return m_cancelled; }
    std::size_t done() const { return m_done; }
    std::size_t total() const { return m_targets.size(); }
    const std::vector<BatchEntry>& analysedEntries() const { return m_analysed; }
    const std::vector<BatchEntry>& skippedEntries() const { return m_skipped; }
    const std::vector<BatchEntry>& failedEntries() const { return m_failed; }

    // The closing message box: its title and text (skipped and failed components, else the count).
    std::string title() const;
    std::string closingMessage() const;

private:
    BatchKind m_kind;
    std::vector<std::string> m_targets;
    std::size_t m_next = 0;
    std::size_t m_done = 0;
    bool m_cancelled = false;
    bool m_stopped = false;
    std::vector<BatchEntry> m_analysed;
    std::vector<BatchEntry> m_skipped;
    std::vector<BatchEntry> m_failed;
};

} // namespace wycenix
