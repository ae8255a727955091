/*
 * Checks fetch_exchange_rate against a local server that plays the NBP rate service: which
 * currencies are asked for, which rate is returned and the exact text of each failure. serve()
 * starts a server with canned replies and makes it the configured address, so it has to run before
 * the command. The recorded requests then show what was sent, or that nothing was. A separate test
 * covers the status text that also appears in the error messages.
 */
#include "NetworkCommandsFixture.h"
#include "wycenix/core/HttpStatus.h"

#include <future>

namespace wycenix::test {
namespace {

// Takes the rates as raw JSON text so that tests can insert malformed lists. The code is always
// USD, even when a test asks for EUR, so the command must not depend on it.
std::string nbpReply(std::string_view rates)
{
    return jsonReply(R"({"table":"A","currency":"dolar amerykański","code":"USD","rates":)" +
                     std::string(rates) + "}");
}

const std::string kOneRate =
    nbpReply(R"([{"no":"243/A/NBP/2025","effectiveDate":"2025-12-15","mid":3.6123}])");

class ExchangeRateTest : public NetworkCommandsFixture {
protected:
    // `answerTogether` is the number of requests that must have arrived before the server answers;
    // with the default of 1 each is answered at once.
    void serve(std::vector<std::string> replies, std::size_t answerTogether = 1)
    {
        server = std::make_unique<TestHttpServer>(std::move(replies), answerTogether);
        useInstallation({.nbpServiceUrl = server->url()});
    }

    std::unique_ptr<TestHttpServer> server;
};

// Surrounding spaces, tabs and line feeds are dropped and the code is lowered before it enters the
// path: "\tEUR\n" asks for ".../a/eur/".
TEST_F(ExchangeRateTest, AsksForTheTrimmedLowerCaseCodeAndAnswersTheFirstRate)
{
    const std::pair<std::string, std::string> cases[] = {
        {" usd ", "usd"}, {"Eur", "eur"}, {"\tEUR\n", "eur"}};
    for (const auto& [currency, code] : cases) {
        serve({nbpReply(R"([{"mid":4.2718},{"mid":4.3001}])")});
        // The reply lists two rates, 4.2718 and 4.3001, and the first is the one returned.
        EXPECT_EQ(ok("fetch_exchange_rate", {{"currency", currency}}), 4.2718) << currency;
        const auto requests = server->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].requestLine,
                  "GET /api/exchangerates/rates/a/" + code + "/?format=json HTTP/1.1");
        EXPECT_EQ(requests[0].header("Authorization"), "");
    }
}

