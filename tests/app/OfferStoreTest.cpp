#include "stores/OfferStore.h"

#include "StoreFixture.h"
#include "wycenix/domain/DocumentText.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace wycenix;

namespace {

class OfferStoreTest : public StoreFixture {
protected:
    // The folders and files just written in the workspace as if written a minute ago: a folder
    // changed within the last two seconds is never taken as unchanged.
    void backdateWorkspace() const
    {
        const auto now = std::filesystem::file_time_type::clock::now();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(workspace())) {
            if (entry.last_write_time() > now - std::chrono::seconds(30))
                std::filesystem::last_write_time(entry.path(), now - std::chrono::minutes(1));
        }
    }

    Json storedOffer(const std::string& folder) const
    {
        return Json::parse(
            readFile(workspaceFile(QString::fromStdString(folder) + "/oferta.json")).toStdString());
    }
};

} // namespace

TEST_F(OfferStoreTest, OldDocumentLoadsMigratedAndIsNotWrittenAtLoad)
{
    const QByteArray old = R"({"id": "OLD", "number": "OF-2023-0004", "title": "Stara", "status": "accepted",
        "createdAt": "2023-02-01T08:00:00.000Z", "updatedAt": "2023-02-03T09:30:00.000Z",
        "components": [{"id": "K1", "pdf": "a.pdf", "title": "A", "status": "quoted",
                        "machining": {"millRate": 200}}]})";
    writeFile(workspaceFile("OF-2023-0004/oferta.json"), old);
    writeFile(workspaceFile("OF-2023-0004/a.pdf"), "%PDF");
    writeFile(workspaceFile("bez dokumentu/b.pdf"), "%PDF");

    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.loaded());
    ASSERT_EQ(store.summaries().size(), 2u);
    const Offer migrated = store.offerById(store.summaries()[1].id).value(); // the fallback is newer
    EXPECT_EQ(migrated.id, "OLD");
    ASSERT_EQ(migrated.components.size(), 1u);
    ASSERT_EQ(migrated.components[0].machining.size(), 1u);
    EXPECT_EQ(migrated.components[0].machining[0].name, "Frezowanie");
    EXPECT_EQ(migrated.components[0].machining[0].millRate, 200);
    EXPECT_EQ(migrated.statusHistory,
              (std::vector<StatusChange>{{"draft", "2023-02-01T08:00:00.000Z", std::nullopt},
                                         {"accepted", "2023-02-03T09:30:00.000Z", std::nullopt}}));
    EXPECT_EQ(readFile(workspaceFile("OF-2023-0004/oferta.json")), old);

    const Offer fallback = store.offerById(store.summaries()[0].id).value();
    EXPECT_EQ(fallback.title, "bez dokumentu");
    ASSERT_EQ(fallback.components.size(), 1u);
    EXPECT_EQ(fallback.components[0].pdf, "b.pdf");
    EXPECT_FALSE(QFile::exists(workspaceFile("bez dokumentu/oferta.json")));
}

