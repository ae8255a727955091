/*
 * Runs the analyze_drawing_with_ai command against local HTTP servers that play back canned
 * replies, then checks both the request they recorded and the text or error the command returned.
 * serve() stores a key, starts the servers and only then points the installation settings at them,
 * so it comes before the command and before the helpers that read the recorded request. Calling it
 * again replaces the AI server, which lets table-driven tests count requests from zero for each
 * case. Tests that need a silent, slow or unreachable service skip serve() and set the
 * installation up themselves. The cancellation test goes past the command table and calls
 * analyzeDrawingWithAi directly.
 */
#include "wycenix/core/DrawingAnalysis.h"

#include "NetworkCommandsFixture.h"
#include "TemporaryFolder.h"
#include "wycenix/core/OpenRouterKey.h"

#include <future>
#include <thread>

namespace wycenix::test {
namespace {

// Failure tests search the error texts for this exact value, so it must not resemble anything a
// server reply contains.
const std::string kAiKey = "sk-or-v1-abcdef0123456789";
// Three parts joined by dots, the last two being filler of 135 and 36 characters, so the header
// comparisons also show that a long key arrives uncut.
const std::string kConfigKey =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9." + std::string(135, 'k') + "." + std::string(36, 's');
// Compared as a whole line, which fixes the method, the path and the order of the query parameters
// at once.
const std::string kLookupLine = "GET /rest/v1/config?select=value&key=eq.openrouter_model HTTP/1.1";

// Takes Json rather than a string so that the failure cases can put null or an array where the
// answer text belongs.
std::string answerWith(const Json& content)
{
    return jsonReply(
        Json{{"id", "gen-1"},
             {"choices", Json::array({{{"message", {{"role", "assistant"}, {"content", content}}}}})}}
            .dump());
}

// A redirect of `status` to `target`, with a short body.
std::string redirectTo(int status, std::string_view reason, const std::string& target)
{
    // The length 5 is that of "moved"; the redirect test expects this body again at the end of the
    // error text.
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nLocation: " + target +
           "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
}

// Passing nullptr for a drawing puts an explicit JSON null in the arguments; the member is never
// left out.
Json arguments(Json pdf, Json snapshot, bool hasStepModel = false, Json materials = Json::array(),
               Json operations = Json::array(), Json services = Json::array())
{
    return Json{{"pdfBase64", std::move(pdf)},
                {"stepSnapshotBase64", std::move(snapshot)},
                {"hasStepModel", hasStepModel},
                {"knownMaterials", std::move(materials)},
                {"knownOperations", std::move(operations)},
                {"knownServices", std::move(services)}};
}

// The line of the prompt that starts with `start`, up to its line feed.
std::string lineStarting(const std::string& prompt, const std::string& start)
{
    // Finds the first occurrence anywhere in the prompt, so `start` must be distinctive. On a last
    // line without a line feed the count becomes huge and substr stops at the end of the text. The
    // placeholder makes a missing line show up as a failed comparison instead of an out_of_range
    // exception.
    const auto at = prompt.find(start);
    return at == std::string::npos ? std::string("<no line>") : prompt.substr(at, prompt.find('\n', at) - at);
}

// The stock paragraph: what stands between the material line and the quantity paragraph.
std::string stockParagraph(const std::string& prompt)
{
    // The blank line belongs to the marker, so the returned paragraph starts at its first letter.
    const std::string before = "MATERIAŁ: odczytaj TYLKO nazwę/gatunek materiału z rysunku lub tabelki.\n\n";
    const auto start = prompt.find(before);
    const auto end = prompt.find("\n\nILOŚĆ:");
    if (start == std::string::npos || end == std::string::npos)
        return "<no paragraph>";
    // Skips the marker and stops before the blank line that leads to the quantity paragraph. With
    // the marker at 100, 80 bytes long, and the end at 600, this takes 420 bytes from 180.
    return prompt.substr(start + before.size(), end - start - before.size());
}

// Keeps the servers alive between the command and the checks, because the recorded requests are
// read from them afterwards.
class DrawingAnalysisTest : public NetworkCommandsFixture {
protected:
    // An AI service answering `aiReplies` and a configuration service answering `lookupReplies`
    // (none: no configuration service address).
    void serve(std::vector<std::string> aiReplies, std::optional<std::vector<std::string>> lookupReplies = {},
               std::string storedKey = "  " + kAiKey + "  ", RequestTimeouts timeouts = {})
    {
        // ASSERT_TRUE can only be used in a function returning void, which is why serve() hands
        // its servers over through members. The default key is stored with two spaces on either
        // side, so every request that carries the bare key also shows the trimming.
        ASSERT_TRUE(storeOpenRouterKey(userData.path(), storedKey));
        ai = std::make_unique<TestHttpServer>(std::move(aiReplies));
        InstallationSettings installation{.aiServiceUrl = ai->url(),
                                          .referrerUrl = "https://wycenix.example"};
        if (lookupReplies) {
            config = std::make_unique<TestHttpServer>(std::move(*lookupReplies));
            installation.configServiceUrl = config->url();
            installation.configServiceKey = kConfigKey;
        }
        // Has to come last: the addresses are known only once the servers exist.
        useInstallation(installation, timeouts, userData.path());
    }

