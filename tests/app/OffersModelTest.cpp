/*
 * Checks the offer list as the user sees it: its order, search, status filter, money totals, and
 * the deleting and duplicating of offers. Offers are written to the workspace as documents and
 * reach the model only once the store has loaded them; later changes to the store or the settings
 * must show in the rows without another load. Dialogs are answered from a scripted queue and
 * recorded, and navigation is read from the router.
 */
#include "screens/OffersModel.h"

#include "StoreFixture.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "wycenix/domain/DocumentText.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/OfferTotals.h"

#include <QSignalSpy>
#include <QVariantMap>

namespace wycenix {
namespace {

// A workspace holding four offers written as documents, read by a real offer store.
class OffersModelTest : public StoreFixture {
protected:
    // The client "k1" is in the settings before the store and the model exist, so offers carrying
    // that id show a company name from the first load.
    OffersModelTest()
    {
        settings->update([](AppSettings& s) {
            Client client;
            client.id = "k1";
            client.company = "Hydro-Tech";
            s.clients = {client};
        });
        store = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        model = std::make_unique<OffersModel>(*store, *settings, *bridge, router);
    }

    // An offer worth `worth` per its one component, stored in its own folder.
    Offer put(const std::string& number, const std::string& status, std::optional<std::string> clientId,
              double worth)
    {
        // Writes to disk only: the store does not know the offer until it loads. The returned copy
        // lets a test alter the offer and save it again, or compare with it later.
        Offer offer;
        offer.id = "id-" + number;
        // The number doubles as the folder name, and the id is the number with "id-" in front, so
        // tests can build all three from one string.
        offer.number = offer.folder = number;
        offer.title = "Korpus " + number;
        offer.status = status;
        offer.clientId = std::move(clientId);
        offer.createdAt = "2025-03-05T10:00:00.000Z";
        // Late in the evening on purpose: two hours east of UTC this is already 5 April, 00:30, so
        // a day taken from local time would differ from the UTC day.
        offer.validUntil = "2025-04-04T22:30:00.000Z";
        OfferComponent component;
        component.id = "c-" + number;
        component.pdf = "a.pdf";
        // The only cost in the offer, so its list value equals `worth`: 1000 here shows as 1000 in
        // the totals.
        component.otherCosts = {OtherCost{.costPerPart = worth}};
        offer.components = {component};
        writeFile(workspaceFile(QString::fromStdString(number) + "/a.pdf"), "%PDF-1.4");
        EXPECT_TRUE(bridge->saveOfferFile(workspace(), number, toDocumentText(offer.toJson())));
        return offer;
    }

    // The numbers in row order, so comparing the result checks the sorting as well as the
    // selection.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (const QVariantMap& row : model->rows()->rows())
            numbers << row.value("number").toString();
        return numbers;
    }

