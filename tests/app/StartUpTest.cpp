/*
 * Starts the application context on real folders, and the built program as a process of its own,
 * to check what a workstation meets at start, on a change of workspace and at quitting. The
 * fixture keeps one per-user folder for a whole test, so a later start finds what an earlier one
 * left there. Stores are read in the background; tests therefore run the event loop until loading
 * ends before they look at offers or orders. The program runs are judged from outside, by their
 * exit, the picture they save and the files they leave.
 */
#include "../core/TestHttpServer.h"
#include "AppContext.h"
#include "platform/ScriptedPlatformServices.h"
#include "wycenix/core/Limits.h"
#include "wycenix/domain/DocumentText.h"
#include "wycenix/domain/ProductionOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace wycenix {
namespace {

// The application context on a real core, started the way the program starts it.
class StartUpTest : public ::testing::Test {
protected:
    // Builds a context, starts it and returns once it reports being started. EXPECT is used
    // because ASSERT cannot leave a function that returns a value; callers that depend on the
    // start assert it again. An empty `workspace` leaves the choice to what the per-user folder
    // remembers.
    std::unique_ptr<AppContext> start(const QString& workspace)
    {
        CoreContext core;
        core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
        // The platform services stay with the fixture, which outlives the contexts made in a
        // test's body.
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
        // With neither store loading this returns at once, so it belongs after the step that
        // begins the reading. Both stores are awaited since either may finish first.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !context.offers().loading() && !context.production().loading(); }));
    }

    // A workspace folder holding one offer whose document carries `title`.
    QString workspaceWithOffer(const QString& name, const QString& title)
    {
        // The name serves as the folder and as part of the offer's id, so "dane" gives "o-dane"
        // and two workspaces hold different offers. Name and title go into the JSON unescaped and
        // must hold no quotes or backslashes.
        const QString workspace = m_root.filePath(name);
        const QString folder = workspace + QStringLiteral("/OF-2025-001");
        EXPECT_TRUE(QDir().mkpath(folder));
        // The file is closed when this function returns, so the whole document is on disk before a
        // context reads it.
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
        // The flag has to reach the disk, because the next start reads the settings afresh; flush
        // reports whether that worked.
        context.settings().patch(Json{{"onboardingDone", true}});
        ASSERT_TRUE(context.settings().flush());
    }

    // Holds the workspaces and the per-user folder alike, and is deleted with the fixture.
    QTemporaryDir m_root;
    ScriptedPlatformServices m_platform;
};

TEST_F(StartUpTest, FirstStartLoadsNothingAndLaterStartsLoadOffersAndOrders)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("dane"), QStringLiteral("Wałek"));
    {
        // The block ends the first context before the next one starts, so two never work on the
        // same folders at once. No settings file exists yet, which is what sends this start into
        // onboarding although an offer is already there.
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
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(next->offers().summaries().size(), 1u);
    EXPECT_EQ(next->offers().summaries().front().title, "Wałek");
    EXPECT_TRUE(next->notice().isEmpty());
}

TEST_F(StartUpTest, DamagedSettingsDoNotSendTheWorkstationIntoOnboarding)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("warsztat"), QStringLiteral("Wałek"));
    // The comma before the closing brace makes this invalid JSON, so the onboarding flag inside it
    // cannot simply be read.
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
    ASSERT_EQ(context->offers().summaries().size(), 1u);
    EXPECT_EQ(context->offers().summaries().front().title, "Wałek");
    // The notice has to name the file itself, so that the user can find it.
    EXPECT_TRUE(context->notice().contains(workspace + QStringLiteral("/settings.json")))
        << context->notice().toStdString();
    // The damaged file must keep its bytes, since it may be all that is left of the settings, and
    // no copy or temporary file may appear beside it. The listing covers files only and so leaves
    // out the offer's folder.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), damaged);
    EXPECT_EQ(QDir(workspace).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
}