    // Uses EXPECT because ASSERT cannot leave a function that returns a value. With no request
    // recorded it returns an empty one, since front() on an empty vector is undefined.
    ReceivedRequest onlyAiRequest() const
    {
        const auto requests = ai->requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? ReceivedRequest{} : requests.front();
    }

    // An empty body makes parse throw, which GoogleTest reports as a failure of the running test.
    Json sentBody() const { return Json::parse(onlyAiRequest().body); }

    std::string sentModel() { return sentBody().value("model", "<none>"); }

    // Holds the stored OpenRouter key; the command finds it because the same path is given to
    // useInstallation.
    TemporaryFolder userData;
    // Null until serve() or the test itself creates it.
    std::unique_ptr<TestHttpServer> ai;
    // Stays null unless serve() is given lookup replies, so only tests that pass them may use it.
    std::unique_ptr<TestHttpServer> config;
};

// The answer is deliberately broken JSON: getting it back unchanged shows that the command passes
// the text on without parsing it.
TEST_F(DrawingAnalysisTest, SendsTheDrawingWithTheTrimmedKeyAndReturnsTheAnswerUnchanged)
{
    serve({answerWith("to nie jest JSON {")});
    EXPECT_EQ(ok("analyze_drawing_with_ai",
                 arguments("UERGLTEuNw==", nullptr, false, {"S235", "Aluminium 6082", "Mosiądz"},
                           {"Frezowanie"}, {"Anodowanie", "Hartowanie"})),
              "to nie jest JSON {");

    const ReceivedRequest request = onlyAiRequest();
    EXPECT_EQ(request.requestLine, "POST /api/v1/chat/completions HTTP/1.1");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + kAiKey);
    EXPECT_EQ(request.header("HTTP-Referer"), "https://wycenix.example");
    EXPECT_EQ(request.header("X-Title"), "Wycenix");
    EXPECT_EQ(request.header("Content-Type"), "application/json");

