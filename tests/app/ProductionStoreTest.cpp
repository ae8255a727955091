/*
 * Runs a production store against real files in the fixture's workspace, where each order has a
 * folder under _production holding its zlecenie.json. The tests write documents by hand or hand
 * over an offer, call the store, then compare its answers with what is on disk. Between them they
 * pin down that unreadable documents are neither loaded nor lost, and that one store does not
 * overwrite an order written by another.
 */
#include "stores/ProductionStore.h"

#include "StoreFixture.h"
#include "wycenix/domain/DocumentText.h"

using namespace wycenix;

namespace {

class ProductionStoreTest : public StoreFixture {
protected:
    // An accepted offer whose folder holds the drawings of a quoted and a draft component.
    Offer offerWithDrawings()
    {
        writeFile(workspaceFile("OF-2025-0001/a.pdf"), "%PDF a");
        writeFile(workspaceFile("OF-2025-0001/a.step"), "ISO-10303-21; a");
        writeFile(workspaceFile("OF-2025-0001/b.pdf"), "%PDF b");
        Offer offer;
        offer.id = "OFFER";
        offer.number = "OF-2025-0001";
        offer.folder = "OF-2025-0001";
        OfferComponent quoted;
        quoted.id = "K1";
        quoted.pdf = "a.pdf";
        quoted.stepFile = "a.step";
        quoted.status = kComponentQuoted;
        quoted.postProcessing = {PostProcessingItem{.id = "svc6", .enabled = true}};
        OfferComponent draft;
        draft.id = "K2";
        // The status stays at its default, so this component must be left out of the order. Its
        // b.pdf does exist in the offer's folder, which means a missing copy later can only come
        // from the choice by status.
        draft.pdf = "b.pdf";
        offer.components = {quoted, draft};
        return offer;
    }
};

} // namespace

TEST_F(ProductionStoreTest, DamagedOrderIsSkippedWhileTheOthersLoad)
{
    ProductionOrder good;
    good.id = "Z1";
    good.number = "ZP-2025-0001";
    good.folder = "ZP-2025-0001";
    writeFile(workspaceFile("_production/ZP-2025-0001/zlecenie.json"), toDocumentText(good.toJson()).c_str());
    // The JSON breaks off after the first member, so parsing fails; the next folder has a PDF but
    // no order document at all.
    writeFile(workspaceFile("_production/ZP-2025-0002/zlecenie.json"), "{\"id\": \"Z2\", ");
    writeFile(workspaceFile("_production/ZP-2025-0003/karta.pdf"), "%PDF");

    ProductionStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    EXPECT_TRUE(store.loaded());
    ASSERT_EQ(store.orders().size(), 1u);
    EXPECT_EQ(store.orders()[0], good);
    // The number follows the loaded orders, not the folders present: only ZP-2025-0001 loaded, so
    // 0002 comes next although folders 0002 and 0003 exist.
    EXPECT_EQ(store.nextProductionNumber(), "ZP-2025-0002");
    EXPECT_EQ(readFile(workspaceFile("_production/ZP-2025-0002/zlecenie.json")), "{\"id\": \"Z2\", ");
    // Loading alone makes no side copy of a damaged document; that happens when a write is about
    // to replace it.
    EXPECT_EQ(folderEntries("_production/ZP-2025-0002"), QStringList{"zlecenie.json"});
}

// Another workstation (or a crash of an older program) damaged the document after it was loaded.
TEST_F(ProductionStoreTest, AStatusChangeKeepsTheDamagedDocumentItReplaces)
{
    ProductionOrder order;
    order.id = "Z1";
    order.number = order.folder = "ZP-2025-0001";
    order.components = {ProductionItem{.id = "L1", .status = kProductionQueued}};
    const QString document = workspaceFile("_production/ZP-2025-0001/zlecenie.json");
    writeFile(document, toDocumentText(order.toJson()).c_str());
    ProductionStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    // The comma before the closing bracket makes this invalid JSON.
    const QByteArray damaged = R"({"id": "Z1", "components": [{"id": "L1", "status": "done"},]})";
    writeFile(document, damaged);

    // The order and its line are found from what load() read earlier, since the file can no longer
    // be parsed.
    ASSERT_TRUE(store.setComponentStatus("Z1", "L1", kProductionInProgress));
    const QStringList names = folderEntries("_production/ZP-2025-0001");
    // Checked with ASSERT because the indexing below needs both entries. The plain name comes
    // first, being a prefix of the other.
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], "zlecenie.json");
    ASSERT_TRUE(names[1].startsWith("zlecenie.json.damaged-")) << names[1].toStdString();
    EXPECT_EQ(readFile(workspaceFile("_production/ZP-2025-0001/" + names[1])), damaged);
    const auto written = parseProductionOrder(readFile(document).toStdString());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->components[0].status, kProductionInProgress);
}

TEST_F(ProductionStoreTest, OrderFromOfferCopiesTheQuotedDrawingsAndTracksLines)
{
    ProductionStore store(*bridge, *settings, fixedSources());
    ASSERT_TRUE(store.load());
    auto created = store.createFromOffer(offerWithDrawings());
    ASSERT_TRUE(created) << created.error();
    const ProductionOrder order = created.value();
    EXPECT_EQ(order.number, "ZP-2025-0001");
    ASSERT_EQ(order.components.size(), 1u);
    EXPECT_EQ(order.components[0].externalServices, std::vector<std::string>{"Anodowanie"});
    EXPECT_EQ(folderEntries("_production/ZP-2025-0001"), (QStringList{"a.pdf", "a.step", "zlecenie.json"}));

    ASSERT_TRUE(store.setComponentStatus(order.id, order.components[0].id, kProductionDone));
    const ProductionOrder done = store.orderById(order.id).value();
    EXPECT_TRUE(progress(done).complete());
    // Compared as parsed JSON, so spacing and key order in the file do not matter.
    EXPECT_EQ(Json::parse(readFile(workspaceFile("_production/ZP-2025-0001/zlecenie.json")).toStdString()),
              done.toJson());

    // A second workstation that has not loaded the first order takes the next folder.
    ProductionStore other(*bridge, *settings, fixedSources());
    // This store knows no orders, so the taken folder ZP-2025-0001 on disk is what must push it on
    // to 0002.
    EXPECT_EQ(other.createFromOffer(offerWithDrawings()).value().number, "ZP-2025-0002");
    EXPECT_EQ(Json::parse(readFile(workspaceFile("_production/ZP-2025-0001/zlecenie.json")).toStdString()),
              done.toJson());
}
