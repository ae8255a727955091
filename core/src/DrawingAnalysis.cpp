/*
 * Sends a drawing, a model snapshot or both to an AI model through OpenRouter and returns the
 * model's answer as text. analyzeDrawingWithAi settles everything that can fail locally first:
 * key, attachments, service address and time limit. It then looks up the model name, posts the
 * prompt with the attachments and a strict JSON schema, and extracts the answer from the reply. A
 * failed model lookup falls back to a default, whereas a failure of the main request is returned
 * as an error. The answer is not checked against the schema here.
 */
#include "wycenix/core/DrawingAnalysis.h"

#include "AnalysisPromptText.h"
#include "wycenix/core/HttpStatus.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/OpenRouterKey.h"
#include "wycenix/core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace wycenix {
namespace {

// A PostgREST query for the `value` column of the row whose key is `openrouter_model`; lookUpModel
// expects an array of rows back, such as [{"value": "some/model"}].
constexpr std::string_view kModelLookupQuery = "/rest/v1/config?select=value&key=eq.openrouter_model";
constexpr std::string_view kChatCompletionsPath = "/api/v1/chat/completions";
constexpr std::string_view kServiceErrorPrefix = "OpenRouter zwróciło błąd (";

// Views into the embedded prompt resource; nothing is copied until buildAnalysisPrompt makes its
// own string.
struct PromptParts {
    std::string_view prompt;
    std::string_view stockForDrawing;
    std::string_view stockForStepModel;
};

// The resource holds the prompt, then each stock paragraph behind its own marker line.
PromptParts promptParts()
{
    std::string_view text(reinterpret_cast<const char*>(kAnalysisPromptBytes), sizeof kAnalysisPromptBytes);
    // Drops the resource's final newline, which would otherwise end up inside the prompt as part
    // of the last stock paragraph.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    constexpr std::string_view drawingMarker = "\n[[STOCK_FOR_DRAWING]]\n";
    constexpr std::string_view stepMarker = "\n[[STOCK_FOR_STEP_MODEL]]\n";
    const auto drawingAt = text.find(drawingMarker);
    const auto stepAt = text.find(stepMarker);
    // The arithmetic needs both markers present, the drawing one first. With the 23-character
    // drawing marker at 100 and the step marker at 200, the drawing paragraph starts at 123 and is
    // 77 characters long. The newlines around a marker belong to it, so no part carries them.
    return {text.substr(0, drawingAt),
            text.substr(drawingAt + drawingMarker.size(), stepAt - drawingAt - drawingMarker.size()),
            text.substr(stepAt + stepMarker.size())};
}

// An empty list becomes "(brak)", Polish for "none", so the prompt states the absence instead of
// leaving a gap.
std::string joinNames(const std::vector<std::string>& names)
{
    if (names.empty())
        return "(brak)";
    std::string joined;
    for (const std::string& name : names)
        joined.append(joined.empty() ? "" : ", ").append(name);
    return joined;
}

// Replaces the first occurrence only; a text without the marker stays unchanged.
void replaceMarker(std::string& text, std::string_view marker, std::string_view value)
{
    const auto at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

// Lets a field be null, which is how the model reports a value it cannot give, since strictObject
// makes each field required.
Json nullable(const char* type)
{
    return Json{{"type", Json::array({type, "null"})}};
}

// Strict structured output demands that an object list all its properties as required and forbid
// others. Deriving `required` from the keys keeps the two in step when a property is added; the
// keys must be collected before `properties` is moved away.
Json strictObject(Json properties)
{
    Json required = Json::array();
    for (const auto& [key, value] : properties.items())
        required.push_back(key);
    return Json{{"type", "object"},
                {"properties", std::move(properties)},
                {"required", std::move(required)},
                {"additionalProperties", false}};
}

Json buildSchema()
{
    Json shape = nullable("string");
    // `enum` restricts values independently of `type`, so null has to be listed here as well to be
    // accepted.
    shape["enum"] = Json::array({"block", "round", nullptr});
    const Json operation = strictObject(Json{{"name", {{"type", "string"}}},
                                             {"setup_time_min", {{"type", "number"}}},
                                             {"programming_time_min", {{"type", "number"}}},
                                             {"run_time_min_per_part", {{"type", "number"}}}});
    const Json summary = strictObject(Json{{"tolerances", nullable("string")},
                                           {"surface_finish", nullable("string")},
                                           {"risks", nullable("string")},
                                           {"time_rationale", nullable("string")}});
    return strictObject(Json{{"material_name", nullable("string")},
                             {"material_shape", std::move(shape)},
                             {"length_mm", nullable("number")},
                             {"width_mm", nullable("number")},
                             {"height_mm", nullable("number")},
                             {"diameter_mm", nullable("number")},
                             {"quantity", nullable("integer")},
                             {"operations", {{"type", "array"}, {"items", operation}}},
                             {"external_services", {{"type", "array"}, {"items", {{"type", "string"}}}}},
                             {"summary", summary}});
}

// The model named by the configuration service, or the default one whatever goes wrong; no
// lookup without a configuration service address.
std::string lookUpModel(const InstallationSettings& installation, const RequestControl& control)
{
    if (installation.configServiceUrl.empty())
        return kDefaultAiModel;
    RequestControl lookupControl = control;
    // Shortens the wait on a copy of the control, so a slow configuration service delays the
    // analysis by the lookup limit at most and the caller's own settings stay as given.
    lookupControl.timeouts.whole = std::min(lookupControl.timeouts.whole, limits::kModelLookupTimeout);
    const std::string& key = installation.configServiceKey;
    // The status is not examined: an error reply is no list of rows.
    const auto reply = httpGet(installation.configServiceUrl + std::string(kModelLookupQuery),
                               {{"apikey", key}, {"Authorization", "Bearer " + key}}, lookupControl,
                               limits::kModelLookupReplyBytes);
    if (!reply || reply.value().bodyFailure)
        return kDefaultAiModel;
    const auto rows = parseJsonText(reply.value().body);
    // Zero rows means that no model is configured; an error reply, typically a JSON object, is
    // also caught here by not being an array.
    if (!rows || !rows.value().is_array() || rows.value().empty() || !rows.value().front().is_object())
        return kDefaultAiModel;
    const auto value = rows.value().front().find("value");
    if (value == rows.value().front().end() || !value->is_string())
        return kDefaultAiModel;
    const std::string model = value->get<std::string>();
    // A blank value counts as not set; any other is used exactly as stored, without trimming.
    return trimUnicodeWhitespace(toValidUtf8(model)).empty() ? std::string(kDefaultAiModel) : model;
}

// An empty setting selects the default limit, while a malformed one is an error rather than a
// silent fallback.
Result<std::chrono::seconds> aiTimeout(const InstallationSettings& installation)
{
    const std::string& given = installation.aiTimeoutSeconds;
    if (given.empty())
        return limits::kAiTimeout;
    long long seconds = 0;
    const auto [end, problem] = std::from_chars(given.data(), given.data() + given.size(), seconds);
    // The number must span the whole text: "90" passes, "90s" stops before the end, and "0" and
    // "86401" are out of range. from_chars skips no leading spaces and reports overflow through
    // `problem`.
    if (problem != std::errc() || end != given.data() + given.size() || seconds <= 0 || seconds > 86400)
        return Error{
            "Niepoprawne ustawienie instalacji aiTimeoutSeconds: oczekiwano liczby sekund od 1 do 86400, "
            "podano „" +
            toValidUtf8(given) + "”."};
    return std::chrono::seconds(seconds);
}

// Builds one user message whose parts are the prompt, then the PDF and the snapshot if present.
// Both attachments travel inline as base64 data URLs, so the body grows with their size.
Json requestBody(const std::string& model, const DrawingAnalysisRequest& request)
{
    Json content = Json::array();
    content.push_back({{"type", "text"}, {"text", buildAnalysisPrompt(request)}});
    if (request.pdfBase64)
        content.push_back({{"type", "file"},
                           {"file",
                            {{"filename", "rysunek.pdf"},
                             {"file_data", "data:application/pdf;base64," + *request.pdfBase64}}}});
    if (request.stepSnapshotBase64)
        content.push_back({{"type", "image_url"},
                           {"image_url", {{"url", "data:image/png;base64," + *request.stepSnapshotBase64}}}});
    return Json{
        {"model", model},
        {"messages", Json::array({Json{{"role", "user"}, {"content", std::move(content)}}})},
        {"response_format",
         {{"type", "json_schema"},
          {"json_schema", {{"name", "cnc_analysis"}, {"strict", true}, {"schema", analysisReplySchema()}}}}}};
}

std::string timedOutText(std::chrono::seconds limit)
{
    return "OpenRouter nie odpowiedziało w ciągu " + std::to_string(limit.count()) +
           " s — spróbuj ponownie później.";
}

// Any status outside 200–299 is an error that quotes the service's reply, passed through
// toValidUtf8 because those bytes may be anything.
Result<std::string> answerOf(const HttpReply& reply)
{
    if (reply.status < 200 || reply.status > 299)
        return Error{std::string(kServiceErrorPrefix) + httpStatusText(reply.status) +
                     "): " + toValidUtf8(reply.body)};
    const auto parsed = parseJsonText(reply.body);
    if (!parsed)
        return Error{"Nie udało się odczytać odpowiedzi OpenRouter: " + parsed.error()};
    const Json& document = parsed.value();
    const Json* content = nullptr;
    // Each level is checked before it is entered, because operator[] on a const Json requires the
    // key to exist. Any departure from choices[0].message.content leaves `content` null.
    if (document.is_object() && document.contains("choices") && document["choices"].is_array() &&
        !document["choices"].empty()) {
        const Json& choice = document["choices"].front();
        if (choice.is_object() && choice.contains("message") && choice["message"].is_object() &&
            choice["message"].contains("content"))
            content = &choice["message"]["content"];
    }
    // Content that is present but null or not a string is treated like a missing answer.
    if (content == nullptr || !content->is_string())
        return Error{"OpenRouter nie zwróciło odpowiedzi."};
    return content->get<std::string>();
}

} // namespace

std::string buildAnalysisPrompt(const DrawingAnalysisRequest& request)
{
    const PromptParts parts = promptParts();
    std::string prompt(parts.prompt);
    replaceMarker(prompt, "[[KNOWN_MATERIALS]]", joinNames(request.knownMaterials));
    replaceMarker(prompt, "[[KNOWN_OPERATIONS]]", joinNames(request.knownOperations));
    replaceMarker(prompt, "[[KNOWN_SERVICES]]", joinNames(request.knownServices));
    // The paragraph follows `hasStepModel`, not the presence of a snapshot, so the caller has to
    // set the flag itself.
    replaceMarker(prompt, "[[STOCK_PARAGRAPH]]",
                  request.hasStepModel ? parts.stockForStepModel : parts.stockForDrawing);
    return prompt;
}

// Built on the first call and shared afterwards; initialisation of a local static is thread-safe,
// and the reference stays valid until the program ends.
const Json& analysisReplySchema()
{
    static const Json schema = buildSchema();
    return schema;
}

Result<std::string> analyzeDrawingWithAi(const CoreContext& context, const DrawingAnalysisRequest& request,
                                         const RequestControl& control)
{
    const auto storedKey = readOpenRouterKey(context.userDataDir);
    if (!storedKey)
        return Error{storedKey.error()};
    // Trimming removes a stray line break that would not belong in the Authorization header, and
    // makes a blank key count as a missing one.
    const std::string key = trimUnicodeWhitespace(toValidUtf8(storedKey.value()));
    if (key.empty())
        return Error{"Brak skonfigurowanego klucza API OpenRouter — dodaj go w Ustawieniach."};
    if (!request.pdfBase64 && !request.stepSnapshotBase64)
        return Error{"Brak rysunku ani modelu do analizy."};
    const InstallationSettings& installation = context.installation;
    if (installation.aiServiceUrl.empty())
        return Error{"Nie skonfigurowano adresu usługi AI (ustawienie instalacji aiServiceUrl)."};
    // Read before the model lookup, so a wrong setting is reported without any network traffic.
    const auto timeout = aiTimeout(installation);
    if (!timeout)
        return Error{timeout.error()};

    // The lookup runs under its own limit, so its time comes on top of the analysis limit set
    // below.
    const std::string model = lookUpModel(installation, control);
    std::vector<HttpHeader> headers{{"Authorization", "Bearer " + key}};
    if (!installation.referrerUrl.empty())
        headers.push_back({"HTTP-Referer", installation.referrerUrl});
    headers.push_back({"X-Title", "Wycenix"});
    headers.push_back({"Content-Type", "application/json"});

    RequestControl analysisControl = control;
    // Replaces the caller's overall limit with the installation's; the other control settings
    // carry over.
    analysisControl.timeouts.whole = timeout.value();
    const auto reply = httpPost(installation.aiServiceUrl + std::string(kChatCompletionsPath), headers,
                                requestBody(model, request).dump(), analysisControl, limits::kAiReplyBytes);
    // A timeout is recognised by its text, so this must be built from the same duration that was
    // put into `timeouts.whole`; otherwise it would be reported as a connection error.
    const std::string timedOut = waitedTooLongText(timeout.value());
    if (!reply)
        return Error{reply.error() == timedOut ? timedOutText(timeout.value())
                                               : "Błąd połączenia z OpenRouter: " + reply.error()};
    // Checked before answerOf, so a body that did not arrive properly is never parsed as an
    // answer, whatever its status.
    if (const auto& failure = reply.value().bodyFailure)
        return Error{*failure == timedOut ? timedOutText(timeout.value()) : *failure};
    return answerOf(reply.value());
}

} // namespace wycenix