    const Json body = Json::parse(request.body);
    std::vector<std::string> members;
    for (const auto& [key, value] : body.items())
        members.push_back(key);
    // Expects the order in which the members were written. Sorted by name, "messages" would come
    // before "model", so this also depends on Json keeping insertion order.
    EXPECT_EQ(members, (std::vector<std::string>{"model", "messages", "response_format"}));
    // No configuration service address is set here, so the built-in model is used.
    EXPECT_EQ(body["model"], kDefaultAiModel);
    // An ASSERT, because the lines below index into the array, and reading a const Json out of
    // range is undefined.
    ASSERT_EQ(body["messages"].size(), 1u);
    EXPECT_EQ(body["messages"][0]["role"], "user");
    const Json& content = body["messages"][0]["content"];
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0]["type"], "text");
    // Comparing the whole object also rejects any extra member beside the file name and the data.
    EXPECT_EQ(
        content[1],
        (Json{{"type", "file"},
              {"file",
               {{"filename", "rysunek.pdf"}, {"file_data", "data:application/pdf;base64,UERGLTEuNw=="}}}}));

    const std::string prompt = content[0]["text"];
    EXPECT_TRUE(prompt.starts_with("Jesteś doświadczonym technologiem CNC"));
    EXPECT_TRUE(prompt.ends_with("podniosły czas ustawienia i cyklu'."));
    // The catalog names are joined with a comma and a space in the order given, and their Polish
    // letters arrive intact.
    EXPECT_EQ(
        lineStarting(prompt, "Znane materiały"),
        "Znane materiały z cennika firmy (jeśli materiał na rysunku pasuje do jednego z nich, użyj DOKŁADNIE "
        "tej samej nazwy, żeby dało się go dopasować do cennika): S235, Aluminium 6082, Mosiądz");
    EXPECT_TRUE(lineStarting(prompt, "Znane operacje").ends_with("jeśli to ta sama operacja): Frezowanie"));
    EXPECT_EQ(
        lineStarting(prompt, "Znane usługi"),
        "Znane usługi zewnętrzne z cennika firmy (obróbka cieplna, powłoki itp.): Anodowanie, Hartowanie");
    const std::string stock = stockParagraph(prompt);
    // The size counts UTF-8 bytes, not letters: "ł" counts as two. Rewording the paragraph means
    // updating this number; a failure prints the paragraph found.
    EXPECT_EQ(stock.size(), 363u) << stock;
    EXPECT_TRUE(stock.ends_with("nie Twoja sugestia wielkości półfabrykatu.")) << stock;
    // No double opening bracket may be left anywhere in the prompt that is sent.
    EXPECT_EQ(prompt.find("[["), std::string::npos);
}

// With hasStepModel set, the stock paragraph is a different and longer one, 521 bytes against 363
// for a drawing alone.
TEST_F(DrawingAnalysisTest, ASnapshotAloneGoesAsAnImageWithTheStepParagraphAndEmptyCatalogs)
{
    serve({answerWith("{}")});
    ok("analyze_drawing_with_ai", arguments(nullptr, "iVBORw0K", true));
    // Copies the content on purpose: sentBody() returns a temporary, and a reference to an element
    // inside it would dangle after this line.
    const Json content = sentBody()["messages"][0]["content"];
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0]["type"], "text");
    EXPECT_EQ(content[1],
              (Json{{"type", "image_url"}, {"image_url", {{"url", "data:image/png;base64,iVBORw0K"}}}}));
    const std::string prompt = content[0]["text"];
    // An empty catalog is written out as "(brak)", so the line never ends in a bare colon.
    EXPECT_TRUE(lineStarting(prompt, "Znane materiały").ends_with("do cennika): (brak)"));
    EXPECT_TRUE(lineStarting(prompt, "Znane operacje").ends_with("operacja): (brak)"));
    EXPECT_TRUE(lineStarting(prompt, "Znane usługi").ends_with("itp.): (brak)"));
    const std::string stock = stockParagraph(prompt);
    EXPECT_EQ(stock.size(), 521u) << stock;
    EXPECT_TRUE(stock.ends_with("nie zgaduj ich ani z rysunku, ani ze zrzutu modelu.")) << stock;
}

