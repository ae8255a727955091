/*
 * Runs the onboarding guide and the settings screen against one real store and key store, with the
 * user's dialog answers scripted. A test queues a folder, image or confirm answer in `services`
 * before it calls the model method that opens the dialog, then reads `services.shown` for what the
 * user was told. Both models work on the fixture's shared objects, so what they saved is checked
 * there. The guide keeps its edits to itself until `finish()`, while the settings screen passes an
 * edited entry to the store at once.
 */
#include "BridgeFixture.h"
#include "screens/ApiKeyStore.h"
#include "screens/LogoFile.h"
#include "screens/OnboardingModel.h"
#include "screens/SettingsModel.h"
#include "shell/Router.h"
#include "stores/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace wycenix {
namespace {

// The settings screen and the onboarding on a real store, bridge and core, with scripted dialogs.
class SettingsScreensTest : public BridgeFixture {
protected:
    SettingsScreensTest() : store(*bridge), apiKeys(*bridge) { store.start(); }

    // The fixed clock reads 1734220800000 ms since the epoch, which is 2024-12-15T00:00:00.000Z,
    // the `createdAt` that the finish test expects. The model is built straight in the caller's
    // variable, so it needs no copy or move.
    OnboardingModel onboarding()
    {
        return OnboardingModel(
            {store, services, apiKeys, router, [this] { ++storeLoads; }, Sources::fixed(1734220800000)});
    }
    std::unique_ptr<SettingsModel> settingsScreen()
    {
        return std::make_unique<SettingsModel>(SettingsModel::Dependencies{
            store, services, apiKeys, [this] { ++storeLoads; }, Sources::fixed(1734220800000)});
    }
    QString storedKey() { return apiKeys.read(); }
    // Makes a file of exactly `bytes` bytes: the 8-byte PNG signature, then filler. For 64 that is
    // 8 + 56. Ask for at least 8, since the signature alone takes that much.
    QString logoOfSize(qint64 bytes)
    {
        const QString file = path(QStringLiteral("logo-%1.png").arg(bytes));
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        png.append(QByteArray(bytes - png.size(), 'x'));
        writeFile(file, png);
        return file;
    }

    SettingsStore store;
    ApiKeyStore apiKeys;
    Router router;
    // Counts calls of the callback handed to both models; a failed workspace choice must leave it
    // at 0.
    int storeLoads = 0;
};

TEST_F(SettingsScreensTest, OnboardingWithoutExistingSettingsGoesThroughEveryStep)
{
    OnboardingModel guide = onboarding();
    guide.next();
    EXPECT_EQ(guide.step(), 2);
    // Step 2 holds until a workspace is picked and step 3 until the company has a name; until then
    // `next()` leaves the step number as it was.
    guide.next();
    EXPECT_EQ(guide.step(), 2) << "no workspace yet";
    services.folderAnswers.enqueue(QString::fromStdString(workspace()));
    guide.pickWorkspace();
    EXPECT_FALSE(guide.existingSettings());
    EXPECT_EQ(guide.materials()->count(), 34);
    guide.next();
    EXPECT_EQ(guide.step(), 3);
    guide.next();
    EXPECT_EQ(guide.step(), 3) << "no company name yet";
    guide.setCompanyField(QStringLiteral("name"), QStringLiteral("Precyzja"));
    // From step 3, seven calls reach 10 with no further field filled in. That is the last step,
    // where another call changes nothing.
    for (int step = 4; step <= 10; ++step) {
        guide.next();
        EXPECT_EQ(guide.step(), step);
    }
    guide.next();
    EXPECT_EQ(guide.step(), 10);
    guide.back();
    EXPECT_EQ(guide.step(), 9);
    EXPECT_EQ(guide.steps()[2].toMap().value(QStringLiteral("state")).toString(), QStringLiteral("done"));
}

// A folder cannot be made below a file: the choice fails on both screens and says why.
TEST_F(SettingsScreensTest, AFailedWorkspaceChoiceIsToldWithItsText)
{
    writeFile(path(QStringLiteral("plik")), "x");
    OnboardingModel guide = onboarding();
    services.folderAnswers.enqueue(path(QStringLiteral("plik/obszar")));
    guide.pickWorkspace();
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(
        services.shown[0].text.startsWith(QStringLiteral("Nie udało się wybrać folderu roboczego: ")));
    EXPECT_TRUE(services.shown[0].text.contains(QStringLiteral("(os error")))
        << services.shown[0].text.toStdString();

    services.folderAnswers.enqueue(path(QStringLiteral("plik/obszar")));
    settingsScreen()->chooseWorkspace();
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown[1].text, services.shown[0].text);
    EXPECT_EQ(storeLoads, 0);
}