// A share not connected at start is not a new shop: no onboarding, no empty workspace made in its
// place, the notice says why and offers a retry, which reads everything once the share is back.
TEST_F(StartUpTest, AShareNotConnectedIsToldWithARetryAndNeverOnboarded)
{
    // Remembered, not given for this run (which makes the folder as a choice does).
    const QString workspace = m_root.filePath(QStringLiteral("udział/dane"));
    // The per-user folder is made by hand because no context has run yet; workspace.txt in it
    // holds the remembered path as UTF-8.
    ASSERT_TRUE(QDir().mkpath(m_root.filePath(QStringLiteral("uzytkownik"))));
    QFile pointer(m_root.filePath(QStringLiteral("uzytkownik/workspace.txt")));
    ASSERT_TRUE(pointer.open(QIODevice::WriteOnly));
    pointer.write(workspace.toUtf8());
    pointer.close();
    const auto context = start({});
    ASSERT_TRUE(context->started());
    EXPECT_NE(context->router()->path(), QStringLiteral("/onboarding"));
    EXPECT_TRUE(context->retryOffered());
    EXPECT_TRUE(context->notice().contains(
        QStringLiteral("Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym.")))
        << context->notice().toStdString();
    // The parent is checked, not the workspace alone: a folder made there would pass for the share
    // and hide that it is missing.
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("udział"))));

    // Creating the folders with an offer and settings stands for the share coming back.
    workspaceWithOffer(QStringLiteral("udział/dane"), QStringLiteral("Wałek"));
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"onboardingDone": true})");
    settings.close();
    context->retry();
    // The offer's arrival is awaited first, as it proves that the retry read the folder; the
    // orders may still be loading then, and the notice is judged only after both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return context->offers().summaries().size() == 1; }));
    waitForStores(*context);
    EXPECT_EQ(context->offers().summaries().front().title, "Wałek");
    EXPECT_TRUE(context->notice().isEmpty()) << context->notice().toStdString();
    EXPECT_FALSE(context->retryOffered());
}

TEST_F(StartUpTest, ChoosingAnotherWorkspaceShowsOnlyItsOffersAndACancelKeepsThem)
{
    const QString first = workspaceWithOffer(QStringLiteral("pierwszy"), QStringLiteral("Tuleja"));
    const QString second = workspaceWithOffer(QStringLiteral("drugi"), QStringLiteral("Kołnierz"));
    // Onboarding is finished in each workspace, as the flag is kept with the workspace. Each
    // context is temporary and gone before the next one starts.
    for (const QString& workspace : {first, second})
        finishOnboarding(*start(workspace));

    const auto context = start(first);
    ASSERT_EQ(context->offers().summaries().size(), 1u);

    // An empty answer stands for a cancelled folder dialog. Answers are queued before the call
    // that asks for them.
    m_platform.folderAnswers.enqueue(std::nullopt);
    context->chooseWorkspace();
    ASSERT_EQ(context->offers().summaries().size(), 1u);
    EXPECT_EQ(context->offers().summaries().front().title, "Tuleja");

    m_platform.folderAnswers.enqueue(second);
    context->chooseWorkspace();
    waitForStores(*context);
    // One offer and not two: the new workspace's offers replace the old ones instead of joining
    // them.
    ASSERT_EQ(context->offers().summaries().size(), 1u);
    EXPECT_EQ(context->offers().summaries().front().title, "Kołnierz");
}

TEST_F(StartUpTest, AReadAnsweredForAWorkspaceLeftMeanwhileIsNeverShown)
{
    const QString first = workspaceWithOffer(QStringLiteral("pierwszy"), QStringLiteral("Tuleja"));
    const QString second = workspaceWithOffer(QStringLiteral("drugi"), QStringLiteral("Kołnierz"));
    for (const QString& workspace : {first, second})
        finishOnboarding(*start(workspace));

    // Built by hand because start() returns only after the first read was answered, and this test
    // has to act before that.
    CoreContext core;
    core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
    AppContext context(std::move(core), m_platform, AppContext::Options{first, {}, false});
    QStringList titlesShown;
    // Connected before the start so that no change is missed. It records the titles at each
    // signal, which catches an offer that was shown only briefly; a signal with an empty list adds
    // nothing.
    QObject::connect(&context.offers(), &OfferStore::offersChanged, [&] {
        for (const OfferSummary& offer : context.offers().summaries())
            titlesShown << QString::fromStdString(offer.title);
    });
    context.start();
    // No event loop has run since the start, so the first workspace's answer cannot have been
    // taken in yet. Without this check the test could pass with no read left to discard.
    ASSERT_TRUE(context.offers().loading());
    // Another workspace is chosen before the first one's offers have been answered.
    m_platform.folderAnswers.enqueue(second);
    context.chooseWorkspace();
    waitForStores(context);
    ASSERT_TRUE(context.started());
    ASSERT_EQ(context.offers().summaries().size(), 1u);
    EXPECT_EQ(context.offers().summaries().front().title, "Kołnierz");
    // Looking at the final list alone would miss the first workspace's offer appearing and then
    // being replaced; the record must hold only the second one's title.
    EXPECT_EQ(titlesShown, QStringList{QStringLiteral("Kołnierz")});
}