TEST_F(DrawingAnalysisTest, BothGiveTextFileAndImageInThatOrder)
{
    serve({answerWith("{}")});
    ok("analyze_drawing_with_ai", arguments("UERG", "iVBO"));
    // Kept in a named variable because the loop below walks through an element of it; looping over
    // part of a temporary would read destroyed data.
    const Json body = sentBody();
    std::vector<std::string> types;
    for (const Json& part : body["messages"][0]["content"])
        types.push_back(part["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"text", "file", "image_url"}));
}

TEST_F(DrawingAnalysisTest, ALargeDrawingIsSentWholeWithoutWaitingForAContinue)
{
    serve({answerWith("{}")});
    // 3 << 20 is 3,145,728 characters, a multiple of four made of one valid base64 letter, so the
    // text has a well-formed base64 length.
    const std::string drawing(3 << 20, 'Q');
    ok("analyze_drawing_with_ai", arguments(drawing, nullptr));
    const ReceivedRequest request = onlyAiRequest();
    // libcurl by itself announces large bodies with "Expect: 100-continue" and pauses for the
    // server's go-ahead. An absent header reads as an empty string here.
    EXPECT_EQ(request.header("Expect"), "");
    EXPECT_EQ(Json::parse(request.body)["messages"][0]["content"][1]["file"]["file_data"],
              "data:application/pdf;base64," + drawing);
}

// Strict structured output wants every property listed as required, so a value missing from the
// drawing is expressed as null, not by leaving the member out.
TEST_F(DrawingAnalysisTest, AsksForTheStrictCncAnalysisSchema)
{
    serve({answerWith("{}")});
    ok("analyze_drawing_with_ai", arguments("UERG", nullptr));
    const Json format = sentBody()["response_format"];
    EXPECT_EQ(format["type"], "json_schema");
    EXPECT_EQ(format["json_schema"]["name"], "cnc_analysis");
    EXPECT_EQ(format["json_schema"]["strict"], true);
    const Json& schema = format["json_schema"]["schema"];
    // Arrays compare element by element, so the order of the names counts as well as their
    // presence.
    EXPECT_EQ(schema["required"],
              Json::array({"material_name", "material_shape", "length_mm", "width_mm", "height_mm",
                           "diameter_mm", "quantity", "operations", "external_services", "summary"}));
    // The null inside the enum lets the model answer that it cannot tell the shape.
    EXPECT_EQ(schema["properties"]["material_shape"]["enum"], Json::array({"block", "round", nullptr}));
    EXPECT_EQ(schema["properties"]["quantity"]["type"], Json::array({"integer", "null"}));
    const Json& operation = schema["properties"]["operations"]["items"];
    EXPECT_EQ(operation["required"],
              Json::array({"name", "setup_time_min", "programming_time_min", "run_time_min_per_part"}));
    EXPECT_EQ(operation["properties"]["setup_time_min"]["type"], "number");
    EXPECT_EQ(schema["properties"]["external_services"]["items"]["type"], "string");
    const Json& summary = schema["properties"]["summary"];
    EXPECT_EQ(summary["required"], Json::array({"tolerances", "surface_finish", "risks", "time_rationale"}));
    // Strict mode needs additionalProperties to be false on each nested object, not just the
    // outermost. The loop takes pointers so that the three schema parts are not copied.
    for (const Json* object : {&schema, &operation, &summary})
        EXPECT_EQ((*object)["additionalProperties"], false);
}

// The configured value is sent with its surrounding spaces, unlike the key, which is trimmed. The
// second row is there to show that it is ignored.
TEST_F(DrawingAnalysisTest, TakesTheModelFromTheFirstConfigurationRowWithoutSendingItTheAiKey)
{
    serve({answerWith("{}")},
          std::vector<std::string>{jsonReply(R"([{"value":" anthropic/claude-x "},{"value":"other"}])")});
    ok("analyze_drawing_with_ai", arguments("UERG", nullptr));
    EXPECT_EQ(sentModel(), " anthropic/claude-x ");
    const auto lookups = config->requests();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].requestLine, kLookupLine);
    EXPECT_EQ(lookups[0].header("apikey"), kConfigKey);
    // The lookup authenticates with the configuration key in both headers; the stored OpenRouter
    // key must not appear here.
    EXPECT_EQ(lookups[0].header("Authorization"), "Bearer " + kConfigKey);
}

TEST_F(DrawingAnalysisTest, AnyFailedLookupFallsBackToTheDefaultModel)
{
    // Covers a missing row, a value of whitespace only, an error status, a number in place of
    // text, and a body that does not parse. None of them may stop the analysis.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"empty list", jsonReply("[]")},
        {"blank value", jsonReply(R"([{"value":"  \t "}])")},
        {"error object with 401", httpReply(401, "Unauthorized", R"({"message":"Invalid API key"})")},
        {"value not text", jsonReply(R"([{"value":7}])")},
        {"not JSON", jsonReply("<html>")},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Starts new servers for each case; otherwise the single-request check in sentModel()
        // would fail from the second case on.
        serve({answerWith("{}")}, std::vector<std::string>{reply});
        ok("analyze_drawing_with_ai", arguments("UERG", nullptr));
        EXPECT_EQ(sentModel(), kDefaultAiModel);
    }
}