    // The model is built on the router and the store, so it is declared last and destroyed first.
    Router router;
    std::unique_ptr<OfferStore> store;
    std::unique_ptr<OffersModel> model;
};

TEST_F(OffersModelTest, SearchFindsStatusLabelsAndOffersOfDeletedClientsThroughTheDash)
{
    put("OF-2024-0099", kOfferAccepted, "k1", 100);
    put("OF-2025-0011", kOfferDraft, "deleted-client", 200);
    put("OF-2025-0012", kOfferSent, std::nullopt, 300);
    put("OF-2025-0010", kOfferRejected, "k1", 400);
    ASSERT_TRUE(store->load());

    // All four share one creation time and were written in a different order; the list runs from
    // the highest number down.
    EXPECT_EQ(shownNumbers(), (QStringList{"OF-2025-0012", "OF-2025-0011", "OF-2025-0010", "OF-2024-0099"}));
    const QVariantMap first = model->rows()->rows().front();
    EXPECT_EQ(first.value("client"), "—");
    EXPECT_EQ(first.value("statusLabel"), "Wysłana");
    EXPECT_EQ(first.value("preparedBy"), "—");
    EXPECT_EQ(first.value("created"), "05.03.2025");

    // No number, title or company contains this text, so the match can come only from the status
    // label.
    model->setQuery("zaakcept");
    EXPECT_EQ(shownNumbers(), QStringList{"OF-2024-0099"});
    // A missing client and a deleted one both show the dash, and both are found by it. No offer
    // here names a preparer, so a search that also looked at that column would return all four.
    model->setQuery("—");
    EXPECT_EQ(shownNumbers(), (QStringList{"OF-2025-0012", "OF-2025-0011"}));
    // The filter narrows the search still in force: of the two dash offers only the draft remains.
    model->setFilter(kOfferDraft);
    EXPECT_EQ(shownNumbers(), QStringList{"OF-2025-0011"});
    model->setQuery("nic takiego");
    EXPECT_TRUE(model->rows()->rows().isEmpty());

    // A client renamed in the settings shows at once.
    model->setFilter({});
    model->setQuery("hydro");
    // "Hydro-Tech" contains the query "hydro", "Hydraulika" does not, so the rows must empty
    // without a reload or a new query.
    settings->update([](AppSettings& s) { s.clients.front().company = "Hydraulika"; });
    EXPECT_TRUE(model->rows()->rows().isEmpty());
}

// A workspace that cannot be read (its share not connected) is never shown as one without offers;
// once it reads again the list is back.
TEST_F(OffersModelTest, AWorkspaceThatCannotBeReadIsNotShownAsEmpty)
{
    put("OF-2025-0010", kOfferDraft, "k1", 100);
    const QString folder = QString::fromStdString(workspace());
    const auto readAgain = [&] {
        store->loadInBackground();
        waitFor([&] { return !store->loading(); });
    };
    // Renaming the folder makes the workspace path vanish while its content stays intact for the
    // second half of the test.
    ASSERT_TRUE(QDir().rename(folder, folder + "-odlaczony"));
    readAgain();
    // An empty workspace has zero rows too; this flag is what tells the two apart.
    EXPECT_TRUE(model->unread());
    EXPECT_EQ(model->rows()->rowCount(), 0);

    ASSERT_TRUE(QDir().rename(folder + "-odlaczony", folder));
    readAgain();
    EXPECT_FALSE(model->unread());
    EXPECT_EQ(shownNumbers(), QStringList{"OF-2025-0010"});
}

TEST_F(OffersModelTest, ALargeListAnswersAChangedOfferWithOneRowAndANewFilterWithOneReset)
{
    // 2,000 small documents, one of them the bearing the search looks for.
    constexpr int kOffers = 2000;
    // Picked by i % 4, so each status gets 500 of the 2,000 offers; sent ones are 1, 5, 9 up to
    // 1997.
    const char* const statuses[] = {kOfferDraft, kOfferSent, kOfferAccepted, kOfferRejected};
    for (int i = 1; i <= kOffers; ++i) {
        // Padded to four digits, so 7 becomes OF-2024-0007 and the numbers sort alike as text and
        // as values.
        const QString number = QStringLiteral("OF-2024-%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString title =
            i == 1234 ? QStringLiteral("Łożysko kulkowe") : QStringLiteral("Wałek %1").arg(i);
        writeFile(workspaceFile(number + "/oferta.json"),
                  QStringLiteral(R"({"id": "id-%1", "number": "%1", "title": "%2", "status": "%3",)"
                                 R"( "createdAt": "2024-01-01T10:00:00.000Z"})")
                      .arg(number, title, QString::fromLatin1(statuses[i % 4]))
                      .toUtf8());
    }
    ASSERT_TRUE(store->load());
    RecordListModel& rows = *model->rows();
    ASSERT_EQ(rows.count(), kOffers);
    // The spies start after the load, so they count only the signals of the steps below.
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);

    // Only the title changes, which does not affect the order: one signal covering a single row is
    // expected, with no reset.
    Offer renamed = *store->offerById("id-OF-2024-2000");
    renamed.title = "Wałek pośredni";
    ASSERT_TRUE(store->saveOffer(renamed));
    ASSERT_EQ(changed.size(), 1);
    const int row = rows.indexOf("id-OF-2024-2000");
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), row);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), row);
    EXPECT_EQ(rows.rows()[row].value("title"), "Wałek pośredni");

    // A new offer is one row more at the top, a deleted one a row less; nothing else moves.
    const Result<Offer> created = store->createOffer({.title = "Tuleja"});
    ASSERT_TRUE(created);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(rows.idAt(0), QString::fromStdString(created.value().id));
    ASSERT_TRUE(store->deleteOffer("id-OF-2024-0007"));
    ASSERT_EQ(removed.size(), 1);
    // One created and one deleted leave the count at 2,000.
    EXPECT_EQ(rows.count(), kOffers);
    EXPECT_EQ(rows.indexOf("id-OF-2024-0007"), -1);
    // Still the one signal from the rename: adding and removing a row must not repaint the others.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(resets.size(), 0);

    model->setFilter(kOfferSent);
    EXPECT_EQ(resets.size(), 1);
    // 500 offers. The deleted number 7 had 7 % 4 = 3, a rejected one, so the sent offers are all
    // still there.
    EXPECT_EQ(rows.count(), kOffers / 4);
    EXPECT_EQ(changed.size(), 1);

    model->setFilter({});
    // Both spellings must find "Łożysko kulkowe", so case is ignored for Polish letters too. The
    // "Wałek" titles contain ł but not "łoż".
    for (const char* typed : {"łoż", "ŁOŻ"}) {
        model->setQuery(QString::fromUtf8(typed));
        EXPECT_EQ(shownNumbers(), QStringList{"OF-2024-1234"}) << typed;
    }
}