TEST_F(SettingsScreensTest, OnboardingTakesOverExistingSettingsAndSkipsTheirSteps)
{
    // Written before the folder is picked, since the pick is what finds it. The one material
    // listed replaces the 34 default ones rather than adding to them.
    writeFile(
        workspaceFile(QStringLiteral("settings.json")),
        R"({"company": {"name": "  Precyzja CNC "}, "theme": "light", "materials": [{"id": "m1", "name": "Stal C45"}]})");
    OnboardingModel guide = onboarding();
    guide.next();
    services.folderAnswers.enqueue(QString::fromStdString(workspace()));
    guide.pickWorkspace();
    ASSERT_TRUE(guide.existingSettings());
    EXPECT_EQ(guide.theme(), QStringLiteral("light"));
    EXPECT_EQ(guide.materials()->count(), 1);
    // Steps 3 to 7 fall away, so `next()` goes from 2 to 8 and `back()` from 8 to 2.
    guide.next();
    EXPECT_EQ(guide.step(), 8);
    for (int step = 3; step <= 7; ++step)
        EXPECT_EQ(guide.steps()[step - 1].toMap().value(QStringLiteral("state")).toString(),
                  QStringLiteral("skipped"));
    guide.back();
    EXPECT_EQ(guide.step(), 2);
}

TEST_F(SettingsScreensTest, FinishStoresEverythingInOnePatch)
{
    OnboardingModel guide = onboarding();
    services.folderAnswers.enqueue(QString::fromStdString(workspace()));
    guide.pickWorkspace();
    guide.setCompanyField(QStringLiteral("name"), QStringLiteral("  Precyzja  "));
    guide.setCompanyField(QStringLiteral("city"), QStringLiteral(" Kraków"));
    guide.setTheme(QStringLiteral("light"));
    guide.setUserName(QStringLiteral("  Jan Kowalski "));
    guide.setApiKey(QStringLiteral("  sk-or-v1-abc  "));
    // Two clients are added and only one is filled in; the untouched one is left out of the saved
    // list, which ends with one entry.
    guide.addEntry(QStringLiteral("clients"));
    guide.addEntry(QStringLiteral("clients"));
    const QString acme = guide.clients()->rows()[0].value(QStringLiteral("id")).toString();
    guide.setEntryField(QStringLiteral("clients"), acme, QStringLiteral("company"),
                        QStringLiteral("  ACME  "));
    EXPECT_EQ(store.settings().theme, "dark") << "the theme waits for the end";

    guide.finish();

    // The padded texts come out trimmed, and the new user becomes the active one. The client also
    // gets values nobody typed: country, payment terms and a creation time from the fixed clock.
    const AppSettings& saved = store.settings();
    EXPECT_TRUE(saved.onboardingDone);
    EXPECT_EQ(saved.company.name, "Precyzja");
    EXPECT_EQ(saved.company.city, "Kraków");
    EXPECT_EQ(saved.theme, "light");
    ASSERT_EQ(saved.users.size(), 1u);
    EXPECT_EQ(saved.users[0].name, "Jan Kowalski");
    EXPECT_EQ(saved.activeUserId, saved.users[0].id);
    ASSERT_EQ(saved.clients.size(), 1u);
    EXPECT_EQ(saved.clients[0].company, "ACME");
    EXPECT_EQ(saved.clients[0].country, "Polska");
    EXPECT_EQ(saved.clients[0].defaultPaymentConditions, "Przelew 14 dni");
    EXPECT_EQ(saved.clients[0].createdAt, "2024-12-15T00:00:00.000Z");
    EXPECT_EQ(storedKey(), QStringLiteral("sk-or-v1-abc"));
    EXPECT_EQ(storeLoads, 1);
    EXPECT_EQ(router.path(), QStringLiteral("/dashboard"));
    EXPECT_FALSE(guide.busy());
}

