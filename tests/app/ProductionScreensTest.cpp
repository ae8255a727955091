/*
 * Runs the production screens' models over real stores and a workspace on disk. Orders are built
 * in memory, written as JSON documents past the store, and become visible to the models once the
 * store loads. A status set in a model goes to the store, which writes the document and lets open
 * models follow. The router's path tells where a model leads, and the list of shown dialogs tells
 * what the user saw. Write failures are brought about by a folder standing where a file belongs.
 */
#include "../domain/ScopedTimeZone.h"
#include "StoreFixture.h"
#include "screens/ProductionCardModel.h"
#include "screens/ProductionComponentModel.h"
#include "screens/ProductionDetailModel.h"
#include "screens/ProductionListModel.h"
#include "screens/ProductionScanModel.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "wycenix/core/QrCode.h"
#include "wycenix/domain/DocumentText.h"

#include <QDirIterator>
#include <QPainter>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

// Orders written into the workspace as another workstation left them, read by real stores.
class ProductionScreensTest : public StoreFixture {
protected:
    ProductionScreensTest()
    {
        // The client and the user come first: rows show the client's name, and history entries
        // carry the active user's.
        addClientAndActiveUser();
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        // fixedSources gives the stores a set time, so a status set by a test has a known date.
        // This store is not loaded here because the tests write their orders first.
        production = std::make_unique<ProductionStore>(*bridge, *settings, fixedSources());
        EXPECT_TRUE(offers->load());
    }

    // The title is made from the id, so "L1" can be expected as "Wałek L1" on cards, in warnings
    // and in file names.
    static ProductionItem line(const std::string& id, const std::string& status = kProductionQueued)
    {
        ProductionItem item;
        item.id = id;
        item.title = "Wałek " + id;
        item.status = status;
        return item;
    }

    static ProductionOrder order(const std::string& id, const std::string& number,
                                 std::vector<ProductionItem> lines = {})
    {
        ProductionOrder order;
        order.id = id;
        // The number also names the folder, so the order's files lie under _production/<number>.
        order.number = order.folder = number;
        // No offer has this id. The link to the offer is therefore dead unless a test sets another
        // id, while the offer number can still be shown.
        order.offerId = "BRAK";
        order.offerNumber = "OF-2025-0007";
        order.clientId = "K1";
        order.createdAt = "2025-03-04T10:00:00.000Z";
        order.createdBy = "Jan Kowal";
        order.components = std::move(lines);
        return order;
    }

    // Goes past the store, which knows nothing of the order until its next load().
    void write(const ProductionOrder& order)
    {
        writeFile(workspaceFile(QString::fromStdString("_production/" + order.folder + "/zlecenie.json")),
                  toDocumentText(order.toJson()).c_str());
    }

    // Writes the orders and reads them into the store.
    void stored(const std::vector<ProductionOrder>& orders)
    {
        // Documents of orders not in the list stay on disk. A second call replaces or adds orders
        // but removes none.
        for (const ProductionOrder& each : orders)
            write(each);
        ASSERT_TRUE(production->load());
    }

    // The model works with the fixture's stores and router, so a test can change them while the
    // model is open. An unknown id still gives a model, one whose found() is false.
    std::unique_ptr<ProductionDetailModel> detail(const std::string& orderId)
    {
        return std::make_unique<ProductionDetailModel>(
            ProductionDetailModel::Dependencies{*production, *offers, *settings, *bridge, router},
            QString::fromStdString(orderId));
    }

    std::unique_ptr<ProductionComponentModel> component(const std::string& orderId, const std::string& lineId)
    {
        return std::make_unique<ProductionComponentModel>(
            ProductionComponentModel::Dependencies{*production, *settings, *bridge, router},
            QString::fromStdString(orderId), QString::fromStdString(lineId));
    }

    // Reads the store, not the file. Each entry is the status and its author, with "-" for a
    // change without one. The order must exist; an unknown line gives an empty list, just like a
    // line without history.
    std::vector<std::string> historyOf(const std::string& orderId, const std::string& lineId) const
    {
        std::vector<std::string> statuses;
        const ProductionOrder order = *production->orderById(orderId);
        for (const ProductionItem& item : order.components)
            if (item.id == lineId)
                for (const StatusChange& change : item.statusHistory)
                    statuses.push_back(change.status + " " + change.by.value_or("-"));
        return statuses;
    }

    ScriptedPlatformServices::Shown lastShown() const
    {
        // With nothing shown, an empty record is returned, so a comparison fails instead of
        // reading from an empty list.
        return services.shown.isEmpty() ? ScriptedPlatformServices::Shown{} : services.shown.back();
    }

    // Pointers let the constructor add the client and user before the stores exist. As members of
    // the derived class they are destroyed before the bridge and settings of the base.
    std::unique_ptr<OfferStore> offers;
    std::unique_ptr<ProductionStore> production;
    Router router;
};

