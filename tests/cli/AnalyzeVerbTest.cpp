/*
 * Runs the analyze verb as a child process against a local HTTP server that stands in for the AI
 * service, then checks exit codes, printed text, the requests received and the offer's
 * oferta.json. SetUp makes a real offer through new-offer and keeps its number and the component
 * ids by title, which the tests use to name components. The service address and the per-user
 * folder reach the child through environment variables, so they have to be set before the program
 * starts. Results are read back from disk after the child has ended.
 */
#include "../core/TemporaryFolder.h"
#include "../core/TestHttpServer.h"
#include "CliProcess.h"
#include "wycenix/core/Base64.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace wycenix::test;

namespace {

const fs::path kFixtures = WYCENIX_FIXTURES_DIR;

// The answer travels as a string in choices[0].message.content, so JSON passed in here is escaped
// once by dump() and has to be parsed a second time by whoever reads the reply.
std::string chatReply(const std::string& answer)
{
    return jsonReply(json{{"choices", {{{"message", {{"content", answer}}}}}}}.dump());
}

// The tests recognise a saved answer by "Stal C45" and the quantity 7; a component without an
// answer keeps an empty material name.
const std::string kAnswer = R"({"material_name":"Stal C45","material_shape":"block","length_mm":120,
    "width_mm":60,"height_mm":30,"diameter_mm":null,"quantity":7,"operations":[],"external_services":[],
    "summary":{"tolerances":null,"surface_finish":null,"risks":null,"time_rationale":null}})";

// A draft offer made by new-offer from real drawings: a plate drawing with its model, a drawing
// alone and a model alone; the AI key stored as a headless machine stores it.
class AnalyzeVerb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the first runCli, so that the key and the settings land in the temporary
        // folder and not in the data of the user running the tests.
        setenv("WYCENIX_USER_DATA_DIR", (m_root / "user").c_str(), 1);
        std::vector<std::string> arguments{"new-offer", m_workspace.string()};
        // The two files named P0011_REV_E become one component, so four files give three: "P0011
        // REV E", "P0019 REV B" and "screw".
        for (const char* fixture : {"P0011_REV_E.pdf", "P0011_REV_E.step", "P0019_REV_B.pdf", "screw.step"})
            arguments.push_back((kFixtures / fixture).string());
        const auto created = runCli(arguments);
        ASSERT_EQ(created.exitCode, 0) << created.err;
        const json offer = json::parse(created.out);
        m_number = offer["number"];
        // Looking up a title that is not here inserts an empty id, so a changed title shows up as
        // a mismatch in the tests.
        for (const json& component : offer["components"])
            m_ids[component["title"]] = component["id"];
        storeKey("sk-test");
    }
    void TearDown() override
    {
        unsetenv("WYCENIX_AI_SERVICE_URL");
        unsetenv("WYCENIX_USER_DATA_DIR");
    }

    // The key goes through the program's own command, with "-" telling it to read the arguments
    // from standard input. A failed ASSERT leaves only this helper; the calling test goes on.
    void storeKey(const std::string& key)
    {
        writeFile(m_root / "key.json", json{{"apiKey", key}}.dump());
        ASSERT_EQ(runCli({"invoke", "set_openrouter_config", "-"}, m_root / "key.json").exitCode, 0);
    }
    // To be called before the child starts, since a process gets its environment at its start.
    static void useService(const TestHttpServer& server)
    {
        setenv("WYCENIX_AI_SERVICE_URL", server.url().c_str(), 1);
    }
    // Without ids the verb chooses the components itself; with ids it is held to those.
    std::vector<std::string> analyze(const std::vector<std::string>& ids = {}) const
    {
        std::vector<std::string> arguments{"analyze", m_workspace.string(), m_number};
        arguments.insert(arguments.end(), ids.begin(), ids.end());
        return arguments;
    }
    json stored() const { return json::parse(readFile(m_workspace / m_number / "oferta.json")); }
    json storedComponent(const std::string& title) const
    {
        // The document needs a name of its own: looping over stored()["components"] directly could
        // leave the loop reading from a destroyed temporary.
        const json document = stored();
        for (const json& component : document["components"]) {
            if (component["title"] == title)
                return component;
        }
        // A null value, which equals no string, so a missing component fails the comparison even
        // with "".
        return {};
    }

    TemporaryFolder m_folder;
    // Members are initialised in the order they are declared: m_folder has to precede m_root,
    // which refers to its path, and m_root has to precede m_workspace.
    const fs::path& m_root = m_folder.path();
    const fs::path m_workspace = m_root / "workspace";
    std::string m_number;
    std::map<std::string, std::string> m_ids;
};

