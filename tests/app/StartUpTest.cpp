#include "AppContext.h"
#include "platform/ScriptedPlatformServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

// The application context on a real core, started the way the program starts it.
class StartUpTest : public ::testing::Test {
protected:
    std::unique_ptr<AppContext> start(const QString& workspace)
    {
        CoreContext core;
        core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
        auto context = std::make_unique<AppContext>(std::move(core), m_platform,
                                                    AppContext::Options{workspace, {}, false});
        context->start();
        // The stores read on workers; the window would show meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return context->started(); }));
        return context;
    }

    // A workspace chosen anew is read in the background.
    static void waitForStores(AppContext& context)
    {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !context.offers().loading() && !context.production().loading(); }));
    }

    // A workspace folder holding one offer whose document carries `title`.
    QString workspaceWithOffer(const QString& name, const QString& title)
    {
        const QString workspace = m_root.filePath(name);
        const QString folder = workspace + QStringLiteral("/OF-2025-001");
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile document(folder + QStringLiteral("/oferta.json"));
        EXPECT_TRUE(document.open(QIODevice::WriteOnly));
        document.write(QStringLiteral(R"({"id":"o-%1","number":"OF/2025/001","title":"%2",)"
                                      R"("createdAt":"2025-01-01T12:00:00.000Z","status":"draft"})")
                           .arg(name, title)
                           .toUtf8());
        return workspace;
    }

    static void finishOnboarding(AppContext& context)
    {
        context.settings().patch(Json{{"onboardingDone", true}});
        ASSERT_TRUE(context.settings().flush());
    }

    QTemporaryDir m_root;
    ScriptedPlatformServices m_platform;
};

TEST_F(StartUpTest, FirstStartLoadsNothingAndLaterStartsLoadOffersAndOrders)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("dane"), QStringLiteral("Wałek"));
    {
        const auto first = start(workspace);
        ASSERT_TRUE(first->started());
        EXPECT_EQ(first->router()->path(), QStringLiteral("/onboarding"));
        EXPECT_FALSE(first->offers().loaded());
        EXPECT_FALSE(first->production().loaded());
        finishOnboarding(*first);
    }
    const auto next = start(workspace);
    ASSERT_TRUE(next->started());
    ASSERT_TRUE(next->offers().loaded());
    EXPECT_TRUE(next->production().loaded());
    ASSERT_EQ(next->offers().offers().size(), 1u);
    EXPECT_EQ(next->offers().offers().front().title, "Wałek");
    EXPECT_TRUE(next->notice().isEmpty());
}

TEST_F(StartUpTest, DamagedSettingsDoNotSendTheWorkstationIntoOnboarding)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("warsztat"), QStringLiteral("Wałek"));
    const QByteArray damaged = R"({"onboardingDone": true, "clients": [],})";
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(damaged);
    settings.close();

    const auto context = start(workspace);
    ASSERT_TRUE(context->started());
    EXPECT_NE(context->router()->path(), QStringLiteral("/onboarding"));
    ASSERT_TRUE(context->offers().loaded());
    EXPECT_TRUE(context->production().loaded());
    ASSERT_EQ(context->offers().offers().size(), 1u);
    EXPECT_EQ(context->offers().offers().front().title, "Wałek");
    EXPECT_TRUE(context->notice().contains(workspace + QStringLiteral("/settings.json")))
        << context->notice().toStdString();
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), damaged);
    EXPECT_EQ(QDir(workspace).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
}

TEST_F(StartUpTest, ChoosingAnotherWorkspaceShowsOnlyItsOffersAndACancelKeepsThem)
{
    const QString first = workspaceWithOffer(QStringLiteral("pierwszy"), QStringLiteral("Tuleja"));
    const QString second = workspaceWithOffer(QStringLiteral("drugi"), QStringLiteral("Kołnierz"));
    for (const QString& workspace : {first, second})
        finishOnboarding(*start(workspace));

    const auto context = start(first);
    ASSERT_EQ(context->offers().offers().size(), 1u);

    m_platform.folderAnswers.enqueue(std::nullopt);
    context->chooseWorkspace();
    ASSERT_EQ(context->offers().offers().size(), 1u);
    EXPECT_EQ(context->offers().offers().front().title, "Tuleja");

    m_platform.folderAnswers.enqueue(second);
    context->chooseWorkspace();
    waitForStores(*context);
    ASSERT_EQ(context->offers().offers().size(), 1u);
    EXPECT_EQ(context->offers().offers().front().title, "Kołnierz");
}

TEST_F(StartUpTest, AReadAnsweredForAWorkspaceLeftMeanwhileIsNeverShown)
{
    const QString first = workspaceWithOffer(QStringLiteral("pierwszy"), QStringLiteral("Tuleja"));
    const QString second = workspaceWithOffer(QStringLiteral("drugi"), QStringLiteral("Kołnierz"));
    for (const QString& workspace : {first, second})
        finishOnboarding(*start(workspace));

    CoreContext core;
    core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
    AppContext context(std::move(core), m_platform, AppContext::Options{first, {}, false});
    QStringList titlesShown;
    QObject::connect(&context.offers(), &OfferStore::offersChanged, [&] {
        for (const Offer& offer : context.offers().offers())
            titlesShown << QString::fromStdString(offer.title);
    });
    context.start();
    ASSERT_TRUE(context.offers().loading());
    // Another workspace is chosen before the first one's offers have been answered.
    m_platform.folderAnswers.enqueue(second);
    context.chooseWorkspace();
    waitForStores(context);
    ASSERT_TRUE(context.started());
    ASSERT_EQ(context.offers().offers().size(), 1u);
    EXPECT_EQ(context.offers().offers().front().title, "Kołnierz");
    EXPECT_EQ(titlesShown, QStringList{QStringLiteral("Kołnierz")});
}

TEST_F(StartUpTest, TheDashboardFollowsTheOffersAndTheClientsNames)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("dane"), QStringLiteral("Wałek"));
    finishOnboarding(*start(workspace));
    const auto context = start(workspace);
    const std::unique_ptr<DashboardModel> dashboard(context->createDashboardModel(nullptr));
    ASSERT_EQ(dashboard->recent()->count(), 1);

    Client client;
    client.id = "K1";
    client.company = "Precyzja";
    context->offers().saveClient(client);
    ASSERT_TRUE(context->offers().createOffer({.title = "Kołnierz", .clientId = "K1"}));
    ASSERT_EQ(dashboard->recent()->count(), 2);
    EXPECT_EQ(dashboard->recent()->rows().front().value("title"), QStringLiteral("Kołnierz"));
    EXPECT_EQ(dashboard->tiles().front().toMap().value("sub"), QStringLiteral("2 ofert"));

    client.company = "Precyzja Sp. z o.o.";
    context->offers().saveClient(client);
    EXPECT_EQ(dashboard->recent()->rows().front().value("client"), QStringLiteral("Precyzja Sp. z o.o."));
}

} // namespace
} // namespace wycenix
