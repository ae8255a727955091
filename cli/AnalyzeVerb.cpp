/*
 * Runs AI pricing over components of one draft offer from the command line and prints the outcome
 * as JSON. Checks that can refuse the run come first, then a batch hands out one component at a
 * time. Each analysis is given a worker pool and answers through a promise, while the calling
 * thread waits, stores the outcome and only then asks for the next. An atomic flag shared by the
 * Ctrl+C handler, the analysis and the waiting loop ends the run early.
 */
#include "AnalyzeVerb.h"

#include "QuoteVerb.h"
#include "Usage.h"
#include "stores/ComponentAnalysis.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DocumentText.h"

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iostream>

namespace wycenix::cli {
namespace {

// Set from the Ctrl+C handler: the request in flight is abandoned.
std::atomic<bool>* g_abandon = nullptr;

// A signal handler may do very little, so this only sets the flag; the waiting loop does the rest.
extern "C" void abandonOnInterrupt(int)
{
    if (g_abandon != nullptr)
        g_abandon->store(true);
}

Json entriesJson(const std::vector<BatchEntry>& entries, bool withErrors)
{
    Json list = Json::array();
    for (const BatchEntry& entry : entries) {
        Json item{{"id", entry.id}, {"title", entry.name}};
        if (withErrors)
            item["error"] = entry.error;
        list.push_back(std::move(item));
    }
    return list;
}

int refuse(const std::string& reason)
{
    std::cerr << reason << '\n';
    return 1;
}

// The components to analyse in the offer's order: those named, else every one not quoted; the
// first id the offer lacks is named instead.
Result<std::vector<std::string>> targetsOf(const Offer& offer, std::span<char* const> ids)
{
    if (ids.empty())
        return batchTargets(offer, BatchKind::AiPricing);
    // Ids are all checked before any is used, so one unknown id stops the run before a request is
    // made.
    for (const std::string id : ids) {
        if (std::none_of(offer.components.begin(), offer.components.end(),
                         [&id](const OfferComponent& c) { return c.id == id; }))
            return Error{"Nie znaleziono komponentu: " + id};
    }
    // Walking the offer, not the arguments, gives its order and drops repeats: "b a b" yields a,
    // b. A named component is taken whatever its status.
    std::vector<std::string> targets;
    for (const OfferComponent& component : offer.components) {
        if (std::any_of(ids.begin(), ids.end(), [&component](const char* id) { return component.id == id; }))
            targets.push_back(component.id);
    }
    return targets;
}

} // namespace

int runAnalyze(std::span<char* const> arguments)
{
    if (arguments.size() < 2) {
        printUsage(std::cerr);
        return 2;
    }
    auto session = openWorkspace(arguments[0]);
    if (!session)
        return refuse(session.error());
    WorkspaceSession& workspace = *session.value();
    const auto offer = findOffer(workspace, arguments[1]);
    if (!offer)
        return refuse(std::string("Nie znaleziono oferty: ") + arguments[1]);
    const auto targets = targetsOf(*offer, arguments.subspan(2));
    if (!targets)
        return refuse(targets.error());
    if (offer->status != kOfferDraft)
        return refuse("Oferta " + offer->number +
                      " jest tylko do odczytu — zmień jej status na „Szkic”, żeby uruchomić analizę AI.");
    if (const auto refusal = aiKeyRefusal(workspace.bridge()))
        return refuse(*refusal);

    const auto abandon = std::make_shared<std::atomic<bool>>(false);
    // The pointer has to be set before the handler is installed, or an early Ctrl+C would be
    // swallowed.
    g_abandon = abandon.get();
    std::signal(SIGINT, abandonOnInterrupt);
    QThreadPool workers;
    ComponentBatch batch(BatchKind::AiPricing, targets.value());
    // The offer is looked up again in each round so that the batch sees what earlier rounds
    // stored; the first copy serves if it is no longer found.
    while (const auto component = batch.next(workspace.offers().offerById(offer->id).value_or(*offer))) {
        // The callback refers to this local promise, so a round may not end before the answer
        // arrives, except by ending the process.
        std::promise<AnalysisOutcome> answered;
        std::future<AnalysisOutcome> outcome = answered.get_future();
        analyzeComponentWithAi(
            workspace.bridge(), workers, {workspace.workspace(), offer->folder, *component, std::nullopt},
            workspace.settings().settings(), sharedStepMeasure(), Sources::system(), abandon,
            [&answered](AnalysisOutcome result) { answered.set_value(std::move(result)); });
        // Waits in slices of 50 ms so that an interrupt is noticed soon even if no answer comes.
        while (outcome.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready &&
               !abandon->load()) {
        }
        if (abandon->load()) {
            // Every result so far was saved whole on this thread; the one in flight is dropped
            // without waiting for the workers.
            std::cerr << "Przerwano.\n";
            // 130 is 128 plus 2, the number of SIGINT. No destructors run here; that of
            // QThreadPool would wait for its tasks.
            std::_Exit(130);
        }
        takeBatchOutcome(batch, workspace.offers(), offer->id, *component, outcome.get());
    }
    const Json printed{{"number", offer->number},
                       {"analysed", entriesJson(batch.analysedEntries(), false)},
                       {"skipped", entriesJson(batch.skippedEntries(), false)},
                       {"failed", entriesJson(batch.failedEntries(), true)},
                       {"message", batch.closingMessage()}};
    std::cout << toDocumentText(printed) << '\n';
    // Skipped components do not count as failure; a single failed one gives 1.
    return batch.failedEntries().empty() ? 0 : 1;
}

} // namespace wycenix::cli