TEST_F(AnalyzeVerb, SendsEachDrawingInTurnSavesEachAnswerAndSkipsTheModelAlone)
{
    // Two replies for three components: the model alone must not cost a request.
    TestHttpServer server({chatReply(kAnswer), chatReply(kAnswer)});
    useService(server);
    const auto done = runCli(analyze());
    ASSERT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(json::parse(done.out), (json{{"number", m_number},
                                           {"analysed",
                                            {{{"id", m_ids["P0011 REV E"]}, {"title", "P0011 REV E"}},
                                             {{"id", m_ids["P0019 REV B"]}, {"title", "P0019 REV B"}}}},
                                           {"skipped", {{{"id", m_ids["screw"]}, {"title", "screw"}}}},
                                           {"failed", json::array()},
                                           {"message", "Pominięto (brak rysunku PDF do analizy): screw."}}));

    // Fatal, because the first request is indexed below.
    ASSERT_EQ(server.requests().size(), 2u);
    const json first = json::parse(server.requests()[0].body);
    // The file part has to carry the fixture's bytes unchanged, as a base64 data URL.
    EXPECT_EQ(first["messages"][0]["content"][1]["file"]["file_data"],
              "data:application/pdf;base64," +
                  wycenix::encodeBase64(readFile(kFixtures / "P0011_REV_E.pdf")));
    EXPECT_EQ(first["messages"][0]["content"].size(), 2u) << "no snapshot from the command line";
    const json plate = storedComponent("P0011 REV E");
    EXPECT_EQ(plate["material"]["name"], "Stal C45");
    EXPECT_EQ(plate["quantity"], 7);
    // The reply holds no volume, so a positive value can only come from measuring the STEP model.
    EXPECT_GT(plate["stepNetVolumeCm3"].get<double>(), 0) << "the model was measured first";
    EXPECT_EQ(plate["status"], "draft");
    EXPECT_EQ(storedComponent("screw")["material"]["name"], "");
}

TEST_F(AnalyzeVerb, NamedComponentsAreAnalysedWhateverTheirStatusAndAFailureExitsWithOne)
{
    json document = stored();
    for (json& component : document["components"]) {
        if (component["title"] == "P0011 REV E")
            component["status"] = "quoted";
    }
    writeFile(m_workspace / m_number / "oferta.json", document.dump(2));
    // The replies are used in the order of the requests: the first one succeeds, the second gets
    // the 429.
    TestHttpServer server({chatReply(kAnswer), httpReply(429, "Too Many Requests", "limit")});
    useService(server);
    // The ids are given in reverse. If the verb followed the arguments, P0019 REV B would get the
    // good answer and the plate would fail.
    const auto done = runCli(analyze({m_ids["P0019 REV B"], m_ids["P0011 REV E"]}));
    // One failure is enough for exit code 1, yet the JSON summary is still printed in full.
    EXPECT_EQ(done.exitCode, 1);
    const json printed = json::parse(done.out);
    EXPECT_EQ(printed["analysed"], (json{{{"id", m_ids["P0011 REV E"]}, {"title", "P0011 REV E"}}}))
        << "a quoted component named is analysed, in the offer's order";
    EXPECT_EQ(printed["failed"],
              (json{{{"id", m_ids["P0019 REV B"]},
                     {"title", "P0019 REV B"},
                     {"error", "OpenRouter zwróciło błąd (429 Too Many Requests): limit"}}}));
    EXPECT_EQ(printed["message"],
              "Błędy: P0019 REV B: OpenRouter zwróciło błąd (429 Too Many Requests): limit.");
    // Two requests for two components: the 429 was not tried again.
    EXPECT_EQ(server.requests().size(), 2u);
    const json plate = storedComponent("P0011 REV E");
    EXPECT_EQ(plate["material"]["name"], "Stal C45");
    EXPECT_EQ(plate["status"], "quoted") << "the status stays";
    EXPECT_EQ(storedComponent("P0019 REV B")["material"]["name"], "");
}

