/*
 * Checks the fetch_messages command against a local HTTP server standing in for the announcements
 * service. serve() starts a server with prepared replies and makes it the installation's service;
 * the tests then call the command through the fixture's ok() or fails() and compare the result,
 * the error text and the requests received. Besides the shape of the records, they check that the
 * service key goes out in the headers and stays out of error texts.
 */
#include "NetworkCommandsFixture.h"

namespace wycenix::test {
namespace {

// A stand-in for the service key: a JSON Web Token of the usual 208 characters.
const std::string kKey =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9." + std::string(135, 'k') + "." + std::string(36, 's');

// Compared as exact text, so a change in the order of columns or filters fails the test too. It
// asks for eight columns of active Polish messages, newest first.
const std::string kQuery = "/rest/v1/messages?select=id,message,level,created_at,dismissible,button_text,"
                           "button_url,lang&active=eq.true&lang=eq.pl&order=created_at.desc";

class AnnouncementsTest : public NetworkCommandsFixture {
protected:
    // The server must be running before its address can be put into the installation. Each call
    // starts a new one, so the installation is set again as well.
    void serve(std::vector<std::string> replies)
    {
        server = std::make_unique<TestHttpServer>(std::move(replies));
        useInstallation({.configServiceUrl = server->url(), .configServiceKey = kKey});
    }

    std::unique_ptr<TestHttpServer> server;
};

TEST_F(AnnouncementsTest, AsksForTheActivePolishMessagesWithTheKeyInBothHeaders)
{
    serve({jsonReply("[]")});
    EXPECT_EQ(ok("fetch_messages"), Json::array());
    // One fetch must make exactly one request; the size is asserted first because the checks below
    // index into the list.
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET " + kQuery + " HTTP/1.1");
    EXPECT_EQ(requests[0].header("apikey"), kKey);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + kKey);
}

TEST_F(AnnouncementsTest, AnswersTheRecordsInOrderWithExactlyTheirEightKeys)
{
    // The first record has its keys in another order and an extra "active"; the second lacks
    // button_url. The answer must come out in one fixed key order, without the extra key and with
    // null for the missing address. Comparing the dumped text checks the order as well.
    serve({jsonReply(R"([
        {"lang":"pl","id":"b2","message":"Nowa <b>wersja</b>","level":"success","created_at":"2025-12-14T10:00:00+00:00",
         "dismissible":true,"button_text":"Pobierz","button_url":"https://example.com/pobierz","active":true},
        {"id":"a1","message":"Przerwa techniczna","level":"warning","created_at":"2025-12-01T08:00:00+00:00",
         "dismissible":false,"button_text":null,"lang":"pl"}
    ])")});
    const Json messages = ok("fetch_messages");
    EXPECT_EQ(
        messages.dump(),
        R"([{"id":"b2","message":"Nowa <b>wersja</b>","level":"success","created_at":"2025-12-14T10:00:00+00:00",)"
        R"("dismissible":true,"button_text":"Pobierz","button_url":"https://example.com/pobierz","lang":"pl"},)"
        R"({"id":"a1","message":"Przerwa techniczna","level":"warning","created_at":"2025-12-01T08:00:00+00:00",)"
        R"("dismissible":false,"button_text":null,"button_url":null,"lang":"pl"}])");
}

TEST_F(AnnouncementsTest, OneBadRecordOrAnErrorReplyFailsTheWholeReply)
{
    // Both button keys are absent and the record is still accepted, so in the cases below the
    // fault lies in the other record.
    const std::string good =
        R"({"id":"a1","message":"m","level":"info","created_at":"2025-12-01","dismissible":true,"lang":"pl"})";
    const std::string prefix = "Niepoprawna odpowiedź usługi ogłoszeń: ";
    // Each reply is paired with its full error text. Records are counted from 1, so a fault after
    // the good record is reported as number 2. A missing dismissible is an error, and the text
    // "true" does not pass for a boolean. The 401 reply is judged by its body: an object instead
    // of a list, named by type alone, so the key repeated in its hint does not reach the message.
    const std::pair<std::string, std::string> cases[] = {
        {jsonReply("[" + good + R"(,{"id":"a2","message":"m","level":"info","created_at":"x","lang":"pl"}])"),
         prefix + "ogłoszenie 2: brak klucza `dismissible`"},
        {jsonReply(
             R"([{"id":"a1","message":"m","level":"info","created_at":"x","dismissible":"true","lang":"pl"}])"),
         prefix + "ogłoszenie 1: klucz `dismissible`: oczekiwano wartości logicznej, podano string"},
        {jsonReply(
             R"([{"id":7,"message":"m","level":"info","created_at":"x","dismissible":true,"lang":"pl"}])"),
         prefix + "ogłoszenie 1: klucz `id`: oczekiwano tekstu, podano number"},
        {jsonReply("[" + good +
                   R"(,{"id":"a2","message":"m","level":"info","created_at":"x","dismissible":true,)"
                   R"("button_url":1,"lang":"pl"}])"),
         prefix + "ogłoszenie 2: klucz `button_url`: oczekiwano tekstu lub null, podano number"},
        {jsonReply("[" + good + ",null]"), prefix + "ogłoszenie 2: oczekiwano obiektu, podano null"},
        // The service's error object, whatever the status, and even when it repeats the key.
        {httpReply(401, "Unauthorized",
                   R"({"code":"PGRST301","message":"JWT expired","hint":")" + kKey + R"(","details":null})"),
         prefix + "oczekiwano listy ogłoszeń, podano object"},
        {jsonReply("<html></html>"),
         prefix + "parse error at line 1, column 1: syntax error while parsing value - "
                  "invalid literal; last read: '<'"},
    };
    for (const auto& [reply, text] : cases) {
        // A fresh server for each case, so one reply cannot be used up by or mixed with another
        // case.
        serve({reply});
        EXPECT_EQ(fails("fetch_messages"), text);
    }
}

TEST_F(AnnouncementsTest, AnUnreachableServiceFailsWithTheClientsDescriptionOnly)
{
    useInstallation({.configServiceUrl = unreachableUrl(), .configServiceKey = kKey});
    const std::string text = fails("fetch_messages");
    // Only the beginning is compared; what follows the colon is left open, apart from the key,
    // which must not appear in it.
    EXPECT_TRUE(text.starts_with("Couldn't connect to server: ")) << text;
    EXPECT_EQ(text.find(kKey), std::string::npos);
}

TEST_F(AnnouncementsTest, AKeyThatWouldBreakTheHeadersIsRefusedWithoutARequestOrTheKey)
{
    // A line break in a header value would end that header and start a new one, here X-Injected.
    const std::string key = kKey + "\r\nX-Injected: 1";
    // serve() puts in the ordinary key, so this test sets up the server and the installation by
    // hand.
    TestHttpServer service({jsonReply("[]")});
    useInstallation({.configServiceUrl = service.url(), .configServiceKey = key});
    EXPECT_EQ(fails("fetch_messages"), "Niepoprawny nagłówek żądania `apikey`");
    // The refusal comes before anything is sent: the server has seen no request, and the error
    // names the header but not its value.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AnnouncementsTest, WithoutAServiceAddressNothingIsFetched)
{
    // With a key but no address the command succeeds with an empty list; an installation without
    // the service is not treated as a failure.
    useInstallation({.configServiceKey = kKey});
    EXPECT_EQ(ok("fetch_messages"), Json::array());
}

} // namespace
} // namespace wycenix::test