TEST_F(OfferStoreTest, DuplicateKeepsEnabledServicesAndResetsTheProductionLink)
{
    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    auto created = store.createOffer({});
    ASSERT_TRUE(created) << created.error();
    const Offer offer = created.value();
    EXPECT_EQ(offer.number, "OF-2025-0001");
    writeFile(workspaceFile("OF-2025-0001/a.pdf"), "%PDF rysunek");
    writeFile(workspaceFile("OF-2025-0001/Oferta-OF-2025-0001.pdf"), "%PDF oferta");
    auto refreshed = store.refreshOfferComponents(offer.id);
    ASSERT_TRUE(refreshed && refreshed.value());
    Offer priced = *refreshed.value();
    ASSERT_EQ(priced.components.size(), 1u); // the printed offer is no component
    priced.components[0].status = kComponentQuoted;
    priced.components[0].postProcessing = {
        PostProcessingItem{.id = "svc6", .costPerPart = 12, .enabled = true}};
    priced.status = kOfferAccepted;
    priced.productionOrderId = "ZP1";
    priced.productionOrderNumber = "ZP-2025-0001";
    priced.pdfGeneratedAt = "2025-01-01T12:00:00.000Z";
    ASSERT_TRUE(store.saveOffer(priced));

    auto duplicated = store.duplicateOffer(offer.id, {});
    ASSERT_TRUE(duplicated && duplicated.value()) << duplicated.error();
    const Offer copy = *duplicated.value();
    EXPECT_EQ(copy.number, "OF-2025-0002");
    EXPECT_EQ(copy.status, kOfferDraft);
    EXPECT_EQ(copy.productionOrderId, std::nullopt);
    EXPECT_EQ(copy.productionOrderNumber, std::nullopt);
    EXPECT_EQ(copy.pdfGeneratedAt, std::nullopt);
    ASSERT_EQ(copy.components.size(), 1u);
    EXPECT_EQ(copy.components[0].status, kComponentDraft);
    EXPECT_EQ(copy.components[0].postProcessing, priced.components[0].postProcessing);
    EXPECT_EQ(store.summaries().front().id, copy.id);

    EXPECT_EQ(folderEntries("OF-2025-0002"), (QStringList{"a.pdf", "oferta.json"}));
    EXPECT_EQ(storedOffer("OF-2025-0002"), copy.toJson());
    // Reloaded, the copy is what was written.
    OfferStore reloaded(*bridge, *settings, fixedSources());
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.offerById(copy.id), copy);
}

TEST_F(OfferStoreTest, SavingRecordsAStatusChangeOnceAndDeletingRemovesTheFolder)
{
    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    const Offer offer = store.createOffer({}).value();
    Offer sent = offer;
    sent.status = kOfferSent;
    const Offer saved = store.saveOffer(sent).value();
    EXPECT_EQ(saved.statusHistory.size(), 2u);
    EXPECT_EQ(store.saveOffer(saved).value().statusHistory.size(), 2u);
    EXPECT_EQ(storedOffer(offer.folder)["statusHistory"].size(), 2u);

    ASSERT_TRUE(store.deleteOffer(offer.id));
    EXPECT_TRUE(store.summaries().empty());
    EXPECT_FALSE(QDir(workspaceFile(QString::fromStdString(offer.folder))).exists());
}