TEST_F(SettingsScreensTest, FinishWithoutANameKeepsTheActiveUser)
{
    // A name of blanks counts as no name: no second user is made and u1 stays active.
    store.patch(Json{{"users", Json::array({Json{{"id", "u1"}, {"name", "Ala"}}})}, {"activeUserId", "u1"}});
    OnboardingModel guide = onboarding();
    guide.setUserName(QStringLiteral("   "));
    guide.finish();
    EXPECT_EQ(store.settings().users.size(), 1u);
    EXPECT_EQ(store.settings().activeUserId, "u1");
    EXPECT_EQ(storedKey(), QString());
}

TEST_F(SettingsScreensTest, LogoLimitIsOnePointFiveMillionBytes)
{
    // The limit is inclusive and in decimal megabytes: 1,500,000 bytes pass and one more is
    // refused, although 1.5 MiB would be 1,572,864.
    EXPECT_TRUE(readLogo(logoOfSize(1'500'000)).dataUrl.has_value());
    const LogoRead refused = readLogo(logoOfSize(1'500'001));
    EXPECT_FALSE(refused.dataUrl.has_value());
    EXPECT_EQ(refused.refusal, QStringLiteral("Logo jest za duże (maks. 1,5 MB). Wybierz mniejszy plik."));

    OnboardingModel guide = onboarding();
    services.imageAnswers.enqueue(logoOfSize(1'500'001));
    guide.uploadLogo();
    EXPECT_EQ(guide.logoDataUrl(), QString());
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0].title, QStringLiteral("Plik za duży"));
    services.imageAnswers.enqueue(logoOfSize(64));
    guide.uploadLogo();
    // The nine characters after the comma carry 54 bits, all from the 8-byte signature, so this
    // shows that the file's own bytes are encoded.
    EXPECT_TRUE(guide.logoDataUrl().startsWith(QStringLiteral("data:image/png;base64,iVBORw0KG")));
}

TEST_F(SettingsScreensTest, TheKeyIsSavedAfterTypingPausesEvenWhenTheScreenIsGone)
{
    auto screen = settingsScreen();
    screen->setApiKey(QStringLiteral("sk-or"));
    screen->setApiKey(QStringLiteral("  sk-or-v1-klucz "));
    // With the screen destroyed, the key store has to carry on the save. The test runs no event
    // loop until `qWaitFor`, so a timer cannot fire before the next check.
    screen.reset();
    EXPECT_EQ(storedKey(), QString()) << "nothing before the pause";
    EXPECT_TRUE(QTest::qWaitFor([this] { return apiKeys.message() == QStringLiteral("Zapisano."); }));
    EXPECT_EQ(storedKey(), QStringLiteral("sk-or-v1-klucz"));

    // A text of blanks clears the stored key instead of saving the blanks.
    settingsScreen()->setApiKey(QStringLiteral("   "));
    EXPECT_TRUE(QTest::qWaitFor([this] { return storedKey().isEmpty(); }));
}