TEST_F(ProductionScreensTest, ListShowsOrdersByNumberDescendingWithProgressClientAndPreparer)
{
    ProductionOrder older = order("Z1", "ZP-2024-0099", {line("L1", kProductionDone)});
    // Sorting by date would put this order first; sorting by number puts it last.
    older.createdAt = "2025-06-01T10:00:00.000Z"; // created later than its number says
    ProductionOrder lost = order("Z2", "ZP-2025-0011", {line("L1", kProductionDone), line("L2")});
    lost.clientId = "K9"; // a client deleted since
    lost.createdBy = "";
    ProductionOrder none = order("Z3", "ZP-2025-0012");
    // An order with no client and one whose client is unknown both show a dash.
    none.clientId.reset();
    stored({older, lost, none});

    ProductionListModel model(*production, *settings, router);
    EXPECT_EQ(model.countLine(), "3 zleceń produkcyjnych");
    const QList<QVariantMap>& rows = model.rows()->rows();
    ASSERT_EQ(rows.size(), 3);
    struct Expected {
        const char* number;
        const char* client;
        const char* progress;
        bool complete;
        const char* createdBy;
    };
    // In the order of display, the reverse of the order in which they were stored. An order
    // without lines is 0/0 and not complete, although no line of it is unfinished.
    const Expected expected[] = {
        {"ZP-2025-0012", "—", "0/0 gotowe", false, "Jan Kowal"},
        {"ZP-2025-0011", "—", "1/2 gotowe", false, "—"},
        {"ZP-2024-0099", "Frezpol", "1/1 gotowe", true, "Jan Kowal"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(rows[i].value("number").toString(), expected[i].number);
        EXPECT_EQ(rows[i].value("client").toString(), expected[i].client);
        EXPECT_EQ(rows[i].value("progress").toString(), expected[i].progress);
        EXPECT_EQ(rows[i].value("complete").toBool(), expected[i].complete);
        EXPECT_EQ(rows[i].value("createdBy").toString(), expected[i].createdBy);
        // The number comes from the order itself, so it shows even though no such offer exists.
        EXPECT_EQ(rows[i].value("offerNumber").toString(), "OF-2025-0007");
    }
    EXPECT_EQ(rows[2].value("created").toString(), "01.06.2025");

    model.open("Z2");
    EXPECT_EQ(router.path(), "/production/Z2");
    model.openScanner();
    EXPECT_EQ(router.path(), "/production-scan");

    // A status set anywhere shows in the list at once.
    ASSERT_TRUE(production->setComponentStatus("Z2", "L2", kProductionDone));
    // Nothing was loaded again: the list follows the store, and its middle row goes from 1/2 to
    // 2/2.
    EXPECT_EQ(model.rows()->rows()[1].value("progress").toString(), "2/2 gotowe");
    EXPECT_TRUE(model.rows()->rows()[1].value("complete").toBool());
}

TEST_F(ProductionScreensTest, DetailShowsTheLinesWhatTheyAreMadeFromAndAnEmptyOrderAsSuch)
{
    ProductionItem full = line("L1");
    full.quantity = 12;
    full.materialName = "S355";
    full.materialSummary = "⌀25×120 mm";
    full.operations = {"Toczenie", "Frezowanie"};
    full.externalServices = {"Hartowanie"};
    // A line with hardly anything filled in, to show a dash in each empty column.
    ProductionItem bare = line("L2");
    bare.quantity = 2.5;
    stored({order("Z1", "ZP-2025-0001", {full, bare}), order("Z2", "ZP-2025-0002")});

    const auto model = detail("Z1");
    ASSERT_TRUE(model->found());
    EXPECT_EQ(model->order().value("number").toString(), "ZP-2025-0001");
    EXPECT_EQ(model->order().value("client").toString(), "Frezpol");
    EXPECT_EQ(model->order().value("created").toString(), "04.03.2025");
    const QList<QVariantMap>& rows = model->lines()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("quantity").toString(), "12");
    // Name and summary are joined by a dot. With neither of them, as in the second row, a dash
    // stands alone.
    EXPECT_EQ(rows[0].value("material").toString(), "S355 · ⌀25×120 mm");
    EXPECT_EQ(rows[0].value("operations").toString(), "Toczenie, Frezowanie");
    EXPECT_EQ(rows[0].value("services").toString(), "Hartowanie");
    // Quantities are written the Polish way: 2.5 gets a comma, and 12 gets no decimals.
    EXPECT_EQ(rows[1].value("quantity").toString(), "2,5");
    EXPECT_EQ(rows[1].value("material").toString(), "—");
    EXPECT_EQ(rows[1].value("operations").toString(), "—");
    EXPECT_EQ(rows[1].value("services").toString(), "—");

    model->openComponent("L2");
    EXPECT_EQ(router.path(), "/production/Z1/c/L2");

    const auto empty = detail("Z2");
    EXPECT_EQ(empty->lines()->count(), 0);
    EXPECT_EQ(empty->order().value("progress").toString(), "0/0 gotowe");
    EXPECT_FALSE(empty->order().value("complete").toBool());
    EXPECT_FALSE(empty->order().value("hasLines").toBool());

    EXPECT_FALSE(detail("ZX")->found());

    QStringList buttons;
    // The order of the buttons is checked too. Their values are the same strings that the history
    // records.
    for (const QVariant& status : model->statuses())
        buttons << status.toMap().value("value").toString() + " " + status.toMap().value("mark").toString() +
                       " " + status.toMap().value("label").toString();
    EXPECT_EQ(buttons, (QStringList{"queued ⏳ W kolejce", "in_progress ⚙️ W produkcji",
                                    "external 🚚 Na zewnątrz", "done ✅ Gotowe"}));
}

