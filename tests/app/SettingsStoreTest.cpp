/*
 * Checks how the settings store reads settings.json over the defaults, keeps changes in memory and
 * writes them back after a delay or on `flush()`, and what it does when the file or folder cannot
 * be used. Most tests prepare the workspace, begin a store with `startedOn`, change something,
 * then flush or wait and compare the disk with the record. The file has to be planted before the
 * start, since that is when it is read, unless only a later step is meant to meet it. A damaged
 * file, a missing folder and a failed write are told apart by separate flags and follow different
 * rules for writing.
 */
#include "stores/SettingsStore.h"

#include "BridgeFixture.h"
#include "wycenix/domain/DefaultCatalogs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace wycenix;

namespace {

class SettingsStoreTest : public BridgeFixture {
protected:
    // A store started on the workspace remembered for this user.
    std::unique_ptr<SettingsStore> startedOn(const std::string& remembered)
    {
        // The store finds its workspace through this pointer, so it must be set before `start()`.
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(bridge->setWorkspacePath(remembered));
        auto store = std::make_unique<SettingsStore>(*bridge);
        store->start();
        return store;
    }

    Json storedSettings() const
    {
        return Json::parse(readFile(workspaceFile("settings.json")).toStdString());
    }

    // Plain files only, sorted by name, which is QDir's default. So settings.json comes before its
    // damaged copy, and the tests can take index 1 as the copy.
    QStringList workspaceEntries() const
    {
        return QDir(QString::fromStdString(workspace())).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(SettingsStoreTest, WorkspaceWithoutSettingsLoadsTheFullDefaultCatalogs)
{
    // Makes the folder without a settings file. Were the folder missing as well, the store would
    // report the settings as unread instead of simply using the defaults.
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    ASSERT_TRUE(store->ready());
    AppSettings expected = defaultSettings();
    expected.workspacePath = workspace();
    EXPECT_EQ(store->settings(), expected);
    EXPECT_EQ(store->settings().materials.size(), 34u);
    EXPECT_EQ(store->workspace(), QString::fromStdString(workspace()));
    EXPECT_EQ(store->theme(), QStringLiteral("dark"));
    EXPECT_TRUE(store->notice().isEmpty());
    EXPECT_TRUE(workspaceEntries().isEmpty()); // nothing is written before a change
}

TEST_F(SettingsStoreTest, WithoutRememberedWorkspaceStartsReadyWithDefaultsAndWritesNothing)
{
    SettingsStore store(*bridge);
    bool toldReady = false;
    store.whenReady(&store, [&] { toldReady = true; });
    EXPECT_FALSE(store.ready());
    store.start();
    EXPECT_TRUE(toldReady);
    EXPECT_EQ(store.settings(), defaultSettings());
    EXPECT_TRUE(store.workspace().isEmpty());
    // With no workspace there is nowhere to save; `flush()` still reports success and the change
    // is held in memory.
    store.patch({{"theme", "light"}});
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.theme(), QStringLiteral("light"));
}

TEST_F(SettingsStoreTest, StoredSettingsReadOverDefaultsAndWrittenBackWithUnknownKeys)
{
    writeFile(workspaceFile("settings.json"), R"({
  "onboardingDone": true,
  "workspacePath": "/inny/komputer",
  "theme": "light",
  "company": {"name": "Frezmet"},
  "clients": null,
  "materials": [{"id": "m11", "name": "Stal C45", "pricePerKg": 9}],
  "nowaOpcja": [1, 2]
})");
    const auto store = startedOn(workspace());
    const AppSettings& settings = store->settings();
    EXPECT_TRUE(settings.onboardingDone);
    EXPECT_EQ(store->theme(), QStringLiteral("light"));
    EXPECT_EQ(settings.workspacePath, workspace()); // from this user's pointer, not the document
    EXPECT_EQ(settings.company.nip, std::nullopt);
    // A null list reads as empty, while `operations`, absent from the file, keeps its 13 defaults.
    // The stored material list replaces the default one, and its entry gets the missing density
    // filled in.
    EXPECT_TRUE(settings.clients.empty());
    ASSERT_EQ(settings.materials.size(), 1u);
    EXPECT_EQ(settings.materials[0].density, 7.85);
    EXPECT_EQ(settings.operations.size(), 13u);

