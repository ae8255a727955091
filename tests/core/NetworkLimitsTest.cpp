#include "NetworkCommandsFixture.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace wycenix::test {
namespace {

using namespace std::chrono_literals;
using Endless = TestHttpServer::Endless;

// The shipped limits shortened, so that each case ends in seconds.
constexpr RequestTimeouts kShortTimeouts{1s, 3s, 2s};

// Services that never finish their reply: every network command ends with the text of the limit
// it reached, after its own prefix.
class NetworkLimitsTest : public NetworkCommandsFixture {
protected:
    void pointAt(const std::string& url, RequestTimeouts timeouts = kShortTimeouts)
    {
        useInstallation({.configServiceUrl = url, .nbpServiceUrl = url}, timeouts);
    }
    std::string rateFailure() { return fails("fetch_exchange_rate", {{"currency", "EUR"}}); }
    std::string messagesFailure() { return fails("fetch_messages"); }
};

TEST_F(NetworkLimitsTest, AConnectionNeverMadeEndsAtTheConnectLimit)
{
    FullListener listener;
    pointAt(listener.url());
    EXPECT_EQ(rateFailure(), "Nie udało się połączyć z NBP: przekroczono czas nawiązywania połączenia (1 s)");
    EXPECT_EQ(messagesFailure(), "przekroczono czas nawiązywania połączenia (1 s)");
}

// Silence ends before any reply (NBP: no connection), a drip after the headers (an unreadable
// reply).
TEST_F(NetworkLimitsTest, AServiceThatNeverAnswersOrDripsEndsWhenTheReplyStalls)
{
    const std::pair<Endless, const char*> cases[] = {
        {Endless::Silence, "Nie udało się połączyć z NBP: "},
        {Endless::Drip, "Nie udało się odczytać odpowiedzi NBP: "},
    };
    for (const auto& [endless, ratePrefix] : cases) {
        TestHttpServer service(endless, 5s);
        // The whole-request limit far off, so that only the stall can end the request, however
        // busy the machine is.
        pointAt(service.url(), {1s, 60s, 2s});
        EXPECT_EQ(rateFailure(),
                  std::string(ratePrefix) + "przekroczono czas oczekiwania na odpowiedź (2 s)");
        EXPECT_EQ(messagesFailure(), "przekroczono czas oczekiwania na odpowiedź (2 s)");
    }
}

TEST_F(NetworkLimitsTest, AReplyThatKeepsComingEndsAtTheRequestLimit)
{
    TestHttpServer service(Endless::Drip, 200ms);
    pointAt(service.url());
    EXPECT_EQ(rateFailure(),
              "Nie udało się odczytać odpowiedzi NBP: przekroczono czas oczekiwania na odpowiedź (3 s)");
    EXPECT_EQ(messagesFailure(), "przekroczono czas oczekiwania na odpowiedź (3 s)");
}

TEST_F(NetworkLimitsTest, AnEndlessBodyEndsAtTheCommandsCap)
{
    TestHttpServer service(Endless::Body);
    pointAt(service.url());
    EXPECT_EQ(rateFailure(),
              "Nie udało się odczytać odpowiedzi NBP: odpowiedź serwera jest za duża (ponad 64 KB)");
    EXPECT_EQ(messagesFailure(), "odpowiedź serwera jest za duża (ponad 1024 KB)");
}

// Quitting does not wait for a request in flight: the table ends it long before any of the
// shipped limits would have.
TEST_F(NetworkLimitsTest, DestroyingTheTableEndsARequestInFlight)
{
    TestHttpServer service(Endless::Silence);
    useInstallation({.configServiceUrl = service.url()});
    std::promise<Result<Json>> answered;
    table->invokeAsync("fetch_messages", Json::object(),
                       [&answered](Result<Json> result) { answered.set_value(std::move(result)); });
    while (service.requests().empty())
        std::this_thread::sleep_for(10ms);

    const auto started = std::chrono::steady_clock::now();
    table.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, limits::kStallTime);
    const Result<Json> result = answered.get_future().get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "przerwano, bo program kończy pracę");
}

// A caller giving up on its request ends that one alone, at once.
TEST_F(NetworkLimitsTest, AnAbandonedRequestEndsAndTheOthersGoOn)
{
    TestHttpServer service(Endless::Silence);
    useInstallation({.configServiceUrl = service.url()});
    const auto abandon = std::make_shared<std::atomic<bool>>(false);
    std::promise<Result<Json>> abandoned;
    std::promise<Result<Json>> kept;
    table->invokeAsync(
        "fetch_messages", Json::object(),
        [&abandoned](Result<Json> result) { abandoned.set_value(std::move(result)); }, abandon);
    table->invokeAsync("fetch_messages", Json::object(),
                       [&kept](Result<Json> result) { kept.set_value(std::move(result)); });
    while (service.requests().size() < 2)
        std::this_thread::sleep_for(10ms);

    abandon->store(true);
    const Result<Json> result = abandoned.get_future().get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "przerwano");
    auto other = kept.get_future();
    EXPECT_EQ(other.wait_for(0ms), std::future_status::timeout) << "the other request still waits";
    table.reset();
    EXPECT_EQ(other.get().error(), "przerwano, bo program kończy pracę");
}

} // namespace
} // namespace wycenix::test