TEST_F(OffersModelTest, PipelineCountsDraftsAndSentOffersAtTheirUndiscountedListValue)
{
    put("OF-2025-0001", kOfferDraft, std::nullopt, 1000);
    Offer sent = put("OF-2025-0002", kOfferSent, "k1", 2000);
    put("OF-2025-0003", kOfferAccepted, "k1", 40000);
    put("OF-2025-0004", kOfferRejected, "k1", 80000);
    // Discount and currency change neither the list value nor the pipeline.
    sent.currency = "EUR";
    sent.exchangeRate = 4.3;
    sent.discountPct = 50;
    sent.shippingFlat = 150;
    // Replaces the document that put wrote; the changes to `sent` would otherwise stay in memory
    // only.
    ASSERT_TRUE(bridge->saveOfferFile(workspace(), sent.folder, toDocumentText(sent.toJson())));
    ASSERT_TRUE(store->load());

    // The draft, the sent offer and its shipping make 3150. The 50 % discount and the rate of 4.3
    // are not applied, and the accepted 40000 and rejected 80000 are left out.
    const double pipeline = 1000 + 2000 + 150;
    EXPECT_EQ(model->countLine(), QString::fromStdString("4 ofert · pipeline " + formatMoney(pipeline)));
    // With the highest number first, index 2 is OF-2025-0002: 2000 plus 150 shipping.
    EXPECT_EQ(model->rows()->rows()[2].value("value"), QString::fromStdString(formatMoney(2150)));

    // Stored amounts are in the base currency, and they show in it.
    settings->update([](AppSettings& s) { s.defaultCurrency = "EUR"; });
    // The amount stays 3150 and only the currency sign changes: nothing is converted. The spaces
    // are non-breaking ones.
    EXPECT_EQ(model->countLine(), "4 ofert · pipeline 3\u00a0150,00\u00a0€");
    EXPECT_EQ(model->rows()->rows()[2].value("value"), "2\u00a0150,00\u00a0€");
}