TEST_F(ExchangeRateTest, RefusesOtherCurrenciesWithoutARequest)
{
    // A valid reply is waiting, so a request sent by mistake would succeed and fail the checks
    // below.
    serve({kOneRate});
    // The message repeats the currency exactly as it was given, so " gbp " keeps its spaces
    // although it is trimmed for the comparison. "euro" shows that the whole code must match, not
    // just its start.
    for (const char* currency : {"GBP", " gbp ", "PLN", "", "euro"})
        EXPECT_EQ(fails("fetch_exchange_rate", {{"currency", currency}}),
                  std::string("Kurs NBP nie jest dostępny dla waluty ") + currency + ".");
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(ExchangeRateTest, FailsWithTheTextForEachKindOfBadReply)
{
    // The list is checked in full although only its first rate is used: a good 4.2 followed by the
    // text "4.3" still fails, and the message counts elements from one. For an error status the
    // text gives the status alone and leaves the server's body out.
    const std::pair<std::string, std::string> cases[] = {
        {nbpReply("[]"), "NBP nie zwrócił kursu."},
        {httpReply(404, "Not Found", "404 NotFound - Not Found - Brak danych"),
         "NBP zwrócił błąd (404 Not Found)."},
        // The reason phrase is the standard one, whatever the server wrote.
        {httpReply(503, "Busy", ""), "NBP zwrócił błąd (503 Service Unavailable)."},
        {jsonReply("<html>Brak danych</html>"),
         "Nie udało się odczytać odpowiedzi NBP: parse error at line 1, column 1: syntax error while parsing "
         "value - invalid literal; last read: '<'"},
        {jsonReply(""),
         "Nie udało się odczytać odpowiedzi NBP: parse error at line 1, column 1: syntax error "
         "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {jsonReply(R"([{"mid":4.2}])"),
         "Nie udało się odczytać odpowiedzi NBP: oczekiwano obiektu JSON, podano array"},
        {jsonReply(R"({"table":"A"})"), "Nie udało się odczytać odpowiedzi NBP: brak pola `rates`"},
        {jsonReply(R"({"rates":{"mid":4.2}})"),
         "Nie udało się odczytać odpowiedzi NBP: pole `rates` nie jest listą, podano object"},
        {nbpReply(R"([{"mid":4.2},{"mid":"4.3"}])"),
         "Nie udało się odczytać odpowiedzi NBP: element 2 listy `rates` nie ma liczby `mid`"},
        {nbpReply(R"([null])"),
         "Nie udało się odczytać odpowiedzi NBP: element 1 listy `rates` nie ma liczby `mid`"},
    };
    for (const auto& [reply, text] : cases) {
        serve({reply});
        EXPECT_EQ(fails("fetch_exchange_rate", {{"currency", "eur"}}), text);
    }
}

TEST_F(ExchangeRateTest, ABodyCutShortIsAnUnreadableReply)
{
    // Announces 500 bytes and sends far fewer, which libcurl reports as a partial file. The rate
    // visible in the fragment must not be used.
    serve({"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"rates\":[{\"mid\":4.2"});
    const std::string text = fails("fetch_exchange_rate", {{"currency", "eur"}});
    EXPECT_TRUE(text.starts_with("Nie udało się odczytać odpowiedzi NBP: Transferred a partial file"))
        << text;
}

TEST_F(ExchangeRateTest, AnUnreachableServiceFailsWithTheClientsDescription)
{
    useInstallation({.nbpServiceUrl = unreachableUrl()});
    const std::string text = fails("fetch_exchange_rate", {{"currency", "usd"}});
    // Only the start is compared, because the port and what follows it can differ from run to run.
    EXPECT_TRUE(
        text.starts_with("Nie udało się połączyć z NBP: Couldn't connect to server: Failed to connect to "
                         "127.0.0.1 port "))
        << text;
}

TEST_F(ExchangeRateTest, WithoutAServiceAddressFailsSayingSo)
{
    useInstallation({});
    EXPECT_EQ(fails("fetch_exchange_rate", {{"currency", "eur"}}),
              "Nie skonfigurowano adresu usługi kursów NBP (ustawienie instalacji nbpServiceUrl).");
}

TEST_F(ExchangeRateTest, SeveralFetchesAreInFlightAtOnce)
{
    // The server answers only once all three requests have arrived.
    serve({kOneRate, kOneRate, kOneRate}, 3);
    // All calls are started before any result is awaited. If they ran one after another, the first
    // would wait for two requests that had not been sent.
    std::vector<std::future<Result<Json>>> fetches;
    for (const char* currency : {"eur", "usd", "eur"})
        fetches.push_back(table->invokeAsync("fetch_exchange_rate", {{"currency", currency}}));
    for (auto& fetch : fetches) {
        const Result<Json> rate = fetch.get();
        // Stops here on failure, since value() is meaningful only for a successful result.
        ASSERT_TRUE(rate.ok()) << rate.error();
        EXPECT_EQ(rate.value(), 3.6123);
    }
    EXPECT_EQ(server->requests().size(), 3u);
}

TEST(HttpStatusText, IsTheCodeWithItsStandardReasonPhrase)
{
    // 599 has no standard phrase, so the code stands alone with no trailing space.
    const std::pair<long, std::string> cases[] = {
        {404, "404 Not Found"},         {500, "500 Internal Server Error"}, {301, "301 Moved Permanently"},
        {429, "429 Too Many Requests"}, {418, "418 I'm a teapot"},          {599, "599"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(httpStatusText(status), text);
}

} // namespace
} // namespace wycenix::test
