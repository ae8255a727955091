#pragma once

#include "wycenix/core/DrawingAnalysis.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/ComponentBatch.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferComponent.h"
#include "wycenix/domain/StepAnalysis.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QThreadPool;

namespace wycenix {

class OfferStore;
class PlatformBridge;

// Reads a STEP model's extents and net figures; nothing when the model tells none. Runs on a
// worker thread.
using StepMeasure = std::function<Result<std::optional<StepAnalysis>>(const QByteArray& stepBytes)>;

// Why an AI analysis cannot start for want of a key: kAiKeyMissingText when none is stored
// (blanks are none), the key store's own failure, which names its file, when the stored key cannot
// be read; nothing when a key is there.
std::optional<std::string> aiKeyRefusal(const PlatformBridge& bridge);

// The process's one STEP reader (step::sharedStepReader), then readStepAnalysis.
StepMeasure sharedStepMeasure();

// One component to analyse, with the offer folder its drawings are in.
struct AnalysisSubject {
    std::string workspace;
    std::string folder;
    OfferComponent component;
    // A PNG picture of the shown 3D view, Base64; none from a batch.
    std::optional<std::string> snapshotBase64;
};

// The analysed component; nothing when there was no drawing to send (kNothingToAnalyseText),
// in which case nothing was sent and the component stays as it was.
using AnalysisOutcome = Result<std::optional<OfferComponent>>;

// The AI analysis of one component: its STEP model measured first (when it has one and `measure`
// is given), the PDF read, the drawing and snapshot sent with the catalog names of `settings`, the
// answer read and written into the measured component. File reads and the measurement run on
// `workers`, the request as the core's network task; `done` is called on a worker thread. Setting
// `abandon` ends the request at once and nothing more is started; its outcome is then a failure
// nobody needs to show.
void analyzeComponentWithAi(const PlatformBridge& bridge, QThreadPool& workers, AnalysisSubject subject,
                            AppSettings settings, StepMeasure measure, Sources sources,
                            std::shared_ptr<const std::atomic<bool>> abandon,
                            std::function<void(AnalysisOutcome)> done);

// Notes in `batch` what became of `component`; an analysed (or measured) component is saved at
// once into offer `offerId` as `offers` holds it then, and a save that fails ends the batch.
// Answers the offer as stored after a save.
std::optional<Offer> takeBatchOutcome(ComponentBatch& batch, OfferStore& offers, const std::string& offerId,
                                      const OfferComponent& component, const AnalysisOutcome& outcome);

} // namespace wycenix