    // Writes although nothing was patched: the density checked below was not in the planted file.
    // Keys the store does not know are kept, and unset company fields are left out rather than
    // written as null.
    ASSERT_TRUE(store->flush());
    const Json written = storedSettings();
    // The path belongs to the user's own pointer, so the shared file gets null: /inny/komputer is
    // neither used nor kept.
    EXPECT_EQ(written["workspacePath"], nullptr);
    EXPECT_EQ(written["nowaOpcja"], Json::parse("[1, 2]"));
    EXPECT_EQ(written["company"], Json::parse(R"({"name": "Frezmet"})"));
    EXPECT_EQ(written["materials"][0]["density"], 7.85);
}

TEST_F(SettingsStoreTest, PatchesInABurstEndInOneWrite300MsAfterTheLast)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    QSignalSpy themeChanges(store.get(), &SettingsStore::themeChanged);
    QSignalSpy recordChanges(store.get(), &SettingsStore::settingsChanged);

    store->patch({{"theme", "light"}});
    EXPECT_EQ(themeChanges.count(), 1); // the theme applies at once, not with the save
    QTest::qWait(100);
    store->patch({{"defaultMarginPct", 30}});
    QTest::qWait(100);
    store->update([](AppSettings& s) { s.users = {{"U1", "Jan Kowalski"}}; });
    QElapsedTimer sinceLast;
    sinceLast.start();
    EXPECT_EQ(recordChanges.count(), 3);
    EXPECT_FALSE(QFile::exists(workspaceFile("settings.json"))); // 200 ms after the first: not yet

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(workspaceFile("settings.json")); }, 5000));
    // This is what proves that a change restarts the delay. The changes come at about 0, 100 and
    // 200 ms, so a delay counted from the first would end some 200 ms too early here.
    EXPECT_GE(sinceLast.elapsed(), SettingsStore::kSaveDelayMs);
    const Json written = storedSettings();
    EXPECT_EQ(written["theme"], "light");
    EXPECT_EQ(written["defaultMarginPct"], 30);
    EXPECT_EQ(written["users"][0]["name"], "Jan Kowalski");
    EXPECT_EQ(written["workspacePath"], nullptr);
    EXPECT_EQ(workspaceEntries(), QStringList{QStringLiteral("settings.json")}); // no temporary left
}

TEST_F(SettingsStoreTest, FlushWritesAtOnceAndCancelsTheScheduledSave)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    store->patch({{"defaultCurrency", "EUR"}});
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(storedSettings()["defaultCurrency"], "EUR");
    // A later write by another workstation is not overwritten by the cancelled save.
    writeFile(workspaceFile("settings.json"), R"({"defaultCurrency": "USD"})");
    // The store still has EUR in memory, so a save left on the timer would turn USD back into EUR
    // within this wait. The extra 200 ms is margin.
    QTest::qWait(SettingsStore::kSaveDelayMs + 200);
    EXPECT_EQ(storedSettings()["defaultCurrency"], "USD");
}