TEST_F(OffersModelTest, DeletingAsksWithTheNumberAndTitleAndRemovesTheFolder)
{
    put("OF-2025-0001", kOfferDraft, std::nullopt, 10);
    ASSERT_TRUE(store->load());
    // Answers are used in order: the first removal is refused, the second confirmed.
    services.confirmAnswers << false << true;

    model->remove("id-OF-2025-0001");
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0].title, "Usuń ofertę");
    EXPECT_EQ(services.shown[0].text, "Usunąć ofertę OF-2025-0001 (Korpus OF-2025-0001) wraz ze WSZYSTKIMI "
                                      "rysunkami i danymi? Tej operacji nie można cofnąć.");
    // After the refusal the folder must be untouched, drawing included.
    EXPECT_TRUE(QFile::exists(workspaceFile("OF-2025-0001/a.pdf")));

    model->remove("id-OF-2025-0001");
    EXPECT_FALSE(QDir(workspaceFile("OF-2025-0001")).exists());
    EXPECT_TRUE(model->rows()->rows().isEmpty());
}

TEST_F(OffersModelTest, AnOfferWithADamagedDocumentIsNotDeleted)
{
    // The comma before the closing brace makes this invalid JSON. The folder is still listed,
    // marked as damaged, rather than dropped.
    writeFile(workspaceFile("OF-2025-0002/oferta.json"), "{\"number\": \"OF-2025-0002\",}");
    writeFile(workspaceFile("OF-2025-0002/a.pdf"), "%PDF-1.4");
    ASSERT_TRUE(store->load());
    ASSERT_EQ(store->summaries().size(), 1u);
    services.confirmAnswers << true;

    // The document states no id, so the one the store assigned is read from its summary.
    model->remove(QString::fromStdString(store->summaries().front().id));
    // The confirmation comes first, then the alert telling why the deletion was refused.
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown[1].kind, "alert");
    EXPECT_EQ(services.shown[1].text,
              "Nie udało się usunąć oferty OF-2025-0002: Folder oferty zawiera uszkodzony dokument "
              "oferta.json, więc nie został usunięty. Sprawdź dokument i usuń folder ręcznie.");
    // The damaged document must survive byte for byte, since it may still be repaired by hand.
    EXPECT_EQ(readFile(workspaceFile("OF-2025-0002/oferta.json")), "{\"number\": \"OF-2025-0002\",}");
    EXPECT_EQ(shownNumbers(), QStringList{"OF-2025-0002"});
    EXPECT_TRUE(model->rows()->rows()[0].value("damaged").toBool());
}

TEST_F(OffersModelTest, DuplicateKeepsTheSourceValidityForAnEmptyDateAndDropsTheClientForNone)
{
    const Offer source = put("OF-2025-0001", kOfferSent, "k1", 10);
    ASSERT_TRUE(store->load());
    const QVariantMap shown = model->duplicateSource("id-OF-2025-0001");
    EXPECT_EQ(shown.value("clientId"), "k1");
    EXPECT_EQ(shown.value("validDay"), "2025-04-04"); // the UTC calendar day

    // A blank title falls back to the source's, while an empty client means none at all; the empty
    // day keeps the source's validity to the exact time.
    model->duplicate("id-OF-2025-0001", "  ", "", "");
    // The highest number comes first, so the front summary is the copy just made.
    const OfferSummary copy = store->summaries().front();
    EXPECT_EQ(copy.number, "OF-2025-0002");
    EXPECT_EQ(copy.title, source.title);
    EXPECT_EQ(copy.clientId, std::nullopt);
    EXPECT_EQ(copy.validUntil, source.validUntil);
    EXPECT_EQ(copy.status, kOfferDraft);
    EXPECT_EQ(router.path(), QString::fromStdString("/offers/" + copy.id));

    // Spaces around the title are trimmed, and a chosen day is stored as midnight UTC.
    model->duplicate("id-OF-2025-0001", " Kopia ", "k1", "2025-05-07");
    EXPECT_EQ(store->summaries().front().title, "Kopia");
    EXPECT_EQ(store->summaries().front().clientId, "k1");
    EXPECT_EQ(store->summaries().front().validUntil, "2025-05-07T00:00:00.000Z");

    // An impossible day keeps the source's validity as well.
    model->duplicate("id-OF-2025-0001", "Kopia 2", "", "2025-02-31");
    EXPECT_EQ(store->summaries().front().title, "Kopia 2");
    EXPECT_EQ(store->summaries().front().validUntil, source.validUntil);
}

} // namespace
} // namespace wycenix
