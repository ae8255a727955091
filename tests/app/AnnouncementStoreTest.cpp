/*
 * Checks how announcement records become cards: which are listed, which stay closed and what a
 * card shows. The first three tests hand records straight to setMessages and read visible() back.
 * The last three go through refresh, with a scripted function, no fetch function at all, or a
 * local HTTP server behind the core's commands. Closed ids live in a file under the test's
 * temporary folder; tests that don't need it pass std::nullopt. Refreshed answers arrive through
 * the Qt event loop, so it must run before the cards are read.
 */
#include "stores/AnnouncementStore.h"

#include "../core/TestHttpServer.h"
#include "wycenix/core/CoreCommands.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QVariantMap>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace wycenix {
namespace {

// The nullptr defaults become JSON null, so a record without a button still has both button keys.
Json record(const std::string& id, const std::string& level, bool dismissible, Json buttonText = nullptr,
            Json buttonUrl = nullptr, const std::string& message = "Tekst")
{
    return Json{{"id", id},
                {"message", message},
                {"level", level},
                {"created_at", "2026-12-01T10:00:00Z"},
                {"dismissible", dismissible},
                {"button_text", std::move(buttonText)},
                {"button_url", std::move(buttonUrl)},
                {"lang", "pl"}};
}

QStringList visibleIds(const AnnouncementStore& store)
{
    QStringList ids;
    for (const QVariant& card : store.visible())
        ids << card.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

class AnnouncementStoreTest : public testing::Test {
protected:
    // Nothing here creates the "per-user" folder, so a store that saves a dismissal has to cope
    // with its absence. Tests that write the file themselves create the folder first.
    std::filesystem::path dismissedFile() const
    {
        return std::filesystem::path(folder.path().toStdString()) / "per-user" /
               AnnouncementStore::kDismissedFileName;
    }

    QTemporaryDir folder;
};

TEST_F(AnnouncementStoreTest, ClosedCardsStayClosedAfterARestart)
{
    const Json reply = Json::array({record("a", "info", true), record("b", "warning", false)});
    {
        AnnouncementStore store({}, dismissedFile());
        store.setMessages(reply);
        ASSERT_EQ(visibleIds(store), (QStringList{"a", "b"}));
        EXPECT_TRUE(store.visible()[0].toMap().value("dismissible").toBool());
        EXPECT_FALSE(store.visible()[1].toMap().value("dismissible").toBool());
        store.dismiss("a");
        EXPECT_EQ(visibleIds(store), QStringList{"b"});
    }
    // The second store gets the same records and shares only the file with the first, so the
    // missing "a" can come from nowhere else.
    AnnouncementStore restarted({}, dismissedFile());
    restarted.setMessages(reply);
    EXPECT_EQ(visibleIds(restarted), QStringList{"b"});
}

TEST_F(AnnouncementStoreTest, AnUnreadableDismissedFileCountsAsNothingClosed)
{
    std::filesystem::create_directories(dismissedFile().parent_path());
    std::ofstream(dismissedFile()) << "{nie json";
    AnnouncementStore store({}, dismissedFile());
    store.setMessages(Json::array({record("a", "info", true)}));
    EXPECT_EQ(visibleIds(store), QStringList{"a"});
}

TEST_F(AnnouncementStoreTest, CardsCarryToneIconButtonAndSafeText)
{
    AnnouncementStore store({}, std::nullopt);
    store.setMessages(Json::array({
        record("w", "warning", false, "Pobierz", "https://example.com/v2"),
        record("s", "success", false, "Tylko tekst", nullptr),
        record("e", "error", false, nullptr, nullptr, "<b>Uwaga</b><script>alert(1)</script>"),
    }));
    const QVariantList cards = store.visible();
    ASSERT_EQ(cards.size(), 3);
    const QVariantMap warning = cards[0].toMap(), success = cards[1].toMap(), other = cards[2].toMap();
    EXPECT_EQ(warning.value("tone"), "warning");
    EXPECT_EQ(warning.value("icon"), "⚠");
    EXPECT_EQ(warning.value("buttonText"), "Pobierz");
    EXPECT_EQ(warning.value("buttonUrl"), "https://example.com/v2");
    EXPECT_EQ(success.value("icon"), "✓");
    EXPECT_EQ(success.value("buttonText"), "");
    // "error" gets no tone of its own: the card falls back to an empty tone and the ℹ icon.
    EXPECT_EQ(other.value("tone"), "");
    EXPECT_EQ(other.value("icon"), "ℹ");
    // Simple markup survives, while the script element goes together with its content, so
    // "alert(1)" doesn't remain as text either.
    EXPECT_EQ(other.value("html"), "<b>Uwaga</b>");
}

TEST_F(AnnouncementStoreTest, AFailedRefreshKeepsWhatWasShown)
{
    // One answer for each refresh: a good list, a failed request, and a reply that succeeded but
    // is an object instead of an array. The last two must leave card "a" in place.
    std::vector<Result<Json>> answers{Json::array({record("a", "info", true)}),
                                      Error{"Nie udało się połączyć"}, Json::object()};
    std::size_t next = 0;
    // Joining the thread means the answer has been handed over by the time refresh returns, so one
    // processEvents call is enough to deliver it.
    AnnouncementStore store(
        [&](std::function<void(Result<Json>)> done) {
            // Answers arrive from another thread, as the core's network tasks deliver them.
            std::thread([done, answer = answers[next++]] { done(answer); }).join();
        },
        std::nullopt);
    for (int refresh = 0; refresh < 3; ++refresh) {
        store.refresh();
        QCoreApplication::processEvents();
        EXPECT_EQ(visibleIds(store), QStringList{"a"}) << refresh;
    }
}

TEST_F(AnnouncementStoreTest, WithoutAServiceNothingIsAsked)
{
    AnnouncementStore store({}, std::nullopt);
    store.refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.visible().isEmpty());
}

TEST_F(AnnouncementStoreTest, FetchesThroughTheCoreOnlyWhenAServiceIsConfigured)
{
    CommandTable unconfigured{CoreContext{}};
    registerCoreCommands(unconfigured);
    // Without a service address and key the result is an empty function, the same as the {} other
    // tests pass.
    EXPECT_FALSE(AnnouncementStore::fetchThrough(unconfigured));

    test::TestHttpServer server({test::jsonReply(Json::array({record("a", "success", true)}).dump())});
    CoreContext context;
    context.installation.configServiceUrl = server.url();
    context.installation.configServiceKey = "klucz";
    CommandTable commands{context};
    registerCoreCommands(commands);
    AnnouncementStore store(AnnouncementStore::fetchThrough(commands), std::nullopt);
    store.refresh();
    const QDeadlineTimer patience(20'000);
    // The real request takes an unknown time, so the loop ends on the first card or after 20
    // seconds, when the expectation below fails instead of hanging.
    while (store.visible().isEmpty() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(visibleIds(store), QStringList{"a"});
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("apikey"), "klucz");
}

} // namespace
} // namespace wycenix