// Orders that could not be read are never shown as a shop without orders; the next read that
// works shows them.
TEST_F(ProductionScreensTest, ListOfAWorkspaceThatCannotBeReadIsNotShownAsEmpty)
{
    write(order("Z1", "ZP-2025-0001", {line("L1")}));
    // The model is made before any load, so it has to learn from the store both that reading
    // failed and that it later worked.
    ProductionListModel model(*production, *settings, router);
    const QString folder = QString::fromStdString(workspace());
    // Moving the folder away makes reading fail but keeps the documents, so moving it back
    // restores the same order.
    ASSERT_TRUE(QDir().rename(folder, folder + "-odlaczony"));
    EXPECT_FALSE(production->load());
    // No rows alone would look like an empty shop; unread() tells the two apart.
    EXPECT_TRUE(model.unread());
    EXPECT_EQ(model.rows()->rowCount(), 0);

    ASSERT_TRUE(QDir().rename(folder + "-odlaczony", folder));
    ASSERT_TRUE(production->load());
    EXPECT_FALSE(model.unread());
    EXPECT_EQ(model.rows()->rowCount(), 1);
}

TEST_F(ProductionScreensTest, OrderAppearsOnceTheStoreHasReadIt)
{
    write(order("Z1", "ZP-2025-0001", {line("L1")}));
    // Made while the store is still empty. The same model must find its order after the load,
    // without being built again.
    const auto model = detail("Z1");
    EXPECT_FALSE(model->found());
    ASSERT_TRUE(production->load());
    EXPECT_TRUE(model->found());
    EXPECT_EQ(model->lines()->count(), 1);
}

TEST_F(ProductionScreensTest, EachNewStatusIsOneHistoryEntryAndTheCurrentOneAddsNothing)
{
    // L2 is done from the start, so finishing L1 brings the order to 2/2.
    stored({order("Z1", "ZP-2025-0001", {line("L1"), line("L2", kProductionDone)})});
    const auto model = detail("Z1");
    model->setStatus("L1", kProductionQueued);
    EXPECT_TRUE(historyOf("Z1", "L1").empty());

    model->setStatus("L1", kProductionExternal);
    // The second press repeats the current status, so three presses leave two entries.
    model->setStatus("L1", kProductionExternal);
    model->setStatus("L1", kProductionDone);
    EXPECT_EQ(historyOf("Z1", "L1"), (std::vector<std::string>{"external Anna Nowak", "done Anna Nowak"}));
    EXPECT_EQ(model->lines()->rows()[0].value("status").toString(), kProductionDone);
    EXPECT_EQ(model->order().value("progress").toString(), "2/2 gotowe");
    EXPECT_TRUE(model->order().value("complete").toBool());

    // What was written is what another workstation reads.
    ProductionStore other(*bridge, *settings, fixedSources());
    ASSERT_TRUE(other.load());
    // The second store has only the files to go by, which shows that the status reached the disk
    // and not just memory.
    EXPECT_EQ(other.orderById("Z1")->components[0].status, kProductionDone);
}

TEST_F(ProductionScreensTest, AFailedStatusWriteIsToldBesideTheLineUntilAWriteGoesThrough)
{
    stored({order("Z1", "ZP-2025-0001", {line("L1"), line("L2")})});
    const auto model = detail("Z1");
    // A folder where the document belongs: it cannot be replaced.
    const QString document = workspaceFile("_production/ZP-2025-0001/zlecenie.json");
    // The file has to go first, since a folder cannot be made under a name that is taken. The
    // inner folder keeps the outer one from being empty, so a plain delete does not clear it away
    // either.
    QFile::remove(document);
    QDir().mkpath(document + "/zajete");

    model->setStatus("L1", kProductionInProgress);
    const QString error = model->lines()->rows()[0].value("statusError").toString();
    EXPECT_TRUE(error.startsWith("⚠ Nie udało się zapisać statusu: ")) << error.toStdString();
    // Longer than the fixed beginning, so a reason has to follow it.
    EXPECT_GT(error.size(), QString("⚠ Nie udało się zapisać statusu: ").size());
    EXPECT_EQ(model->lines()->rows()[0].value("status").toString(), kProductionInProgress)
        << "the store keeps the change";
    // The error belongs to the line that was pressed, not to the whole order.
    EXPECT_EQ(model->lines()->rows()[1].value("statusError").toString(), "");
    EXPECT_TRUE(services.shown.isEmpty()) << "no message box";

    QDir(document).removeRecursively();
    // Another status than the one kept, since this view records nothing for a status the line
    // already has.
    model->setStatus("L1", kProductionDone);
    EXPECT_EQ(model->lines()->rows()[0].value("statusError").toString(), "");
}