TEST_F(SettingsStoreTest, DamagedSettingsStayAsTheyAreUntilTheUserAgreesToReplaceThem)
{
    // The comma before the closing brace makes this invalid JSON. The theme and the onboarding
    // flag are legible but must not be taken over: the record has to equal the plain defaults.
    const QByteArray damaged = "{ \"theme\": \"light\", \"onboardingDone\": true, }";
    writeFile(workspaceFile("settings.json"), damaged);
    const auto store = startedOn(workspace());
    ASSERT_TRUE(store->ready());
    AppSettings expected = defaultSettings();
    expected.workspacePath = workspace();
    EXPECT_EQ(store->settings(), expected);
    EXPECT_TRUE(store->documentDamaged());
    EXPECT_TRUE(store->notice().contains(workspaceFile("settings.json"))) << store->notice().toStdString();
    EXPECT_EQ(workspaceEntries(), QStringList{"settings.json"});
    EXPECT_EQ(readFile(workspaceFile("settings.json")), damaged);

    // Declined: nothing is written, the change lives in memory, and the question is not repeated.
    store->patch({{"defaultMarginPct", 20}});
    // No answer is queued, which counts as no. Declining is not an error, so `flush()` returns
    // true although the file is unchanged.
    ASSERT_TRUE(store->flush());
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0].kind, "confirm");
    EXPECT_EQ(services.shown[0].title, "Uszkodzony plik ustawień");
    EXPECT_TRUE(services.shown[0].text.contains("settings.json.damaged-"))
        << services.shown[0].text.toStdString();
    EXPECT_EQ(store->settings().defaultMarginPct, 20);
    store->patch({{"defaultMarginPct", 30}});
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(services.shown.size(), 1);
    EXPECT_EQ(workspaceEntries(), QStringList{"settings.json"});
    EXPECT_EQ(readFile(workspaceFile("settings.json")), damaged);
    EXPECT_TRUE(store->documentDamaged());

    // Agreed, in a later run: the copy named in the question is kept, then the settings written.
    services.shown.clear();
    services.confirmAnswers.enqueue(true);
    // The refusal held for the first store only; a new one finds the file still damaged and asks
    // again.
    const auto later = startedOn(workspace());
    later->patch({{"defaultMarginPct", 20}});
    ASSERT_TRUE(later->flush());
    const QStringList entries = workspaceEntries();
    ASSERT_EQ(entries.size(), 2);
    const QString copy = entries[1];
    EXPECT_TRUE(copy.startsWith("settings.json.damaged-")) << copy.toStdString();
    EXPECT_EQ(readFile(workspaceFile(copy)), damaged);
    ASSERT_EQ(services.shown.size(), 1);
    // The name of the copy is settled before the question is shown, so the name the user agreed to
    // is the one on disk.
    EXPECT_TRUE(services.shown[0].text.contains(copy)) << services.shown[0].text.toStdString();
    EXPECT_EQ(storedSettings()["defaultMarginPct"], 20);
    EXPECT_FALSE(later->documentDamaged());
    EXPECT_TRUE(later->notice().contains(copy)) << later->notice().toStdString();

    // From now on the settings are written as usual, without a question or another copy.
    later->patch({{"defaultMarginPct", 22}});
    ASSERT_TRUE(later->flush());
    EXPECT_EQ(storedSettings()["defaultMarginPct"], 22);
    EXPECT_EQ(services.shown.size(), 1);
    EXPECT_EQ(workspaceEntries().size(), 2);
}

TEST_F(SettingsStoreTest, SettingsThatAreNoObjectOrNoUtf8AreDamagedToo)
{
    // The first is valid JSON but not an object. The second has the shape of an object, but the
    // bytes 0xFF and 0xFE cannot occur in UTF-8.
    for (const QByteArray& content : {QByteArray("[1, 2, 3]"), QByteArray("{\"name\": \"\xff\xfe\"}")}) {
        // Clears the copy left by the previous round, which would otherwise break the count of two
        // files below.
        QDir(QString::fromStdString(workspace())).removeRecursively();
        writeFile(workspaceFile("settings.json"), content);
        const auto store = startedOn(workspace());
        EXPECT_TRUE(store->documentDamaged());
        EXPECT_FALSE(store->notice().isEmpty());
        services.confirmAnswers.enqueue(true);
        store->patch({{"theme", "light"}});
        ASSERT_TRUE(store->flush());
        const QStringList entries = workspaceEntries();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(readFile(workspaceFile(entries[1])), content);
        EXPECT_EQ(storedSettings()["theme"], "light");
    }
}

TEST_F(SettingsStoreTest, ChoosingAWorkspaceWithDamagedSettingsWritesNothingUntilAsked)
{
    const QString chosen = path("warsztat");
    writeFile(chosen + "/settings.json", "{\"clients\": [,]}");
    const auto store = startedOn(workspace());
    services.folderAnswers.enqueue(chosen);
    // Choosing a workspace without settings writes them at once. Here the file found is damaged,
    // so that write is left out, and the choice alone raises no question.
    ASSERT_TRUE(store->chooseWorkspace());
    EXPECT_TRUE(store->documentDamaged());
    EXPECT_TRUE(store->notice().contains(chosen + "/settings.json")) << store->notice().toStdString();
    EXPECT_TRUE(services.shown.isEmpty());
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files), QStringList{"settings.json"});
    EXPECT_EQ(readFile(chosen + "/settings.json"), "{\"clients\": [,]}");
}

