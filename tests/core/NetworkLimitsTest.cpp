#include "NetworkCommandsFixture.h"
#include "TemporaryFolder.h"
#include "wycenix/core/OpenRouterKey.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace wycenix::test {
namespace {

using namespace std::chrono_literals;
using Endless = TestHttpServer::Endless;

// The shipped limits shortened, so that each case ends in seconds.
constexpr RequestTimeouts kShortTimeouts{.connect = 1s, .whole = 3s};

// Services that never finish their reply: every network command ends with the text of the limit
// it reached, after its own prefix.
class NetworkLimitsTest : public NetworkCommandsFixture {
protected:
    NetworkLimitsTest() { EXPECT_TRUE(storeOpenRouterKey(userData.path(), "sk-test")); }

    void pointAt(const std::string& url, RequestTimeouts timeouts = kShortTimeouts)
    {
        useInstallation({.configServiceUrl = url, .aiServiceUrl = url, .nbpServiceUrl = url}, timeouts,
                        userData.path());
    }
    std::string rateFailure() { return fails("fetch_exchange_rate", {{"currency", "EUR"}}); }
    std::string messagesFailure() { return fails("fetch_messages"); }
    std::string analysisFailure()
    {
        return fails("analyze_drawing_with_ai", {{"pdfBase64", "UERG"},
                                                 {"stepSnapshotBase64", nullptr},
                                                 {"hasStepModel", false},
                                                 {"knownMaterials", Json::array()},
                                                 {"knownOperations", Json::array()},
                                                 {"knownServices", Json::array()}});
    }

    TemporaryFolder userData;
};

TEST_F(NetworkLimitsTest, AConnectionNeverMadeEndsAtTheConnectLimit)
{
    FullListener listener;
    pointAt(listener.url());
    EXPECT_EQ(rateFailure(), "Nie udało się połączyć z NBP: przekroczono czas nawiązywania połączenia (1 s)");
    EXPECT_EQ(messagesFailure(), "przekroczono czas nawiązywania połączenia (1 s)");
    // The model lookup meets the same limit first and falls back; the analysis is a connection failure.
    EXPECT_EQ(analysisFailure(),
              "Błąd połączenia z OpenRouter: przekroczono czas nawiązywania połączenia (1 s)");
}

// However slowly a reply comes, the request has its whole time and no more: silence ends before
// any reply (NBP: no connection), a drip after the headers (an unreadable reply).
TEST_F(NetworkLimitsTest, AServiceThatNeverAnswersOrDripsEndsAtTheRequestLimit)
{
    const std::tuple<Endless, std::chrono::milliseconds, const char*> cases[] = {
        {Endless::Silence, 5s, "Nie udało się połączyć z NBP: "},
        {Endless::Drip, 5s, "Nie udało się odczytać odpowiedzi NBP: "},
        {Endless::Drip, 200ms, "Nie udało się odczytać odpowiedzi NBP: "},
    };
    for (const auto& [endless, interval, ratePrefix] : cases) {
        TestHttpServer service(endless, interval);
        pointAt(service.url());
        EXPECT_EQ(rateFailure(),
                  std::string(ratePrefix) + "przekroczono czas oczekiwania na odpowiedź (3 s)");
        EXPECT_EQ(messagesFailure(), "przekroczono czas oczekiwania na odpowiedź (3 s)");
    }
}

// Hung requests never hold back another: six rate requests to a service that never answers are
// all in flight while the announcements arrive, and each ends with the limit's text.
TEST_F(NetworkLimitsTest, HungRequestsDoNotHoldBackAnother)
{
    TestHttpServer silent(Endless::Silence, 5s);
    TestHttpServer messages({jsonReply("[]")});
    useInstallation({.configServiceUrl = messages.url(), .nbpServiceUrl = silent.url()}, kShortTimeouts);

    std::mutex mutex;
    std::condition_variable oneEnded;
    std::vector<std::pair<std::string, Result<Json>>> ended;
    const auto record = [&](std::string name) {
        return [&, name](Result<Json> result) {
            std::lock_guard lock(mutex);
            ended.emplace_back(name, std::move(result));
            oneEnded.notify_all();
        };
    };
    constexpr std::size_t kHung = 6;
    for (std::size_t i = 0; i < kHung; ++i)
        table->invokeAsync("fetch_exchange_rate", {{"currency", "EUR"}}, record("fetch_exchange_rate"));
    while (silent.requests().size() < kHung)
        std::this_thread::sleep_for(10ms);
    table->invokeAsync("fetch_messages", Json::object(), record("fetch_messages"));
    std::unique_lock lock(mutex);
    oneEnded.wait(lock, [&] { return ended.size() == kHung + 1; });

    ASSERT_EQ(ended.size(), kHung + 1);
    EXPECT_EQ(ended.front().first, "fetch_messages");
    ASSERT_TRUE(ended.front().second.ok()) << ended.front().second.error();
    EXPECT_EQ(ended.front().second.value(), Json::array());
    for (auto rate = ended.begin() + 1; rate != ended.end(); ++rate) {
        EXPECT_EQ(rate->first, "fetch_exchange_rate");
        ASSERT_FALSE(rate->second.ok());
        EXPECT_EQ(rate->second.error(),
                  "Nie udało się połączyć z NBP: przekroczono czas oczekiwania na odpowiedź (3 s)");
    }
}

// A download may take long, but not below 1 KB a second for its stall time; a request read into
// memory from the same service runs to its whole time.
TEST(DownloadLimits, ADownloadBelowAKilobyteASecondEndsAtItsStallTime)
{
    TestHttpServer dripping(Endless::Drip, 100ms);
    const RequestControl control{
        .timeouts = {.connect = 1s, .whole = 3s, .download = 60s, .downloadStall = 2s}};
    const BodySink discard = [](std::string_view) { return true; };
    const auto download = httpDownload(dripping.url(), control, 1u << 20, discard);
    ASSERT_TRUE(download.ok()) << download.error();
    EXPECT_EQ(download.value().bodyFailure, "przekroczono czas oczekiwania na odpowiedź (2 s)");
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, limits::kRequestTimeout);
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
