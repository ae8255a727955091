#pragma once

#include "wycenix/core/CoreContext.h"
#include "wycenix/core/HttpClient.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// What the UI layer hands to the analysis of one component's drawing.
struct DrawingAnalysisRequest {
    std::optional<std::string> pdfBase64;
    // PNG snapshot of the 3D view, Base64 without a data prefix.
    std::optional<std::string> stepSnapshotBase64;
    // The stock shape and dimensions come from the STEP model, so the model is told to leave them.
    bool hasStepModel = false;
    std::vector<std::string> knownMaterials;
    std::vector<std::string> knownOperations;
    std::vector<std::string> knownServices;
};

// The model used when the configuration service names none.
inline constexpr const char* kDefaultAiModel = "google/gemini-2.5-flash";

// The Polish prompt for `request`: the text of resources/analysis-prompt.txt with the catalog
// names (joined with ", ", "(brak)" for none) and the stock paragraph for a drawing or a STEP
// model put in.
std::string buildAnalysisPrompt(const DrawingAnalysisRequest& request);

// The JSON schema `cnc_analysis` the answer must follow (strict: every property required, no others).
const Json& analysisReplySchema();

// Asks the AI service to read the drawing and returns the model's answer text unchanged (an
// AnalysisReply in JSON, parsed by the UI layer). Checks in order: the stored key, a drawing or
// snapshot to send, the AI service address; then looks the model up in the configuration
// service (any failure there means kDefaultAiModel) and sends one chat-completions request. The
// key goes only into that request's Authorization header, never into a failure text. The
// request takes at most the installation's aiTimeoutSeconds; `control.stop` abandons it.
Result<std::string> analyzeDrawingWithAi(const CoreContext& context, const DrawingAnalysisRequest& request,
                                         const RequestControl& control);

} // namespace wycenix
