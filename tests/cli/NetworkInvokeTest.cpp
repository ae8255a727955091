/*
 * Runs the invoke verb against a local HTTP server that stands in for the NBP exchange rate
 * service, first with a single call and then with batches read from a file. The service address
 * and the user data folder reach the program through environment variables, set just before the
 * runs and removed right after them, ahead of the checks. A batch answers with one JSON object per
 * line, tied to its input line by an index, since answers may come in another order than the
 * calls.
 */
#include "../core/TemporaryFolder.h"
#include "../core/TestHttpServer.h"
#include "CliProcess.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdlib.h>

namespace wycenix::test {
namespace {

// wycenix-cli pointed at a local NBP service through the environment, as a script would do it.
TEST(NetworkInvokeTest, FetchesTheExchangeRateFromTheServiceNamedInTheEnvironment)
{
    TemporaryFolder temporary;
    TestHttpServer nbp({jsonReply(R"({"table":"A","code":"EUR","rates":[{"mid":4.2718}]})")});
    ::setenv("WYCENIX_USER_DATA_DIR", (temporary.path() / "user").c_str(), 1);
    ::setenv("WYCENIX_NBP_SERVICE_URL", nbp.url().c_str(), 1);
    // The currency is given in lower case and appears so in the request path below; the printed
    // result is the bare mid value of the first rate.
    const auto fetched = runCli({"invoke", "fetch_exchange_rate", R"({"currency":"eur"})"});
    ::unsetenv("WYCENIX_NBP_SERVICE_URL");
    ::unsetenv("WYCENIX_USER_DATA_DIR");

    EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
    EXPECT_EQ(fetched.out, "4.2718\n");
    // Asserted, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(nbp.requests().size(), 1u);
    EXPECT_EQ(nbp.requests()[0].requestLine, "GET /api/exchangerates/rates/a/eur/?format=json HTTP/1.1");
}

// The answers of `invoke --batch`, by index, in the order printed.
std::vector<nlohmann::json> batchAnswers(const std::string& out)
{
    // The parser throws on a line that is not JSON, so stray text or a blank line in the output
    // fails the test. The newline after the last answer adds no entry.
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    return answers;
}

// A batch runs its calls as the application does: the two rate requests are answered only once
// both are in flight, while the file commands and the refused lines are answered as they are read.
TEST(NetworkInvokeTest, ABatchStartsEveryCallAtOnceAndAnswersEachAsItEnds)
{
    TemporaryFolder temporary;
    const auto workspace = temporary.path() / "ws";
    std::filesystem::create_directory(workspace);
    // One reply for each rate request, held until two requests are waiting. A batch that finished
    // one call before starting the next would get stuck on the first.
    TestHttpServer nbp({jsonReply(R"({"rates":[{"mid":4.25}]})"), jsonReply(R"({"rates":[{"mid":4.25}]})")},
                       2);
    ::setenv("WYCENIX_USER_DATA_DIR", (temporary.path() / "user").c_str(), 1);
    ::setenv("WYCENIX_NBP_SERVICE_URL", nbp.url().c_str(), 1);
    const std::string rate = R"({"command": "fetch_exchange_rate", "arguments": {"currency": "EUR"}})";
    const nlohmann::json write{
        {"command", "write_collection"},
        {"arguments", {{"workspace", workspace.string()}, {"name", "settings"}, {"contents", "{}"}}}};
    // The blank line is skipped and takes no index: the calls are 0 (rate), 1 (write) and 2
    // (rate).
    writeFile(temporary.path() / "good.jsonl", rate + "\n" + write.dump() + "\n\n" + rate + "\n");
    // Four different refusals: a missing required key, text that is not JSON, arguments of the
    // wrong type and an unknown command. None of them needs a reply from the server.
    writeFile(temporary.path() / "mixed.jsonl", "{\"command\": \"list_offers\", \"arguments\": {}}\n"
                                                "not json\n"
                                                "{\"command\": \"read_collection\", \"arguments\": []}\n"
                                                "{\"command\": \"no_such_command\"}\n");
    const auto good = runCli({"invoke", "--batch"}, temporary.path() / "good.jsonl");
    const auto mixed = runCli({"invoke", "--batch"}, temporary.path() / "mixed.jsonl");
    ::unsetenv("WYCENIX_NBP_SERVICE_URL");
    ::unsetenv("WYCENIX_USER_DATA_DIR");

    EXPECT_EQ(good.exitCode, 0) << good.err;
    const auto answers = batchAnswers(good.out);
    ASSERT_EQ(answers.size(), 3u) << good.out;
    // The write is second in the file but first in the output, because both rate calls are still
    // waiting at that time.
    EXPECT_EQ(answers[0], (nlohmann::json{{"index", 1}, {"result", nullptr}}));
    // Either rate may end first, so the two are collected by index instead of being compared in
    // printed order.
    std::map<int, nlohmann::json> rates;
    for (std::size_t i = 1; i < answers.size(); ++i)
        rates[answers[i]["index"]] = answers[i]["result"];
    EXPECT_EQ(rates, (std::map<int, nlohmann::json>{{0, 4.25}, {2, 4.25}}));
    EXPECT_EQ(readFile(workspace / "settings.json"), "{}");

    // One refused line is not the end of the batch: all four are answered, and the exit code tells
    // of the failure.
    EXPECT_EQ(mixed.exitCode, 1);
    const std::vector<nlohmann::json> expected{
        {{"index", 0},
         {"error", "Niepoprawny argument `workspace` polecenia `list_offers`: brak wymaganego klucza"}},
        {{"index", 1},
         {"error", "Niepoprawny wiersz: oczekiwano obiektu JSON z kluczami command i arguments"}},
        {{"index", 2}, {"error", "Niepoprawny wiersz: arguments nie jest obiektem JSON"}},
        {{"index", 3}, {"error", "Nieznane polecenie: `no_such_command`"}},
    };
    EXPECT_EQ(batchAnswers(mixed.out), expected);
}

} // namespace
} // namespace wycenix::test