TEST_F(ProductionScreensTest, OfferLinkWorksOnlyWhileTheOfferExists)
{
    NewOfferInput input;
    input.title = "Wałki";
    // A real offer with an id from the store, so one order has a working link and the other does
    // not.
    const Offer offer = offers->createOffer(input).value();
    ProductionOrder linked = order("Z1", "ZP-2025-0001");
    linked.offerId = offer.id;
    linked.offerNumber = offer.number;
    stored({linked, order("Z2", "ZP-2025-0002")});

    const auto gone = detail("Z2");
    EXPECT_EQ(gone->order().value("offerNumber").toString(), "OF-2025-0007");
    EXPECT_FALSE(gone->order().value("offerLinked").toBool());
    const QString before = router.path();
    // Without an offer the press must leave the path alone, not lead to a page that finds nothing.
    gone->goToOffer();
    EXPECT_EQ(router.path(), before);

    const auto model = detail("Z1");
    EXPECT_TRUE(model->order().value("offerLinked").toBool());
    model->goToOffer();
    EXPECT_EQ(router.path().toStdString(), "/offers/" + offer.id);

    ASSERT_TRUE(offers->deleteOffer(offer.id));
    // The model was open before the offer was deleted, so the link has to be checked against the
    // store again.
    EXPECT_FALSE(model->order().value("offerLinked").toBool());
}

TEST_F(ProductionScreensTest, OrderFolderOpensInTheFileManagerOrSaysWhyNot)
{
    stored({order("Z1", "ZP-2025-0001")});
    const auto model = detail("Z1");
    model->openOrderFolder();
    const QString folder = workspaceFile("_production/ZP-2025-0001");
    // Opening goes through the platform services, which record the path instead of starting a file
    // manager.
    EXPECT_EQ(lastShown().kind, "openPath");
    EXPECT_EQ(lastShown().text, folder);

    QDir(folder).removeRecursively();
    // The order is still in the store and only its folder is gone, so the folder itself has to be
    // looked for before it is opened.
    model->openOrderFolder();
    EXPECT_EQ(lastShown().title, "Błąd otwierania folderu");
    EXPECT_EQ(lastShown().text,
              "Nie udało się otworzyć folderu.\nŚcieżka: " + folder + "\n\nFolder nie istnieje: " + folder);
}