TEST_F(StartUpTest, TheDashboardFollowsTheOffersAndTheClientsNames)
{
    const QString workspace = workspaceWithOffer(QStringLiteral("dane"), QStringLiteral("Wałek"));
    finishOnboarding(*start(workspace));
    const auto context = start(workspace);
    // Made without a parent, so the test owns it; declared after the context, it is destroyed
    // before it.
    const std::unique_ptr<DashboardModel> dashboard(context->createDashboardModel(nullptr));
    ASSERT_EQ(dashboard->recent()->count(), 1);

    Client client;
    client.id = "K1";
    client.company = "Precyzja";
    context->offers().saveClient(client);
    // The dashboard is read right after the call, without waiting, so it must follow the store at
    // once. The new offer comes first among the recent ones and the first tile counts both.
    ASSERT_TRUE(context->offers().createOffer({.title = "Kołnierz", .clientId = "K1"}));
    ASSERT_EQ(dashboard->recent()->count(), 2);
    EXPECT_EQ(dashboard->recent()->rows().front().value("title"), QStringLiteral("Kołnierz"));
    EXPECT_EQ(dashboard->tiles().front().toMap().value("sub"), QStringLiteral("2 ofert"));

    // Saving under the same id changes the client. The offer refers to the client by id, so its
    // row must show the new name though the offer itself was not touched.
    client.company = "Precyzja Sp. z o.o.";
    context->offers().saveClient(client);
    EXPECT_EQ(dashboard->recent()->rows().front().value("client"), QStringLiteral("Precyzja Sp. z o.o."));
}

} // namespace
} // namespace wycenix

namespace wycenix {
namespace {

using namespace std::chrono_literals;

// A workspace holding a usable offer beside offers whose documents were planted to exhaust a
// workstation: nested 100,000 deep, a pipe, a link to /dev/zero, 40 MB of valid JSON.
QString pathologicalWorkspace(const QString& root)
{
    const QString workspace = root + QStringLiteral("/warsztat");
    // Makes the parent folders as needed, and closes the file when it returns.
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write(workspace + QStringLiteral("/settings.json"), R"({"onboardingDone": true})");
    write(workspace + QStringLiteral("/OF-2025-0001/oferta.json"), R"({"id": "A", "title": "Wałek"})");
    // The brackets balance, so this is well-formed JSON; a parser that calls itself for each level
    // would run out of stack.
    write(workspace + QStringLiteral("/OF-2025-0002/oferta.json"),
          "{\"a\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    QDir().mkpath(workspace + QStringLiteral("/OF-2025-0003"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    EXPECT_EQ(
        ::mkfifo((workspace + QStringLiteral("/OF-2025-0003/oferta.json")).toLocal8Bit().constData(), 0666),
        0);
    QDir().mkpath(workspace + QStringLiteral("/OF-2025-0004"));
    // Reading /dev/zero never reaches an end, so a reader that waits for one would fill the
    // memory.
    EXPECT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), workspace + QStringLiteral("/OF-2025-0004/oferta.json")));
    // 40 << 20 is 41,943,040 bytes in one string: valid, but large.
    write(workspace + QStringLiteral("/OF-2025-0005/oferta.json"),
          "{\"notes\": \"" + QByteArray(40 << 20, 'x') + "\"}");
    return workspace;
}

// The program run headless with `arguments` until it ends by itself, its per-user data in `root`
// and the announcement service silent.
void runProgram(const QString& root, const QStringList& arguments)
{
    // Lives until this function returns, so it is there for as long as the program runs.
    test::TestHttpServer silent(test::TestHttpServer::Endless::Silence);
    QProcess program;
    // The surrounding environment is kept and three values are set over it: drawing without a
    // display, user data inside the test's folder, and the local server in place of the
    // announcement service.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("WYCENIX_USER_DATA_DIR"), root + QStringLiteral("/uzytkownik"));
    environment.insert(QStringLiteral("WYCENIX_CONFIG_SERVICE_URL"), QString::fromStdString(silent.url()));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WYCENIX_APP_PATH), arguments);
    // The wait is limited to 60 seconds, so a program that hangs fails the test instead of
    // blocking it. A program that could not be started fails here too.
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    // A crash is told apart first, because the exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST(ProgramRun, StartsAndQuitsOnAWorkspaceOfPathologicalDocuments)
{
    QTemporaryDir root;
    const QString workspace = pathologicalWorkspace(root.path());
    // The program has to end by itself with code 0, which it cannot do if one of the planted
    // documents holds up the start or the quitting.
    runProgram(root.path(), {QStringLiteral("--workspace"), workspace, QStringLiteral("--quit-after-start")});
}