TEST_F(AnalyzeVerb, RefusesBeforeSendingAnything)
{
    TestHttpServer server({});
    useService(server);
    const std::string missing = (m_root / "brak").string();
    // Uses EXPECT so that one wrong refusal does not hide the next. The error output must be
    // exactly one line and standard output empty.
    const auto expectRefusal = [&](const std::vector<std::string>& arguments, const std::string& line) {
        const auto refused = runCli(arguments);
        EXPECT_EQ(refused.exitCode, 1) << line;
        EXPECT_EQ(refused.err, line + "\n");
        EXPECT_EQ(refused.out, "");
    };
    expectRefusal({"analyze", missing, m_number}, "Folder roboczy nie istnieje: " + missing);
    expectRefusal({"analyze", m_workspace.string(), "OF-1999-0001"}, "Nie znaleziono oferty: OF-1999-0001");
    // One unknown id refuses the whole call, even beside an id that exists.
    expectRefusal(analyze({m_ids["screw"], "X1"}), "Nie znaleziono komponentu: X1");
    // A key made of blanks counts as no key. The good key is put back afterwards, so that the
    // later cases are not refused for this reason.
    storeKey("   ");
    expectRefusal(analyze(),
                  "Skonfiguruj najpierw klucz API OpenRouter w Ustawieniach (sekcja „Integracja AI”).");
    storeKey("sk-test");
    // A key that is stored but cannot be read is told in the key store's words, naming the file.
    const fs::path secret = m_root / "user" / "key-protection.secret";
    fs::permissions(secret, fs::perms::others_read, fs::perm_options::add);
    expectRefusal(analyze(), "Nie udało się odczytać sekretu klucza API " + secret.string() +
                                 ": inni użytkownicy mogą odczytać plik");
    // Taken back so that the last case meets nothing but the offer's status.
    fs::permissions(secret, fs::perms::others_read, fs::perm_options::remove);
    json sent = stored();
    // This is the status of the offer itself, not of a component.
    sent["status"] = "sent";
    writeFile(m_workspace / m_number / "oferta.json", sent.dump(2));
    expectRefusal(analyze(),
                  "Oferta " + m_number +
                      " jest tylko do odczytu — zmień jej status na „Szkic”, żeby uruchomić analizę AI.");
    // Checked once at the end, which covers all the refusals above.
    EXPECT_TRUE(server.requests().empty());
}

// The first answer is saved before the second request goes out; Ctrl+C during that one keeps it.
TEST_F(AnalyzeVerb, CtrlCAbandonsTheRequestAtOnceKeepsWhatWasSavedAndPrintsNoSummary)
{
    TestHttpServer server({chatReply(kAnswer), ""}); // the second is never answered
    useService(server);
    const json untouched = storedComponent("P0019 REV B");
    const int child = startCli(analyze(), {}, m_root / "out", m_root / "err");
    // Waits up to 400 × 50 ms = 20 s. The signal may go out only once the second request has
    // arrived; earlier, the first answer might not be saved yet.
    for (int i = 0; i < 400 && server.requests().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(server.requests().size(), 2u);
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells a program that ended by itself from one killed by the signal, which has no exit code.
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 + 2, the number of SIGINT, as shells report an interrupted command.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(readFile(m_root / "out"), "");
    EXPECT_EQ(readFile(m_root / "err"), "Przerwano.\n");
    // The server may notice the closed connection only after the child has gone, so it gets up to
    // 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && server.abandonedByClients() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.abandonedByClients(), 1);
    EXPECT_EQ(storedComponent("P0011 REV E")["material"]["name"], "Stal C45");
    EXPECT_EQ(storedComponent("P0011 REV E")["quantity"], 7);
    // The whole component is compared, so even a partial change by the abandoned request would
    // show.
    EXPECT_EQ(storedComponent("P0019 REV B"), untouched);
}

} // namespace