// A share not yet connected at start: the settings are not read, so nothing is written there and
// nothing is made in its place; once the share is back, `reload` reads them.
TEST_F(SettingsStoreTest, AWorkspaceNotThereIsToldNeverWrittenAndReadAgainOnceItIs)
{
    // The folder was not made beforehand, so the pointer names a place that does not exist. The
    // store becomes ready all the same.
    const auto store = startedOn(workspace());
    ASSERT_TRUE(store->ready());
    EXPECT_TRUE(store->settingsUnread());
    EXPECT_TRUE(store->notice().contains("Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem "
                                         "sieciowym."))
        << store->notice().toStdString();
    store->patch({{"theme", "light"}});
    // Unlike a start without a workspace, this is a failure: both calls return false, and neither
    // may create the missing folder.
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->reload());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(workspace())));

    writeFile(workspaceFile("settings.json"), "{\"onboardingDone\": true}");
    EXPECT_TRUE(store->reload());
    EXPECT_FALSE(store->settingsUnread());
    EXPECT_TRUE(store->settings().onboardingDone);
    EXPECT_EQ(store->settings().workspacePath, workspace());
}

// A write that fails says so in the notice until a write succeeds; the record stays in memory.
TEST_F(SettingsStoreTest, AFailedSaveIsToldUntilAWriteSucceeds)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    // Planted after the start, so the load has seen no file and only the write fails. Before the
    // start the same folder would count as damaged settings.
    ASSERT_TRUE(QDir().mkpath(workspaceFile("settings.json")));
    store->patch({{"theme", "light"}});
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->saveFailed());
    EXPECT_TRUE(store->notice().startsWith("Nie udało się zapisać ustawień: "))
        << store->notice().toStdString();

    ASSERT_TRUE(QDir().rmdir(workspaceFile("settings.json")));
    // The failed write did not lose the change: a second flush saves the same patch, with no new
    // one needed, and clears both flag and notice.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->saveFailed());
    EXPECT_TRUE(store->notice().isEmpty());
    EXPECT_EQ(storedSettings()["theme"], "light");
}

TEST_F(SettingsStoreTest, SettingsThatAreNoFileAreNeverWrittenOver)
{
    // A settings.json that cannot be read as a document (here a folder of that name) is damaged,
    // and not even the user's consent replaces it: no copy of it can be kept.
    ASSERT_TRUE(QDir().mkpath(workspaceFile("settings.json")));
    writeFile(workspaceFile("settings.json/wazne.txt"), "zostaje");
    const auto store = startedOn(workspace());
    ASSERT_TRUE(store->ready());
    EXPECT_EQ(store->settings().materials.size(), 34u);
    EXPECT_TRUE(store->documentDamaged());
    EXPECT_TRUE(store->notice().contains("Niepoprawna ścieżka pliku")) << store->notice().toStdString();

    services.confirmAnswers.enqueue(true);
    store->patch({{"theme", "light"}});
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(readFile(workspaceFile("settings.json/wazne.txt")), "zostaje");
}

TEST_F(SettingsStoreTest, ChooseWorkspaceInitialisesRemembersLoadsAndWritesAtOnce)
{
    const std::string chosen = path("nowy/obszar").toStdString();
    writeFile(QString::fromStdString(workspace()) + "/settings.json", R"({"theme": "light"})");
    const auto store = startedOn(workspace());
    store->patch({{"defaultMarginPct", 40}}); // unsaved when the workspace changes
    QSignalSpy workspaceChanges(store.get(), &SettingsStore::workspaceChanged);
    QSignalSpy themeChanges(store.get(), &SettingsStore::themeChanged);

    services.folderAnswers.enqueue(QString::fromStdString(chosen));
    // The order inside matters: the waiting change has to reach the old workspace before the
    // record moves to the new one. Otherwise the margin of 40 would be lost or land in the chosen
    // folder.
    auto result = store->chooseWorkspace();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result.value(), QString::fromStdString(chosen));
    EXPECT_EQ(bridge->getWorkspacePath().value(), chosen);
    EXPECT_EQ(store->workspace(), QString::fromStdString(chosen));
    EXPECT_EQ(workspaceChanges.count(), 1);
    EXPECT_EQ(store->theme(), QStringLiteral("dark"));
    EXPECT_EQ(themeChanges.count(), 1);
    EXPECT_EQ(store->settings().defaultMarginPct, 25); // the chosen workspace's settings win

    const Json written =
        Json::parse(readFile(QString::fromStdString(chosen) + "/settings.json").toStdString());
    EXPECT_EQ(written["workspacePath"], nullptr);
    EXPECT_EQ(written["materials"].size(), 34u);
    // The change made before the switch went to the workspace it was made in.
    EXPECT_EQ(storedSettings()["defaultMarginPct"], 40);
    // Outlasts the save delay: a timer left over from before the switch must change neither the
    // new record nor its file.
    QTest::qWait(SettingsStore::kSaveDelayMs + 200);
    EXPECT_EQ(store->settings().defaultMarginPct, 25);
    EXPECT_EQ(written,
              Json::parse(readFile(QString::fromStdString(chosen) + "/settings.json").toStdString()));
}