TEST_F(DrawingAnalysisTest, ASilentConfigurationServiceStillLeadsToTheAnalysis)
{
    ASSERT_TRUE(storeOpenRouterKey(userData.path(), kAiKey));
    ai = std::make_unique<TestHttpServer>(std::vector<std::string>{answerWith("{}")});
    TestHttpServer silent(TestHttpServer::Endless::Silence);
    // The one-second limit ends the lookup that gets no reply, and the analysis then goes ahead
    // with the default model.
    useInstallation(
        {.configServiceUrl = silent.url(), .configServiceKey = kConfigKey, .aiServiceUrl = ai->url()},
        {.whole = std::chrono::seconds(1)}, userData.path());
    EXPECT_EQ(ok("analyze_drawing_with_ai", arguments("UERG", nullptr)), "{}");
    EXPECT_EQ(sentModel(), kDefaultAiModel);
    // No referrer address: no HTTP-Referer header at all.
    EXPECT_EQ(onlyAiRequest().header("HTTP-Referer"), "");
}

TEST_F(DrawingAnalysisTest, EveryFailureHasItsOwnTextAndNeverTheKey)
{
    // Promises 500 bytes but delivers six before the connection closes.
    const std::string partialBody =
        "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n{\"choi";
    // The third member is a prefix of the error, not the full text, because the parse error goes
    // on with details from the JSON library. A missing choice, a missing message and content that
    // is not text all share one message.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"429", httpReply(429, "Too Many Requests", R"({"error":{"message":"Rate limit exceeded"}})"),
         R"(OpenRouter zwróciło błąd (429 Too Many Requests): {"error":{"message":"Rate limit exceeded"}})"},
        {"not JSON", jsonReply("<html>oops</html>"),
         "Nie udało się odczytać odpowiedzi OpenRouter: parse error"},
        {"no choices", jsonReply(R"({"choices":[]})"), "OpenRouter nie zwróciło odpowiedzi."},
        {"null content", answerWith(nullptr), "OpenRouter nie zwróciło odpowiedzi."},
        {"content not text", answerWith(Json::array()), "OpenRouter nie zwróciło odpowiedzi."},
        {"no message", jsonReply(R"({"choices":[{"text":"{}"}]})"), "OpenRouter nie zwróciło odpowiedzi."},
    };
    for (const auto& [name, reply, expected] : cases) {
        SCOPED_TRACE(name);
        serve({reply});
        const std::string error = fails("analyze_drawing_with_ai", arguments("UERG", nullptr));
        EXPECT_TRUE(error.starts_with(expected)) << error;
        EXPECT_EQ(error.find(kAiKey), std::string::npos);
    }

    serve({partialBody});
    const std::string unreadable = fails("analyze_drawing_with_ai", arguments("UERG", nullptr));
    EXPECT_FALSE(unreadable.empty());
    // Only tells this failure apart from a service error and from a failed connection; the exact
    // wording is left open.
    EXPECT_FALSE(unreadable.starts_with("OpenRouter") || unreadable.starts_with("Błąd połączenia"))
        << unreadable;
}

