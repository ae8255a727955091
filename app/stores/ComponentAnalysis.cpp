/*
 * Turns one component's drawings into an AI request and the answer back into that component.
 * analyzeComponentWithAi queues one job in which prepare measures the STEP model and gathers what
 * is sent; analysedComponent later writes the answer into the measured component. Failures and
 * "nothing to send" both travel in the AnalysisOutcome given to `done`. takeBatchOutcome notes
 * such an outcome in a batch and saves through OfferStore, whose state has no lock, so the outcome
 * has to be brought from the worker to the store's thread first.
 */
#include "stores/ComponentAnalysis.h"

#include "platform/PlatformBridge.h"
#include "stores/OfferStore.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/domain/AiAnalysis.h"
#include "wycenix/domain/ComponentBatch.h"
#include "wycenix/domain/ComponentEdits.h"
#include "wycenix/domain/JsonFields.h"
#include "wycenix/domain/StepReading.h"
#include "wycenix/step/StepReader.h"

#include <QString>
#include <QThreadPool>

namespace wycenix {
namespace {

// What is sent for the component, and the component the answer is written into.
struct PreparedAnalysis {
    OfferComponent component;
    DrawingAnalysisRequest request;
};

// Entries without a name are left out; order and duplicates stay as in the catalog.
template <class Entry> std::vector<std::string> catalogNames(const std::vector<Entry>& catalog)
{
    std::vector<std::string> names;
    for (const Entry& entry : catalog) {
        if (!entry.name.empty())
            names.push_back(entry.name);
    }
    return names;
}

// The measured component and the request; nothing when there is nothing to send.
Result<std::optional<PreparedAnalysis>> prepare(const PlatformBridge& bridge, const AnalysisSubject& subject,
                                                const AppSettings& settings, const StepMeasure& measure)
{
    // Starts as the plain component, so with no model, no `measure` or no bytes the analysis goes
    // on unmeasured.
    PreparedAnalysis prepared{subject.component, {}};
    const std::optional<std::string> stepName = stepModelOf(subject.component);
    if (stepName && measure) {
        const auto bytes = bridge.loadDrawingBytes(subject.workspace, subject.folder, *stepName);
        if (!bytes)
            return Error{bytes.error()};
        // Only a failure ends the preparation: a model without bytes is passed over, and a
        // measurement that tells nothing leaves the component as it was.
        if (bytes.value()) {
            const auto analysis = measure(*bytes.value());
            if (!analysis)
                return Error{analysis.error()};
            if (analysis.value())
                prepared.component = applyStepAnalysis(prepared.component, *analysis.value());
        }
    }
    DrawingAnalysisRequest& request = prepared.request;
    if (const std::string pdfName = pdfDrawingOf(subject.component); !pdfName.empty()) {
        auto pdf = bridge.loadDrawingBase64(subject.workspace, subject.folder, pdfName);
        if (!pdf)
            return Error{pdf.error()};
        request.pdfBase64 = std::move(pdf).value();
    }
    request.stepSnapshotBase64 = subject.snapshotBase64;
    // A STEP model alone is not enough to send. A batch component with a model but neither PDF nor
    // snapshot ends here, and the measurement made above is given up with it.
    if (!request.pdfBase64 && !request.stepSnapshotBase64)
        return std::optional<PreparedAnalysis>();
    // Follows the model's name, not the measurement: it is true even when `measure` was not given.
    request.hasStepModel = stepName.has_value();
    request.knownMaterials = catalogNames(settings.materials);
    request.knownOperations = catalogNames(settings.operations);
    request.knownServices = catalogNames(settings.externalServices);
    return std::optional(std::move(prepared));
}

// The answer passes three gates, the request itself, its JSON and the reply's form, and the first
// that fails gives the error. `prepared` is only read, so a failure leaves no half-written
// component.
AnalysisOutcome analysedComponent(const PreparedAnalysis& prepared, const Result<std::string>& answer,
                                  const AppSettings& settings, const Sources& sources)
{
    if (!answer)
        return Error{answer.error()};
    const auto parsed = parseJsonText(answer.value());
    if (!parsed)
        return Error{parsed.error()};
    const AnalysisReplyReading reading = readAnalysisReply(parsed.value());
    if (!reading.reply)
        return Error{reading.defect};
    return std::optional(applyAnalysisReply(prepared.component, *reading.reply, settings,
                                            prepared.request.hasStepModel, sources));
}

} // namespace

StepMeasure sharedStepMeasure()
{
    // Captures nothing, so it can be copied into many jobs. The view borrows `bytes`, which
    // outlives the read.
    return [](const QByteArray& bytes) -> Result<std::optional<StepAnalysis>> {
        auto reading = step::sharedStepReader().read(std::string_view(bytes.constData(), bytes.size()));
        if (!reading)
            return Error{reading.error()};
        return readStepAnalysis(reading.value());
    };
}

std::optional<std::string> aiKeyRefusal(const PlatformBridge& bridge)
{
    const Result<Json> config = bridge.invoke("get_openrouter_config");
    if (!config)
        return config.error();
    // Trimmed before the test, so a stored key of three spaces counts as none.
    if (QString::fromStdString(textOr(config.value(), "api_key", "")).trimmed().isEmpty())
        return std::string(kAiKeyMissingText);
    return std::nullopt;
}

void analyzeComponentWithAi(const PlatformBridge& bridge, QThreadPool& workers, AnalysisSubject subject,
                            AppSettings settings, StepMeasure measure, Sources sources,
                            std::shared_ptr<const std::atomic<bool>> abandon,
                            std::function<void(AnalysisOutcome)> done)
{
    // The bridge is held by reference and must outlive the job and the request; the rest is moved
    // in, and `mutable` lets it be moved on.
    workers.start([&bridge, subject = std::move(subject), settings = std::move(settings),
                   measure = std::move(measure), sources = std::move(sources), abandon = std::move(abandon),
                   done = std::move(done)]() mutable {
        auto prepared = prepare(bridge, subject, settings, measure);
        // A failure and "nothing to send" both end here without a request, but reach `done` as
        // different outcomes.
        if (!prepared || !prepared.value()) {
            done(prepared ? AnalysisOutcome(std::optional<OfferComponent>())
                          : AnalysisOutcome(Error{prepared.error()}));
            return;
        }
        // On the heap because the request outlives this job: the callback's copy of the pointer
        // keeps the component until the answer comes.
        auto shared = std::make_shared<PreparedAnalysis>(std::move(*prepared.value()));
        const DrawingAnalysisRequest& request = shared->request;
        bridge.analyzeDrawingWithAi(request, std::move(abandon),
                                    [shared, settings = std::move(settings), sources = std::move(sources),
                                     done = std::move(done)](Result<std::string> answer) {
                                        done(analysedComponent(*shared, answer, settings, sources));
                                    });
    });
}

} // namespace wycenix