// The list keeps summaries; a whole offer is read from its folder when asked for, except those
// whose reading makes something up (here a component for a drawing the document lacks) and those
// the store wrote: they are held, so that they read the same every time.
TEST_F(OfferStoreTest, TheListHoldsSummariesAndWholeOffersReadTheSameEveryTime)
{
    writeFile(
        workspaceFile("OF-2025-0001/oferta.json"),
        R"({"id": "A", "number": "OF-2025-0001", "title": "Wałek", "createdAt": "2025-01-02T10:00:00.000Z",
                  "components": [{"id": "K1", "pdf": "a.pdf", "title": "A", "status": "quoted", "machining": [],
                                  "otherCosts": [{"id": "c1", "name": "Hartowanie", "costPerPart": 40}]}]})");
    writeFile(workspaceFile("OF-2025-0001/a.pdf"), "%PDF");
    writeFile(
        workspaceFile("OF-2025-0002/oferta.json"),
        R"({"id": "B", "number": "OF-2025-0002", "title": "Tuleja", "createdAt": "2025-01-03T10:00:00.000Z",
                  "components": []})");
    writeFile(workspaceFile("OF-2025-0002/nowy.pdf"), "%PDF");
    backdateWorkspace();

    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    ASSERT_EQ(store.summaries().size(), 2u);
    const Offer settled = store.offerById("A").value();
    EXPECT_EQ(store.summaries()[1], summarizeOffer(settled));
    EXPECT_EQ(store.summaries()[1].components.size(), 1u);
    EXPECT_DOUBLE_EQ(store.summaries()[1].listValue, 40);

    const Offer reconciled = store.offerById("B").value();
    ASSERT_EQ(reconciled.components.size(), 1u);
    EXPECT_EQ(store.offerById("B"), reconciled) << "the new component keeps its id";
    EXPECT_EQ(store.summaries()[0], summarizeOffer(reconciled));

    // A write that fails while the folder cannot even be read keeps the changed offer in the
    // store, its status change recorded, to be written again.
    Offer changed = settled;
    changed.title = "Wałek stopniowany";
    changed.status = kOfferSent;
    ASSERT_TRUE(QFile::remove(workspaceFile("OF-2025-0001/oferta.json")));
    ASSERT_TRUE(QDir().mkpath(workspaceFile("OF-2025-0001/oferta.json")));
    EXPECT_FALSE(store.saveOffer(changed));
    const Offer kept = store.offerById("A").value();
    EXPECT_EQ(kept.title, "Wałek stopniowany");
    ASSERT_FALSE(kept.statusHistory.empty());
    EXPECT_EQ(kept.statusHistory.back().status, kOfferSent);
    EXPECT_EQ(store.summaries()[1].status, kOfferSent);

    // A settled offer is read from its folder: another workstation's change shows; a folder gone
    // since the list was read is told as such.
    ASSERT_TRUE(QDir(workspaceFile("OF-2025-0001")).removeRecursively());
    ASSERT_TRUE(QFile::remove(workspaceFile("OF-2025-0002/nowy.pdf")));
    backdateWorkspace();
    OfferStore reread(*bridge, *settings, fixedSources());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.offerById("B")->title, "Tuleja");
    writeFile(workspaceFile("OF-2025-0002/oferta.json"),
              R"({"id": "B", "number": "OF-2025-0002", "title": "Tuleja z kołnierzem", "components": []})");
    EXPECT_EQ(reread.offerById("B")->title, "Tuleja z kołnierzem");
    ASSERT_TRUE(QDir(workspaceFile("OF-2025-0002")).removeRecursively());
    EXPECT_EQ(reread.offerById("B"), std::nullopt);
    EXPECT_FALSE(reread.wholeOfferById("B"));
    EXPECT_EQ(reread.wholeOfferById("Z").value(), std::nullopt) << "no such offer is no failure";
}

// A folder whose name is no UTF-8 is listed under a mended name that does not lead back to it: its
// offer is held whole from the load.
TEST_F(OfferStoreTest, AnOfferWhoseFolderNameCannotLeadBackIsHeldWhole)
{
    // "Wałek" as an old Windows machine names it (code page 1250).
    const std::string name = std::string("Wa") + '\xb3' + "ek";
    const std::filesystem::path odd = std::filesystem::path(workspace()) / name;
    std::filesystem::create_directories(odd);
    std::ofstream(odd / "oferta.json") << R"({"id": "X", "number": "OF-2025-0009", "title": "Wałek"})";
    backdateWorkspace();
    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    ASSERT_EQ(store.summaries().size(), 1u);
    EXPECT_NE(store.summaries()[0].folder, name);
    EXPECT_EQ(store.offerById("X").value().title, "Wałek");
}