TEST_F(ProductionScreensTest, ArrowsWalkTheLinesAndStopAtTheEnds)
{
    stored({order("Z1", "ZP-2025-0001", {line("L1"), line("L2"), line("L3")}),
            order("Z2", "ZP-2025-0002", {line("M1")})});
    struct Case {
        const char* order;
        const char* line;
        const char* position;
        const char* previous; // where "‹" leads, "" when it is disabled
        const char* next;
    };
    const Case cases[] = {
        {"Z1", "L1", "1/3", "", "/production/Z1/c/L2"},
        {"Z1", "L2", "2/3", "/production/Z1/c/L1", "/production/Z1/c/L3"},
        {"Z1", "L3", "3/3", "/production/Z1/c/L2", ""},
        {"Z2", "M1", "1/1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " " + c.line);
        const auto model = component(c.order, c.line);
        const QVariantMap header = model->header();
        EXPECT_EQ(header.value("position").toString() + "/" + header.value("count").toString(), c.position);
        // The first character is zero only in an empty string, which stands here for a disabled
        // arrow.
        EXPECT_EQ(header.value("hasPrevious").toBool(), *c.previous != 0);
        EXPECT_EQ(header.value("hasNext").toBool(), *c.next != 0);
        // Pairs each move with the path it should lead to, so one check serves both directions.
        for (const auto& [move, target] : {std::pair{&ProductionComponentModel::goPrevious, c.previous},
                                           std::pair{&ProductionComponentModel::goNext, c.next}}) {
            // Starts every move from the same path, so an arrow that does nothing leaves exactly
            // this one.
            router.navigate("/production");
            (model.get()->*move)();
            // A move changes the route, not the model. From L2 the first move leads to L1, and the
            // next one still leads to L3, counted from L2.
            EXPECT_EQ(router.path(), *target ? QString(target) : QString("/production"));
        }
    }
}

TEST_F(ProductionScreensTest, ComponentViewLeadsBackToItsOrderItsCardAndItsOfferComponent)
{
    ProductionItem item = line("L1");
    item.sourceComponentId = "C7";
    ProductionOrder linked = order("Z1", "ZP-2025-0001", {item});
    // No such offer is stored. This model is given no offer store, so it builds the link from the
    // ids in the order alone.
    linked.offerId = "O1";
    stored({linked});
    const auto model = component("Z1", "L1");
    EXPECT_EQ(model->header().value("orderNumber").toString(), "ZP-2025-0001");
    EXPECT_EQ(model->header().value("offerNumber").toString(), "OF-2025-0007");
    model->back();
    EXPECT_EQ(router.path(), "/production/Z1");
    model->printCard();
    EXPECT_EQ(router.path(), "/production/Z1/c/L1/print");
    model->goToSourceOffer();
    EXPECT_EQ(router.path(), "/offers/O1/c/C7");

    // A missing line and a missing order are told apart: here the order is found, and only the
    // line is not.
    const auto noLine = component("Z1", "L9");
    EXPECT_TRUE(noLine->orderFound());
    EXPECT_FALSE(noLine->lineFound());
    const auto noOrder = component("Z9", "L1");
    EXPECT_FALSE(noOrder->orderFound());
    // Without an order there is no order page to return to, so the way back is the list.
    noOrder->back();
    EXPECT_EQ(router.path(), "/production");
}

TEST_F(ProductionScreensTest, ComponentViewSetsAStatusOnceAndShowsItAtTheEndOfTheHistory)
{
    // Times are stored in UTC and shown in local time, so the zone has to be fixed: 07:12 UTC in
    // March is 08:12 in Warsaw.
    const ScopedTimeZone warsaw("Europe/Warsaw");
    ProductionItem item = line("L1");
    // No author is recorded, so the entry shows its time without a name.
    item.statusHistory = {StatusChange{kProductionInProgress, "2025-03-05T07:12:00.000Z", std::nullopt}};
    item.status = kProductionInProgress;
    stored({order("Z1", "ZP-2025-0001", {item})});
    const auto model = component("Z1", "L1");
    ASSERT_EQ(model->history()->count(), 1);
    EXPECT_EQ(model->history()->rows()[0].value("time").toString(), "05.03.2025 08:12");

    model->setStatus(kProductionInProgress);
    EXPECT_EQ(model->history()->count(), 1);
    model->setStatus(kProductionDone);
    ASSERT_EQ(model->history()->count(), 2);
    const QVariantMap newest = model->history()->rows()[1];
    EXPECT_EQ(newest.value("label").toString(), "Gotowe");
    // The stores' set time, 12:00 UTC, shown in Warsaw time with the active user's name.
    EXPECT_EQ(newest.value("time").toString(), "01.01.2025 13:00 · Anna Nowak");
    EXPECT_EQ(model->line().value("status").toString(), kProductionDone);
    EXPECT_EQ(model->line().value("statusLabel").toString(), "Gotowe");

    // A folder where the document belongs: the next write fails and says so.
    const QString document = workspaceFile("_production/ZP-2025-0001/zlecenie.json");
    QFile::remove(document);
    QDir().mkpath(document + "/zajete");
    model->setStatus(kProductionExternal);
    EXPECT_TRUE(
        model->line().value("statusError").toString().startsWith("⚠ Nie udało się zapisać statusu: "));
    EXPECT_EQ(model->line().value("status").toString(), kProductionExternal);
    // The entry stays although the write failed: the one from the document, then done, then
    // external.
    EXPECT_EQ(model->history()->count(), 3);
}

TEST_F(ProductionScreensTest, DrawingsAreReadFromTheOrderFolderThePdfFirst)
{
    ProductionItem pair = line("L1");
    pair.pdf = "a.pdf";
    pair.stepFile = "a.step";
    ProductionItem modelOnly = line("L2");
    // A model file named in the PDF field, with its extension in capitals, has to be shown as the
    // model and leave the PDF empty.
    modelOnly.pdf = "wal.STP";
    ProductionItem unreadable = line("L3");
    unreadable.pdf = "zly.pdf";
    unreadable.stepFile = "zly.step";
    ProductionItem missing = line("L4");
    missing.pdf = "brak.pdf";
    stored({order("Z1", "ZP-2025-0001", {pair, modelOnly, unreadable, missing})});
    // brak.pdf is left out on purpose. zly.step does exist, so its empty bytes below come from not
    // being read.
    for (const char* name : {"a.pdf", "a.step", "wal.STP", "zly.step"})
        writeFile(workspaceFile(QString("_production/ZP-2025-0001/") + name), QByteArray("bajty ") + name);
    // A folder under the PDF's name cannot be read as a file.
    QDir().mkpath(workspaceFile("_production/ZP-2025-0001/zly.pdf"));

    struct Case {
        const char* line;
        const char* pdfName;
        const char* stepName;
        QByteArray pdf;
        QByteArray step;
    };
    const Case cases[] = {
        {"L1", "a.pdf", "a.step", "bajty a.pdf", "bajty a.step"},
        {"L2", "", "wal.STP", "", "bajty wal.STP"},
        {"L3", "zly.pdf", "zly.step", "", ""}, // the model is not read after the PDF failed
        {"L4", "brak.pdf", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto model = component("Z1", c.line);
        // The names come from the order and are there before any file has been read.
        EXPECT_EQ(model->pdfName(), c.pdfName);
        EXPECT_EQ(model->stepName(), c.stepName);
        // The files are read in the background. waitFor can also end by running out of time, so
        // the next line checks the state again.
        waitFor([&] { return model->drawingsLoaded(); });
        ASSERT_TRUE(model->drawingsLoaded());
        EXPECT_EQ(model->pdfData(), c.pdf);
        EXPECT_EQ(model->stepData(), c.step);
    }
}

// The parser looks only at the form of the text. Empty ids such as those in "WXPROD::" pass, and
// whether the line exists is for the scanner to find out.
TEST(JobCardCodeTest, OnlyTheExactPrefixAndThreePiecesMakeACode)
{
    struct Case {
        const char* text;
        std::optional<JobCardCode> code;
    };
    const Case cases[] = {
        {"WXPROD:Z1:L1", JobCardCode{"Z1", "L1"}},
        {"WXPROD::", JobCardCode{"", ""}},
        {"wxprod:Z1:L1", std::nullopt},
        {"WXPROD:Z1:L1:X", std::nullopt},
        {"WXPROD:Z1", std::nullopt},
        {"WXPROD Z1 L1", std::nullopt},
        {"", std::nullopt},
    };
    // Building is the reverse of parsing: prefix, order id and line id joined by colons.
    EXPECT_EQ(jobCardPayload({"K3X9Q2ABCD", "L7M4P0EFGH"}), "WXPROD:K3X9Q2ABCD:L7M4P0EFGH");
    for (const Case& c : cases)
        EXPECT_EQ(parseJobCardPayload(c.text), c.code) << c.text;
}

TEST_F(ProductionScreensTest, ScannerFindsTheLineOfACodeAndRecordsEveryPress)
{
    ProductionItem item = line("L1", kProductionInProgress);
    item.quantity = 12;
    item.materialName = "S355";
    item.materialSummary = "⌀25×120 mm";
    stored({order("Z1", "ZP-2025-0001", {item, line("L2")})});
    ProductionScanModel model(*production, router);

    struct Scan {
        const char* text;
        const char* error;
        const char* title; // of the card shown, "" for none
    };
    // Spaces and tabs around a code are dropped. A text of the wrong form and a well-formed code
    // without a line get different messages, so the user knows whether to scan again.
    const Scan scans[] = {
        {"  WXPROD:Z1:L1 \t", "", "Wałek L1"},
        {"wxprod:Z1:L1", "Nieznany kod — spróbuj ponownie", ""},
        {"WXPROD:Z1:L1:X", "Nieznany kod — spróbuj ponownie", ""},
        {"WXPROD::", "Nie znaleziono komponentu dla tego kodu", ""},
        {"WXPROD:Z1:L9", "Nie znaleziono komponentu dla tego kodu", ""},
        {"WXPROD:Z1:L2", "", "Wałek L2"},
    };
    // One model takes all the scans in turn, so each has to clear what the last one left: the
    // second must remove the card shown by the first.
    for (const Scan& scan : scans) {
        SCOPED_TRACE(scan.text);
        model.submit(scan.text);
        EXPECT_EQ(model.error(), scan.error);
        EXPECT_EQ(model.found(), *scan.title != 0);
        EXPECT_EQ(model.card().value("title").toString(), scan.title);
    }

    model.submit("WXPROD:Z1:L1");
    EXPECT_EQ(model.card().value("details").toString(), "12 szt. · S355 · ⌀25×120 mm");
    // The status the line has: one more entry, and the confirmation.
    model.setStatus(kProductionInProgress);
    // Unlike the detail view, the scanner records a press of the status the line already has. The
    // line came without history, so this is its only entry.
    EXPECT_EQ(historyOf("Z1", "L1"), std::vector<std::string>{"in_progress Anna Nowak"});
    EXPECT_EQ(model.card().value("confirmation").toString(), "✓ Ustawiono status: W produkcji");
    model.setStatus(kProductionDone);
    EXPECT_EQ(model.card().value("statusLabel").toString(), "Gotowe");
    EXPECT_EQ(model.card().value("confirmation").toString(), "✓ Ustawiono status: Gotowe");

    // An empty Enter keeps what is shown; the same card again clears the confirmation.
    model.submit("   ");
    EXPECT_EQ(model.card().value("confirmation").toString(), "✓ Ustawiono status: Gotowe");
    model.submit("WXPROD:Z1:L1");
    EXPECT_TRUE(model.found());
    // Scanning the same card again counts as a new scan, so the old confirmation goes while the
    // card stays.
    EXPECT_EQ(model.card().value("confirmation").toString(), "");

    // A failed write: its line, no confirmation.
    const QString document = workspaceFile("_production/ZP-2025-0001/zlecenie.json");
    QFile::remove(document);
    QDir().mkpath(document + "/zajete");
    model.setStatus(kProductionExternal);
    // The store keeps the new status even now, so the confirmation has to depend on the write and
    // not on the status.
    EXPECT_EQ(model.card().value("confirmation").toString(), "");
    EXPECT_TRUE(model.card().value("statusError").toString().startsWith("⚠ Nie udało się zapisać statusu: "));
    EXPECT_TRUE(services.shown.isEmpty()) << "no message box";

    // Takes away the card and any message, ready for the next scan.
    model.clear();
    EXPECT_FALSE(model.found());
    EXPECT_EQ(model.error(), "");
    model.back();
    EXPECT_EQ(router.path(), "/production");
}

// A line gone from the store after it was scanned (its order rewritten without it, or the order's
// document removed from the workspace) finds nothing, as a scan of its code would; its buttons
// are gone with it, so no press can be lost in silence. A change to the line itself only shows.
TEST_F(ProductionScreensTest, ScannerDropsTheCardOfALineGoneFromTheStore)
{
    const ProductionOrder z1 = order("Z1", "ZP-2025-0001", {line("L1"), line("L2")});
    stored({z1, order("Z2", "ZP-2025-0002", {line("M1")})});
    ProductionScanModel model(*production, router);
    // Every order document as the workspace holds it.
    const auto documents = [this] {
        // Each entry holds a path and the file's text, so an added, removed or changed document
        // makes two lists differ.
        QStringList found;
        QDirIterator each(workspaceFile("_production"), {"zlecenie.json"}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (each.hasNext()) {
            const QString file = each.next();
            found << file + "\n" + QString::fromUtf8(readFile(file));
        }
        // The iterator promises no order, so two lists are comparable only when sorted.
        found.sort();
        return found;
    };

    model.submit("WXPROD:Z1:L1");
    model.setStatus(kProductionInProgress);
    // A copy with the press just made still in its history. Written back with another status, it
    // looks like a change from another workstation.
    ProductionOrder elsewhere = *production->orderById("Z1");
    elsewhere.components[0].status = kProductionDone;
    stored({elsewhere});
    EXPECT_TRUE(model.found());
    EXPECT_EQ(model.card().value("statusLabel").toString(), "Gotowe");
    // The confirmation tells what was pressed here, so it stays as it was while the label follows
    // the store.
    EXPECT_EQ(model.card().value("confirmation").toString(), "✓ Ustawiono status: W produkcji");

    struct Case {
        const char* what;
        const char* code;
        std::function<void()> remove;
    };
    // The second case needs Z2 to be still on disk after the first, which holds because stored()
    // rewrites Z1 and deletes nothing.
    const Case cases[] = {
        {"the line left out of its order", "WXPROD:Z1:L1",
         [&] { stored({order("Z1", "ZP-2025-0001", {line("L2")})}); }},
        {"the order's document removed", "WXPROD:Z2:M1",
         [&] {
             ASSERT_TRUE(QDir(workspaceFile("_production/ZP-2025-0002")).removeRecursively());
             ASSERT_TRUE(production->load());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.submit(c.code);
        model.setStatus(kProductionDone);
        // Makes sure there was a card with a confirmation, so that its absence after remove()
        // means something.
        ASSERT_EQ(model.card().value("confirmation").toString(), "✓ Ustawiono status: Gotowe");
        c.remove();
        EXPECT_FALSE(model.found());
        EXPECT_EQ(model.error(), "Nie znaleziono komponentu dla tego kodu");
        EXPECT_TRUE(model.card().isEmpty());
        // Taken after the removal, so the comparison covers only what the press itself might
        // write.
        const QStringList before = documents();
        model.setStatus(kProductionExternal);
        EXPECT_EQ(documents(), before) << "a press without a card writes nothing";
        EXPECT_FALSE(model.found());
    }
}

TEST_F(ProductionScreensTest, JobCardShowsTheLineAndItsLocallyMadeCode)
{
    ProductionItem item = line("L1");
    item.quantity = 12;
    item.materialSummary = "⌀25×120 mm";
    item.operations = {"Toczenie"};
    item.pdf = "wal.step";
    stored({order("Z1", "ZP-2025-0001", {item})});
    // The last dependency is the clock for the footer. Fixed here, it makes the date on the card
    // predictable.
    const auto open = [&](const char* lineId) {
        return std::make_unique<ProductionCardModel>(
            ProductionCardModel::Dependencies{*production, *bridge, router, *settings,
                                              [] { return std::string("2025-03-05T10:00:00.000Z"); }},
            "Z1", lineId);
    };
    const auto model = open("L1");
    const JobCard& card = model->card();
    EXPECT_EQ(card.orderNumber, "ZP-2025-0001");
    EXPECT_EQ(card.quantity, "12 szt.");
    // Only the summary is set, and it goes to the stock field; the material itself shows a dash.
    EXPECT_EQ(card.material, "—");
    EXPECT_EQ(card.stock, "⌀25×120 mm");
    EXPECT_TRUE(card.withoutPdf) << "a STEP file is no drawing to print";
    EXPECT_EQ(card.payload, "WXPROD:Z1:L1");
    EXPECT_EQ(card.footer, "Karta wygenerowana 05.03.2025 · Wycenix");

    // The code's picture is made in the background, so a new model begins in the loading state.
    EXPECT_TRUE(model->qrLoading());
    waitFor([&] { return !model->qrLoading(); });
    ASSERT_EQ(model->qrState(), QrState::Shown);
    EXPECT_EQ(model->qrImage().size(), QSize(kQrImageSize, kQrImageSize));

    // One painter for screen and paper; a narrow card puts the code under the lists.
    const qreal wide = paintJobCard(nullptr, card, model->qrImage(), model->qrState());
    // Without a painter the function only measures and returns the height. The last argument is
    // the width; at 600 the code moves below the lists and the card gets taller.
    const qreal narrow = paintJobCard(nullptr, card, model->qrImage(), model->qrState(), 600);
    EXPECT_GT(narrow, wide);
    QImage page(static_cast<int>(kJobCardWidth), static_cast<int>(wide), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // Painting has to return exactly the measured height, since the page was sized by it and a
    // taller card would be cut off.
    EXPECT_EQ(paintJobCard(&painter, card, model->qrImage(), model->qrState()), wide);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::black)) << "the card's frame";

    model->back();
    EXPECT_EQ(router.path(), "/production/Z1/c/L1");
    // The order is there, but its line is not; going back then leads to the list.
    const auto missing = open("L9");
    EXPECT_TRUE(missing->orderFound());
    EXPECT_FALSE(missing->lineFound());
    missing->back();
    EXPECT_EQ(router.path(), "/production");
}

TEST_F(ProductionScreensTest, PrintingAllCardsOpensTheFileAndTellsTheDrawingsLeftOut)
{
    ProductionItem drawn = line("L1");
    drawn.pdf = "plyta.pdf";
    ProductionItem missing = line("L2");
    missing.pdf = "brak.pdf";
    stored({order("Z1", "ZP-2025-0001", {drawn, missing}), order("Z2", "ZP-2025-0002")});
    // A real PDF from the fixtures, since the drawing has to be readable to be printed with the
    // cards. The second line's file is never written.
    writeFile(workspaceFile("_production/ZP-2025-0001/plyta.pdf"),
              readFile(QStringLiteral(WYCENIX_FIXTURES_DIR "/P0011_REV_E.pdf")));

    const auto empty = detail("Z2");
    empty->printAll();
    EXPECT_FALSE(empty->printer()->running()) << "an order without lines prints nothing";

    const auto model = detail("Z1");
    model->printAll();
    // Printing goes on in the background, so running() is true straight after the press.
    EXPECT_TRUE(model->printer()->running());
    model->printAll(); // a second press while it runs changes nothing
    waitFor([&] { return !model->printer()->running(); });
    const QString written = workspaceFile("_production/ZP-2025-0001/Karty-produkcyjne-ZP-2025-0001.pdf");
    EXPECT_EQ(model->printer()->savedPath(), written);
    EXPECT_EQ(model->printer()->error(), "");
    // A missing drawing is a warning and not an error: the cards are still written and opened.
    EXPECT_EQ(model->printer()->warnings(), "Wałek L2: nie znaleziono pliku rysunku.");
    // Exactly one entry, so the second press neither started another print nor opened the file
    // twice.
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(lastShown().kind, "openPath");
    EXPECT_EQ(lastShown().text, written);
    EXPECT_TRUE(readFile(written).startsWith("%PDF-"));
}

TEST_F(ProductionScreensTest, AFailedPrintIsToldBesideTheButtonAndOpensNothing)
{
    // The line's title becomes part of the card's file name, so the folder made below has to be
    // called exactly "Karta-Wałek L1.pdf".
    stored({order("Z1", "ZP-2025-0001", {line("L1")})});
    // A folder where the card's file would go keeps it from being written.
    ASSERT_TRUE(QDir().mkpath(workspaceFile("_production/ZP-2025-0001/Karta-Wałek L1.pdf")));
    const auto card = std::make_unique<ProductionCardModel>(
        ProductionCardModel::Dependencies{*production, *bridge, router, *settings,
                                          [] { return std::string("2025-03-05T10:00:00.000Z"); }},
        "Z1", "L1");
    card->print();
    // The failure is known only once the background work has ended; before that the error would
    // still be empty.
    waitFor([&] { return !card->printer()->running(); });
    EXPECT_TRUE(card->printer()->error().startsWith("Nie udało się przygotować wydruku: "))
        << card->printer()->error().toStdString();
    // No path is kept after a failure, so the screen has no file to offer.
    EXPECT_EQ(card->printer()->savedPath(), "");
    EXPECT_TRUE(services.shown.isEmpty()) << "nothing opened, no message box";
}

} // namespace
} // namespace wycenix