namespace wycenix {

std::optional<Offer> takeBatchOutcome(ComponentBatch& batch, OfferStore& offers, const std::string& offerId,
                                      const OfferComponent& component, const AnalysisOutcome& outcome)
{
    if (!outcome) {
        batch.failed(component, outcome.error());
        return std::nullopt;
    }
    if (!outcome.value()) {
        batch.skipped(component);
        return std::nullopt;
    }
    // A component removed meanwhile is not brought back.
    const auto held = offers.wholeOfferById(offerId);
    // Asked for now rather than when the batch began, so changes made to the offer's other
    // components meanwhile are kept by the save.
    if (!held) {
        batch.saveFailed(component, held.error());
        return std::nullopt;
    }
    const auto changed = held.value() ? withComponentReplaced(*held.value(), *outcome.value()) : std::nullopt;
    // With the offer or the component gone there is nothing to save, yet the component still
    // counts as analysed, not as failed.
    if (!changed) {
        batch.analysed(component);
        return std::nullopt;
    }
    const Result<Offer> stored = offers.saveOffer(*changed);
    if (!stored) {
        batch.saveFailed(component, stored.error());
        return std::nullopt;
    }
    // Noted only after the save, so a component whose save failed is not counted as analysed too.
    batch.analysed(component);
    return stored.value();
}

} // namespace wycenix