// Redirects are not followed, so neither the key nor the drawing ever reaches the address a
// reply names: the analysis's redirect is the service's error, the lookup's gives the default model.
TEST_F(DrawingAnalysisTest, ARedirectIsNotFollowedAndItsTargetNeverHearsOfTheRequest)
{
    // Clients commonly turn a POST into a GET on 301 and 302 but repeat it with its body on 307
    // and 308, so both kinds are tried.
    const std::pair<int, std::string> redirects[] = {
        {301, "Moved Permanently"}, {302, "Found"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"}};
    for (const auto& [status, reason] : redirects) {
        SCOPED_TRACE(status);
        // Has a usable reply ready for the lookup and for the analysis. A followed redirect would
        // therefore succeed and show up as a different result, not as one more error.
        TestHttpServer elsewhere({jsonReply(R"([{"value":"elsewhere/model"}])"), answerWith("{}")});
        serve({redirectTo(status, reason, elsewhere.url() + "/api/v1/chat/completions")},
              std::vector<std::string>{redirectTo(status, reason, elsewhere.url() + "/rest/v1/config")});
        EXPECT_EQ(fails("analyze_drawing_with_ai", arguments("UERG", nullptr)),
                  "OpenRouter zwróciło błąd (" + std::to_string(status) + " " + reason + "): moved");
        EXPECT_EQ(config->requests().size(), 1u);
        EXPECT_EQ(sentModel(), kDefaultAiModel);
        EXPECT_TRUE(elsewhere.requests().empty());
    }
}

TEST_F(DrawingAnalysisTest, TheKeyIsCheckedBeforeTheDrawingAndTheDrawingBeforeTheAddress)
{
    // Two things are wrong at once, a blank key and no drawing, and the text about the key must
    // win.
    serve({}, {}, "   ");
    EXPECT_EQ(fails("analyze_drawing_with_ai", arguments(nullptr, nullptr)),
              "Brak skonfigurowanego klucza API OpenRouter — dodaj go w Ustawieniach.");

    serve({});
    EXPECT_EQ(fails("analyze_drawing_with_ai", arguments(nullptr, nullptr)),
              "Brak rysunku ani modelu do analizy.");
    EXPECT_TRUE(ai->requests().empty());

    // The key stored by the second serve() is still in userData, so the missing address is all
    // that is left to complain about.
    useInstallation({}, {}, userData.path());
    EXPECT_EQ(fails("analyze_drawing_with_ai", arguments("UERG", nullptr)),
              "Nie skonfigurowano adresu usługi AI (ustawienie instalacji aiServiceUrl).");
}

TEST_F(DrawingAnalysisTest, AnUnreachableServiceIsAConnectionFailure)
{
    ASSERT_TRUE(storeOpenRouterKey(userData.path(), kAiKey));
    useInstallation({.aiServiceUrl = unreachableUrl()}, {}, userData.path());
    const std::string error = fails("analyze_drawing_with_ai", arguments("UERG", nullptr));
    EXPECT_TRUE(error.starts_with("Błąd połączenia z OpenRouter: ")) << error;
    // Something must follow the prefix, so that the user also sees the cause.
    EXPECT_GT(error.size(), std::string("Błąd połączenia z OpenRouter: ").size());
}

TEST_F(DrawingAnalysisTest, AServiceThatTakesTooLongEndsWithTheTimeOutText)
{
    ASSERT_TRUE(storeOpenRouterKey(userData.path(), kAiKey));
    for (const auto endless : {TestHttpServer::Endless::Silence, TestHttpServer::Endless::Drip}) {
        TestHttpServer slow(endless);
        // The setting is text, and its "1" returns in the message as "1 s". A service that sends
        // nothing and one of the Drip kind must both end this way.
        useInstallation({.aiServiceUrl = slow.url(), .aiTimeoutSeconds = "1"}, {}, userData.path());
        EXPECT_EQ(fails("analyze_drawing_with_ai", arguments("UERG", nullptr)),
                  "OpenRouter nie odpowiedziało w ciągu 1 s — spróbuj ponownie później.");
    }
    // The complaint is about the setting and not about the connection, so the value is checked
    // before the service is contacted.
    useInstallation({.aiServiceUrl = "http://127.0.0.1:1", .aiTimeoutSeconds = "3 min"}, {}, userData.path());
    EXPECT_EQ(
        fails("analyze_drawing_with_ai", arguments("UERG", nullptr)),
        "Niepoprawne ustawienie instalacji aiTimeoutSeconds: oczekiwano liczby sekund od 1 do 86400, podano "
        "„3 min”.");
}

// Calls the function directly because the test has to hand over its own stop flag and raise it
// from another thread.
TEST(DrawingAnalysisCancel, AnAbandonedRequestEndsWithoutWaitingForTheService)
{
    TemporaryFolder userData;
    ASSERT_TRUE(storeOpenRouterKey(userData.path(), kAiKey));
    TestHttpServer silent(TestHttpServer::Endless::Silence);
    CoreContext context;
    context.userDataDir = userData.path();
    context.installation.aiServiceUrl = silent.url();
    std::atomic<bool> abandoned = false;
    // The lambda refers to the test's local variables. `analysis` is declared after them and so
    // destroyed first, and a future from std::async waits for its task when destroyed, so the
    // references stay valid.
    auto analysis = std::async(std::launch::async, [&] {
        return analyzeDrawingWithAi(context, {.pdfBase64 = "UERG"}, {.stop = &abandoned});
    });
    // Waits until the request has arrived, so the flag interrupts an exchange under way and not
    // one that has yet to start.
    while (silent.requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    abandoned = true;
    const auto result = analysis.get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().find(kAiKey), std::string::npos);
}

} // namespace
} // namespace wycenix::test