TEST_F(SettingsStoreTest, CancelledPickerChangesNothing)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    store->patch({{"theme", "light"}});
    const AppSettings before = store->settings();
    QSignalSpy changes(store.get(), &SettingsStore::settingsChanged);

    services.folderAnswers.enqueue(std::nullopt);
    auto result = store->chooseWorkspace();
    // Cancelling is a success without a value, which a caller can tell from both a chosen path and
    // an error.
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), std::nullopt);
    EXPECT_TRUE(services.folderAnswers.isEmpty()); // the picker was asked
    EXPECT_EQ(store->settings(), before);
    EXPECT_EQ(store->theme(), QStringLiteral("light"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(bridge->getWorkspacePath().value(), workspace());
}

TEST_F(SettingsStoreTest, FailedWorkspaceChoiceKeepsThePreviousRecordAndPointer)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    const auto store = startedOn(workspace());
    const AppSettings before = store->settings();
    // A folder cannot be made below a file: init_workspace fails, before the pointer is touched.
    writeFile(path("plik"), "x");
    services.folderAnswers.enqueue(path("plik/obszar"));
    auto result = store->chooseWorkspace();
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("(os error"), std::string::npos) << result.error();
    // A failed choice must leave the record and the pointer in step; if the pointer alone moved,
    // the next start would look for the folder that could not be made.
    EXPECT_EQ(store->settings(), before);
    EXPECT_EQ(bridge->getWorkspacePath().value(), workspace());
}

// Settings planted to exhaust a workstation: the store runs on the defaults, says why, and never
// writes over them unasked.
TEST_F(SettingsStoreTest, SettingsBeyondTheLimitsAreDamaged)
{
    // Each case plants its settings.json in a different way. Opening a pipe to read normally waits
    // for a writer, and /dev/zero never ends, so neither can be read like a plain file. The other
    // two are valid JSON, so only depth or size can rule them out. A failed ASSERT inside a lambda
    // leaves just that lambda.
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"100,000 levels deep",
         [](const std::string& at) {
             writeFile(QString::fromStdString(at),
                       "{\"a\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
         }},
        {"a pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
        {"a link to /dev/zero",
         [](const std::string& at) { ASSERT_EQ(::symlink("/dev/zero", at.c_str()), 0); }},
        {"40 MB of valid JSON",
         [](const std::string& at) {
             writeFile(QString::fromStdString(at), "{\"notes\": \"" + QByteArray(40 << 20, 'x') + "\"}");
         }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        QDir(QString::fromStdString(workspace())).removeRecursively();
        // `mkfifo` and `symlink` do not create parent folders, so this must come before planting.
        QDir().mkpath(QString::fromStdString(workspace()));
        plant(workspaceFile("settings.json").toStdString());
        const auto store = startedOn(workspace());
        ASSERT_TRUE(store->ready());
        EXPECT_TRUE(store->documentDamaged());
        EXPECT_TRUE(store->notice().contains(workspaceFile("settings.json")))
            << store->notice().toStdString();
        // QDir::System is needed for the pipe to be listed at all. The single entry shows that no
        // copy was set aside; the content is not read back, since that could block or never end.
        EXPECT_EQ(QDir(QString::fromStdString(workspace()))
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"settings.json"});
    }
}