// With a cache folder, a load keeps each settled offer's summary under its folder's stamp; the next
// load reads only the folders whose document or drawings changed.
TEST_F(OfferStoreTest, ALoadReadsAgainOnlyTheFoldersThatChanged)
{
    CoreContext context = testContext();
    context.cacheDir = path("pamiec podreczna").toStdString();
    PlatformBridge cachingBridge(std::move(context), services);
    SettingsStore cachingSettings(cachingBridge);
    cachingSettings.start();
    const auto document = [](const char* id, const char* title) {
        return QByteArray(R"({"id": ")") + id + R"(", "number": "OF-2025-000)" + id + R"(", "title": ")" +
               title + R"(", "components": []})";
    };
    for (const char* id : {"1", "2", "3"})
        writeFile(workspaceFile(QString("OF-2025-000") + id + "/oferta.json"), document(id, "Wałek"));
    backdateWorkspace();
    const auto titles = [&] {
        OfferStore store(cachingBridge, cachingSettings, fixedSources());
        EXPECT_TRUE(store.load());
        std::map<std::string, std::pair<std::string, std::size_t>> found;
        for (const OfferSummary& offer : store.summaries())
            found[offer.id] = {offer.title, offer.components.size()};
        return found;
    };
    using Found = std::map<std::string, std::pair<std::string, std::size_t>>;
    ASSERT_EQ(titles(), (Found{{"1", {"Wałek", 0}}, {"2", {"Wałek", 0}}, {"3", {"Wałek", 0}}}));

    // What the cache holds is taken for a folder that did not change: mark it to see it.
    const QString cacheFile = QDir(path("pamiec podreczna/offers")).entryList(QDir::Files).value(0);
    ASSERT_FALSE(cacheFile.isEmpty());
    const QString cachePath = path("pamiec podreczna/offers/") + cacheFile;
    QByteArray cached = readFile(cachePath);
    const qsizetype marked = cached.indexOf(R"("title":"Wałek")", cached.indexOf(R"(["OF-2025-0001")"));
    ASSERT_GT(marked, 0);
    writeFile(cachePath, cached.replace(marked, 16, R"("title":"z pamięci")"));
    writeFile(workspaceFile("OF-2025-0002/oferta.json"), document("2", "Tuleja")); // written again
    writeFile(workspaceFile("OF-2025-0003/rysunek.pdf"), "%PDF");                  // a drawing added
    writeFile(workspaceFile("OF-2025-0004/oferta.json"), document("4", "Kołnierz"));
    backdateWorkspace();
    // A folder whose times say it is still changing (here ahead of the clock, as a share's clock may be).
    writeFile(workspaceFile("OF-2025-0005/oferta.json"), document("5", "Pierścień"));
    const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    for (const char* changing : {"OF-2025-0005/oferta.json", "OF-2025-0005"})
        std::filesystem::last_write_time(workspaceFile(changing).toStdString(), later);
    EXPECT_EQ(titles(), (Found{{"1", {"z pamięci", 0}},
                               {"2", {"Tuleja", 0}},
                               {"3", {"Wałek", 1}},
                               {"4", {"Kołnierz", 0}},
                               {"5", {"Pierścień", 0}}}));
    // Kept only for folders that will read the same again: not one whose reading made up a
    // component's id, nor one still changing.
    const QByteArray kept = readFile(cachePath);
    EXPECT_TRUE(kept.contains(R"(["OF-2025-0004",)"));
    EXPECT_FALSE(kept.contains(R"(["OF-2025-0003",)"));
    EXPECT_FALSE(kept.contains(R"(["OF-2025-0005",)"));

    // A damaged cache, or one of another program, is read past; the folders are read again.
    for (const QByteArray& damaged : {QByteArray("{\"offers\": "),
                                      QByteArray(R"({"version": "inny", "offers": {}})"), QByteArray("[]")}) {
        SCOPED_TRACE(damaged.toStdString());
        writeFile(cachePath, damaged);
        EXPECT_EQ(titles(), (Found{{"1", {"Wałek", 0}},
                                   {"2", {"Tuleja", 0}},
                                   {"3", {"Wałek", 1}},
                                   {"4", {"Kołnierz", 0}},
                                   {"5", {"Pierścień", 0}}}));
    }
}

