/*
 * Checks the invoke verb, which runs one named command with JSON arguments: the result goes to
 * standard output as JSON with exit code 0, an error to standard error as plain text with 1, and a
 * usage mistake gives 2. Commands that need a workspace get the temporary one in their arguments,
 * while the per-user folder reaches the child through the environment.
 */
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"
#include "wycenix/core/Json.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace wycenix::test {
namespace {

// wycenix-cli run as a user or a script runs it, with its per-user data in a temporary folder and
// a workspace made as init_workspace makes it.
class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("WYCENIX_USER_DATA_DIR", (temporary.path() / "user").c_str(), 1);
        std::filesystem::create_directory(workspace);
    }
    void TearDown() override { ::unsetenv("WYCENIX_USER_DATA_DIR"); }

    // Has to be declared before workspace, whose path is built from it.
    TemporaryFolder temporary;
    std::string workspace = (temporary.path() / "ws").string();
};

TEST_F(InvokeTest, PrintsTheJsonResultAndExitsZero)
{
    // The contents are JSON text inside a JSON string, and the "ż" has to survive the command
    // line, the file and the printed result.
    const Json save = {{"workspace", workspace}, {"folder", "OF-2025-0001"}, {"contents", "{\"a\": \"ż\"}"}};
    const auto saved = runCli({"invoke", "save_offer", save.dump()});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // A command without a result still prints valid JSON.
    EXPECT_EQ(saved.out, "null\n");
    EXPECT_EQ(saved.err, "");

    const auto listed = runCli({"invoke", "list_offers", Json{{"workspace", workspace}}.dump()});
    EXPECT_EQ(listed.exitCode, 0);
    // Both sides are parsed, so spacing and key order do not matter; the offer itself stays a
    // string.
    EXPECT_EQ(Json::parse(listed.out),
              Json::parse(R"([{"folder": "OF-2025-0001", "json": "{\"a\": \"ż\"}", "pdfs": []}])"));

    const auto noArguments = runCli({"invoke", "get_workspace_path"});
    EXPECT_EQ(noArguments.exitCode, 0);
    EXPECT_EQ(noArguments.out, "null\n");
}

TEST_F(InvokeTest, ReadsLargeArgumentsFromStandardInput)
{
    // 1 << 20 is 1,048,576 bytes; Linux allows 128 KiB for a single argument.
    const std::string contents(1 << 20, 'x'); // beyond what one command-line argument may hold
    writeFile(temporary.path() / "args.json",
              Json{{"workspace", workspace}, {"name", "settings"}, {"contents", contents}}.dump());
    const auto written = runCli({"invoke", "write_collection", "-"}, temporary.path() / "args.json");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The text is no JSON, yet it is stored byte for byte: the command does not check the
    // contents.
    EXPECT_EQ(readFile(temporary.path() / "ws" / "settings.json"), contents);
}

TEST_F(InvokeTest, PrintsTheErrorTextAndExitsOne)
{
    // In the first case 42 is the ASCII code of "*", which stands at index 3 of "QUJ*". The second
    // tries to leave the workspace through "..", the third misspells list_offers, and the fourth
    // leaves out a required argument.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"invoke", "write_drawing",
          Json{{"workspace", workspace}, {"folder", "OF-1"}, {"name", "a.pdf"}, {"base64Data", "QUJ*"}}
              .dump()},
         "Invalid symbol 42, offset 3.\n"},
        {{"invoke", "read_drawing",
          Json{{"workspace", workspace}, {"folder", "../x"}, {"name", "a.pdf"}}.dump()},
         "Niepoprawna ścieżka pliku\n"},
        {{"invoke", "list_offer", "{}"}, "Nieznane polecenie: `list_offer`\n"},
        {{"invoke", "list_offers"},
         "Niepoprawny argument `workspace` polecenia `list_offers`: brak wymaganego klucza\n"},
    };
    for (const auto& [arguments, error] : cases) {
        const auto outcome = runCli(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << arguments[1];
        EXPECT_EQ(outcome.err, error);
        EXPECT_EQ(outcome.out, "");
    }
    // The first text is not JSON. The second is well formed, but 1e400 is beyond the largest
    // double, about 1.8e308, and has to be refused as well.
    for (const char* text : {"{workspace:", "{\"workspace\": 1e400}"}) {
        const auto badJson = runCli({"invoke", "list_offers", text});
        EXPECT_EQ(badJson.exitCode, 1) << text;
        EXPECT_EQ(badJson.err.rfind("Niepoprawne argumenty JSON: ", 0), 0u) << badJson.err;
    }
}

TEST_F(InvokeTest, UsageMistakesExitTwo)
{
    // No verb, no command, one argument too many, and an unknown verb.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"invoke"}, {"invoke", "a", "{}", "extra"}, {"run", "list_offers"}}) {
        const auto outcome = runCli(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.err.find("Użycie:"), std::string::npos);
    }
    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("wycenix-cli invoke <polecenie>"), std::string::npos);
}

TEST_F(InvokeTest, BrokenInstallationSettingsAreReported)
{
    // The same call succeeds without this file, so a damaged file must lead to an error naming it
    // and not to default settings.
    writeFile(temporary.path() / "user" / "installation.json", "{");
    const auto outcome = runCli({"invoke", "get_workspace_path"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("installation.json"), std::string::npos);
}

} // namespace
} // namespace wycenix::test