// The key store says what went wrong: a save that failed, a per-user secret that cannot be used.
TEST_F(SettingsScreensTest, KeyFailuresAreShownWithTheirText)
{
    QDir().mkpath(path(QStringLiteral("uzytkownik/openrouter.json"))); // a folder in the file's place
    auto screen = settingsScreen();
    screen->setApiKey(QStringLiteral("sk-or-v1-klucz"));
    // `flush()` runs the waiting save now, so the failure shows without sitting out the pause.
    // Error 21 is Linux's code for a directory where a file was expected.
    EXPECT_FALSE(apiKeys.flush());
    EXPECT_EQ(apiKeys.message(), QStringLiteral("Nie zapisano klucza API: Is a directory (os error 21)"));

    QDir(path(QStringLiteral("uzytkownik/openrouter.json"))).removeRecursively();
    ASSERT_TRUE(apiKeys.store(QStringLiteral("sk-or-v1-klucz")));
    const QString secret = path(QStringLiteral("uzytkownik/key-protection.secret"));
    // Read permission for the group, mode 0640, is enough for the secret to be refused. The key
    // then reads as empty, and the message names the file at fault.
    QFile(secret).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    screen = settingsScreen();
    EXPECT_EQ(screen->apiKey(), QString());
    EXPECT_EQ(apiKeys.message(), QStringLiteral("Nie udało się odczytać sekretu klucza API ") + secret +
                                     QStringLiteral(": inni użytkownicy mogą odczytać plik"));
}

TEST_F(SettingsScreensTest, RemovingAsksFirstAndTheActiveUserLeavesNobodyActive)
{
    auto screen = settingsScreen();
    screen->addEntry(QStringLiteral("users"));
    const QString id = screen->users()->rows()[0].value(QStringLiteral("id")).toString();
    screen->setActiveUser(id);
    EXPECT_EQ(screen->activeUserName(), QStringLiteral("Nowy użytkownik"));

    // With no confirm answer queued the question counts as declined, so the entry stays.
    screen->removeEntry(QStringLiteral("users"), id);
    EXPECT_EQ(screen->users()->count(), 1) << "answered no";
    services.confirmAnswers.enqueue(true);
    screen->removeEntry(QStringLiteral("users"), id);
    EXPECT_EQ(screen->users()->count(), 0);
    // Deleting the active user clears the reference too; otherwise `activeUserId` would name a
    // user who is gone.
    EXPECT_FALSE(store.settings().activeUserId.has_value());
    EXPECT_EQ(services.shown.last().text, QStringLiteral("Usunąć użytkownika „Nowy użytkownik”?"));
    EXPECT_EQ(services.shown.last().title, QStringLiteral("Usuń użytkownika"));

    const QString steel = screen->materials()->rows()[0].value(QStringLiteral("id")).toString();
    const QString name = screen->materials()->rows()[0].value(QStringLiteral("name")).toString();
    screen->removeEntry(QStringLiteral("materials"), steel);
    EXPECT_EQ(services.shown.last().text,
              QStringLiteral("Usunąć materiał „") + name + QStringLiteral("” z cennika?"));
}

TEST_F(SettingsScreensTest, EditingACellPatchesThatEntryAndAnEmptyNumberIsZero)
{
    auto screen = settingsScreen();
    screen->addEntry(QStringLiteral("materials"));
    // A new entry goes to the end, so `rows().last()` here and `materials.back()` below are the
    // same material, the 35th after 34 defaults.
    const QVariantMap added = screen->materials()->rows().last();
    EXPECT_EQ(added.value(QStringLiteral("name")).toString(), QStringLiteral("Nowy materiał"));
    EXPECT_EQ(added.value(QStringLiteral("pricePerKg")).toDouble(), 20);
    const QString id = added.value(QStringLiteral("id")).toString();
    // Values arrive as typed text: an empty one turns the price from 20 into 0, and a decimal
    // comma is understood, so 2,7 becomes 2.7.
    screen->setEntryField(QStringLiteral("materials"), id, QStringLiteral("pricePerKg"), QString());
    screen->setEntryField(QStringLiteral("materials"), id, QStringLiteral("density"), QStringLiteral("2,7"));
    EXPECT_EQ(store.settings().materials.back().pricePerKg, 0);
    EXPECT_EQ(store.settings().materials.back().density, 2.7);
    EXPECT_EQ(store.settings().materials.size(), 35u);
}

} // namespace
} // namespace wycenix