TEST_F(OfferStoreTest, TwoWorkstationsCreatingAtOnceBothKeepTheirDocuments)
{
    OfferStore first(*bridge, *settings, fixedSources());
    OfferStore second(*bridge, *settings, fixedSources());
    ASSERT_TRUE(first.load());
    ASSERT_TRUE(second.load());
    // Both see no offer and so arrive at the same next number.
    EXPECT_EQ(first.nextOfferNumber(), second.nextOfferNumber());

    NewOfferInput mine;
    mine.title = "Pierwsza";
    NewOfferInput theirs;
    theirs.title = "Druga";
    const Offer a = first.createOffer(mine).value();
    const Offer b = second.createOffer(theirs).value();
    EXPECT_EQ(a.number, "OF-2025-0001");
    EXPECT_EQ(b.number, "OF-2025-0002");
    EXPECT_EQ(storedOffer(a.folder)["title"], "Pierwsza");
    EXPECT_EQ(storedOffer(b.folder)["title"], "Druga");
}

TEST_F(OfferStoreTest, ClientsGoThroughTheSettings)
{
    OfferStore store(*bridge, *settings, fixedSources());
    Client client;
    client.id = "C1";
    client.company = "Huta";
    client.defaultPaymentConditions = "Przedpłata";
    store.saveClient(client);
    ASSERT_TRUE(store.clientById("C1"));
    ASSERT_TRUE(store.load());
    NewOfferInput input;
    input.clientId = "C1";
    EXPECT_EQ(store.createOffer(input).value().paymentConditions, "Przedpłata");
    store.deleteClient("C1");
    EXPECT_FALSE(store.clientById("C1"));
}

TEST_F(OfferStoreTest, AFailedReloadLeavesNoOfferOfTheWorkspaceBefore)
{
    writeFile(workspaceFile("OF-2025-0001/oferta.json"), R"({"id": "A", "title": "Tuleja"})");
    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    ASSERT_EQ(store.summaries().size(), 1u);

    ASSERT_TRUE(QDir(workspaceFile("")).removeRecursively());
    writeFile(QString::fromStdString(workspace()), "nie folder");
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(store.summaries().empty());
}

// Offer documents planted to exhaust a workstation: the other offers load, the planted one is the
// fallback draft reported as damaged.
TEST_F(OfferStoreTest, DocumentsBeyondTheLimitsAreDamagedAndTheOthersLoad)
{
    writeFile(workspaceFile("OF-2025-0001/oferta.json"),
              R"({"id": "A", "number": "OF-2025-0001", "title": "Wałek"})");
    const std::pair<const char*, std::function<void(const std::string&)>> planted[] = {
        {"OF-2025-0002",
         [](const std::string& at) {
             writeFile(QString::fromStdString(at),
                       "{\"a\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
         }},
        {"OF-2025-0003", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
        {"OF-2025-0004", [](const std::string& at) { ASSERT_EQ(::symlink("/dev/zero", at.c_str()), 0); }},
        {"OF-2025-0005",
         [](const std::string& at) {
             writeFile(QString::fromStdString(at), "{\"notes\": \"" + QByteArray(40 << 20, 'x') + "\"}");
         }},
    };
    for (const auto& [folder, plant] : planted) {
        QDir().mkpath(workspaceFile(folder));
        plant(workspaceFile(QString(folder) + "/oferta.json").toStdString());
    }

    OfferStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    ASSERT_EQ(store.summaries().size(), 5u);
    for (const OfferSummary& listed : store.summaries()) {
        const Offer offer = store.offerById(listed.id).value();
        SCOPED_TRACE(offer.folder);
        if (offer.folder == "OF-2025-0001") {
            EXPECT_EQ(offer.title, "Wałek");
            EXPECT_FALSE(store.documentDamaged(offer.id));
        } else {
            EXPECT_EQ(offer.title, offer.folder); // the fallback draft
            EXPECT_TRUE(store.documentDamaged(offer.id));
            EXPECT_TRUE(store.damagedDocumentNotice(offer.id).contains(
                workspaceFile(QString::fromStdString(offer.folder) + "/oferta.json")));
        }
    }
}