// How many pixels two pictures of one size differ in.
qsizetype differingPixels(const QImage& one, const QImage& other)
{
    // A difference in size is reported here, and the loops then keep to the area both pictures
    // share, so no pixel outside either is read.
    EXPECT_EQ(one.size(), other.size());
    // Both are brought to one format without transparency, so only visible colour is compared.
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    qsizetype differing = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

// `--keys` types into the scanner as a hand-held scanner does, each text and Enter in turn: the
// picture shows what the last code found, and scanning changes nothing in the workspace.
TEST(ProgramRun, TypedKeysReachTheScannerOneCodeAfterAnother)
{
    QTemporaryDir root;
    const QString workspace = root.path() + QStringLiteral("/warsztat");
    ASSERT_TRUE(QDir().mkpath(workspace + QStringLiteral("/_production/ZP-2026-0001")));
    QFile settings(workspace + QStringLiteral("/settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"onboardingDone": true})");
    settings.close();
    ProductionItem line;
    line.id = "L1";
    line.title = "Wałek";
    line.quantity = 12;
    line.status = kProductionInProgress;
    ProductionOrder order;
    order.id = "Z1";
    // Number and folder are both set to the name of the directory made above, where the document
    // is written.
    order.number = order.folder = "ZP-2026-0001";
    order.components = {line};
    const QString document = workspace + QStringLiteral("/_production/ZP-2026-0001/zlecenie.json");
    QFile orderFile(document);
    ASSERT_TRUE(orderFile.open(QIODevice::WriteOnly));
    orderFile.write(QByteArray::fromStdString(toDocumentText(order.toJson())));
    orderFile.close();

    // Runs the program once for a list of codes and returns the picture it saved. Two codes become
    // "--keys WXPROD:Z1 --keys WXPROD:Z1:L1", in scanning order, and the picture's path comes
    // last. The runs share one root, so each needs its own name.
    const auto scanned = [&](const QString& name, const QStringList& codes) {
        QStringList arguments{QStringLiteral("--workspace"),  workspace,
                              QStringLiteral("--size"),       QStringLiteral("1024x680"),
                              QStringLiteral("--screenshot"), QStringLiteral("/production-scan")};
        for (const QString& code : codes)
            arguments << QStringLiteral("--keys") << code;
        const QString picture = root.path() + u'/' + name + QStringLiteral(".png");
        runProgram(root.path(), arguments << picture);
        return QImage(picture);
    };
    const QImage hint = scanned(QStringLiteral("podpowiedz"), {});
    const QImage card = scanned(QStringLiteral("karta"), {QStringLiteral("WXPROD:Z1:L1")});
    // This code names the order but no line in it, so it finds no card.
    const QImage unknown = scanned(QStringLiteral("nieznany"), {QStringLiteral("WXPROD:Z1")});
    const QImage cardAfterUnknown = scanned(QStringLiteral("nieznany-potem-karta"),
                                            {QStringLiteral("WXPROD:Z1"), QStringLiteral("WXPROD:Z1:L1")});
    // A picture that was not written loads as a null image, and two of those would differ in no
    // pixel.
    for (const QImage* picture : {&hint, &card, &unknown, &cardAfterUnknown})
        ASSERT_FALSE(picture->isNull());

    // Pictures of one screen differ at most by the field's blinking cursor; a card or a message in
    // place of the hint changes a large part of the window.
    constexpr qsizetype kCursorPixels = 100;
    // The gap between the two limits keeps a cursor from passing for another screen. A window of
    // 1024 by 680 has 696,320 pixels, so even this limit is a small part of it.
    constexpr qsizetype kAnotherScreen = 1000;
    EXPECT_GT(differingPixels(hint, card), kAnotherScreen);
    EXPECT_GT(differingPixels(hint, unknown), kAnotherScreen);
    EXPECT_GT(differingPixels(unknown, card), kAnotherScreen);
    // The card must look as if it had been scanned alone. If the unknown code stayed in the field,
    // the next would be typed behind it and not be found.
    EXPECT_LE(differingPixels(card, cardAfterUnknown), kCursorPixels);

    // The file is compared with the text first written, byte for byte, after all four runs.
    ASSERT_TRUE(orderFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(orderFile.readAll().toStdString(), toDocumentText(order.toJson())) << "a scan only finds";
}

// Closing the application does not wait for an announcement request that never ends: it is
// ended long before any of its own limits would end it.
TEST(ProgramRun, QuittingEndsARequestInFlight)
{
    QTemporaryDir root;
    test::TestHttpServer silent(test::TestHttpServer::Endless::Silence);
    CoreContext core;
    core.userDataDir = (root.path() + QStringLiteral("/uzytkownik")).toStdString();
    // The context lives in this process, so the address goes in directly and not through the
    // environment as for a program run.
    core.installation.configServiceUrl = silent.url();
    ScriptedPlatformServices platform;
    auto context = std::make_unique<AppContext>(std::move(core), platform, AppContext::Options{});
    context->announcements()->refresh();
    // Waits until the server has received the request; otherwise the context could be closed with
    // nothing in flight and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requests().empty(); }, 10000));

    const auto closing = std::chrono::steady_clock::now();
    // Destroying the context is the closing that is timed. Staying below the request's timeout
    // shows that the request was broken off and did not just run out, and the steady clock is not
    // moved by changes of the system time.
    context.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, limits::kRequestTimeout);
}

} // namespace
} // namespace wycenix
