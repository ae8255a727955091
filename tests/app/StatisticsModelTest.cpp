/*
 * Checks the figures that a StatisticsModel works out from stored offers: year and month
 * selection, tiles, trend bars, status arcs and rankings. Each test writes offer documents with
 * put(), has the store read them with load() and only then builds a model. Offers put later reach
 * a live model after another load(). The expected values are worked out by hand from the few
 * amounts put in, so changing an amount or a date means recomputing the expectations of that test.
 */
#include "screens/StatisticsModel.h"

#include "StoreFixture.h"
#include "stores/OfferStore.h"
#include "wycenix/domain/DocumentText.h"

#include <QVariantMap>

namespace wycenix {
namespace {

// A workspace with offers written as documents, read by a real offer store; the model's clock
// stands in 2025 in every time zone (1 January, 12:00 UTC).
class StatisticsModelTest : public StoreFixture {
protected:
    StatisticsModelTest()
    {
        // The client comes first because put() assigns its offers to "k1", and the client ranking
        // groups them by client.
        settings->update([](AppSettings& s) { s.clients = {Client{.id = "k1", .company = "Hydro-Tech"}}; });
        store = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
    }

    // Only writes files. The store learns of the offer at its next load(). The number serves as
    // offer number, folder name and part of the ids, so a number used twice would write to the
    // same place.
    void put(const std::string& number, const std::string& status, const std::string& createdAt, double worth)
    {
        Offer offer;
        offer.id = "id-" + number;
        offer.number = offer.folder = number;
        offer.status = status;
        offer.clientId = "k1";
        offer.createdAt = createdAt;
        OfferComponent component;
        component.id = "c-" + number;
        component.pdf = "a.pdf";
        // One flat cost is the only priced item, so the offer's value equals `worth`: offers of
        // 400 and 100 add up to 500,00.
        component.otherCosts = {OtherCost{.costFlat = worth}};
        offer.components = {component};
        writeFile(workspaceFile(QString::fromStdString(number) + "/a.pdf"), "%PDF-1.4");
        EXPECT_TRUE(bridge->saveOfferFile(workspace(), number, toDocumentText(offer.toJson())));
    }

    std::unique_ptr<StatisticsModel> model()
    {
        return std::make_unique<StatisticsModel>(*store, *settings, fixedSources().nowMs);
    }

    // QList::at() needs an index within range, so the number of rows has to be certain before this
    // is called.
    static QVariantMap row(RecordListModel* list, int index) { return list->rows().at(index); }

    // As a member of the derived class it is destroyed before the settings and the bridge it was
    // built on.
    std::unique_ptr<OfferStore> store;
};

TEST_F(StatisticsModelTest, StartsInTheCurrentYearAndRecountsWhenTheOffersChange)
{
    // The only offer lies outside the current year: the period is empty, yet noOffers() is false,
    // and 2025 still gets a chip.
    put("OF-2024-0001", kOfferAccepted, "2024-06-10T10:00:00.000Z", 400);
    ASSERT_TRUE(store->load());
    const auto stats = model();
    EXPECT_EQ(stats->year(), 2025);
    EXPECT_EQ(stats->month(), 0);
    EXPECT_EQ(stats->emptyText(), "Brak ofert w wybranym okresie.");
    EXPECT_FALSE(stats->noOffers());
    ASSERT_EQ(stats->yearChips()->count(), 2);
    EXPECT_EQ(row(stats->yearChips(), 0).value("year"), 2025);
    EXPECT_EQ(row(stats->yearChips(), 1).value("year"), 2024);

    // The store's new offers count at once, and a new base currency shows on every amount.
    put("OF-2025-0001", kOfferAccepted, "2025-01-01T10:00:00.000Z", 100);
    put("OF-2025-0002", kOfferAccepted, "2025-03-01T10:00:00.000Z", 50);
    put("OF-2025-0003", kOfferRejected, "2025-03-01T10:00:00.000Z", 9000);
    ASSERT_TRUE(store->load());
    EXPECT_EQ(stats->emptyText(), "");
    // 100 + 50 accepted; the rejected 9000 adds nothing to the revenue.
    EXPECT_EQ(row(stats->tiles(), 0).value("text"), "150,00\u00a0zł");
    // Two accepted out of three offers, rounded.
    EXPECT_EQ(row(stats->tiles(), 1).value("text"), "67%");
    EXPECT_EQ(row(stats->clientRanking(), 0).value("text"), "150,00\u00a0zł");
    // Only the currency sign changes; the amounts are not converted.
    settings->update([](AppSettings& s) { s.defaultCurrency = "EUR"; });
    EXPECT_EQ(row(stats->tiles(), 0).value("text"), "150,00\u00a0€");
    EXPECT_EQ(row(stats->trend(), 0).value("text"), "100,00\u00a0€");
}

TEST_F(StatisticsModelTest, ChipsChooseThePeriodAndAYearResetsTheMonth)
{
    put("OF-2024-0001", kOfferAccepted, "2024-06-10T10:00:00.000Z", 400);
    put("OF-2025-0001", kOfferAccepted, "2025-03-10T10:00:00.000Z", 100);
    ASSERT_TRUE(store->load());
    const auto stats = model();
    ASSERT_EQ(stats->months()->count(), 12);
    EXPECT_FALSE(row(stats->months(), 0).value("hasOffers").toBool());
    EXPECT_TRUE(row(stats->months(), 2).value("hasOffers").toBool());
    EXPECT_EQ(row(stats->months(), 2).value("label"), "Mar");

    // Months count from 1 while rows count from 0: this is February, whose 28 days give the trend
    // its bars, whereas row 2 above is March.
    stats->selectMonth(2); // a month without offers can be chosen
    EXPECT_EQ(stats->month(), 2);
    EXPECT_EQ(stats->emptyText(), "Brak ofert w wybranym okresie.");
    EXPECT_EQ(stats->trend()->count(), 28);

    // Year 0 stands for all years: there are no months to choose, and the trend goes by year.
    stats->selectYear(0);
    EXPECT_EQ(stats->year(), 0);
    EXPECT_EQ(stats->month(), 0);
    EXPECT_EQ(stats->months()->count(), 0);
    EXPECT_EQ(stats->trendTitle(), "Trend przychodu wg roku (wygrane)");
    stats->selectMonth(3); // no month without a year
    EXPECT_EQ(stats->month(), 0);
    EXPECT_EQ(row(stats->tiles(), 0).value("text"), "500,00\u00a0zł");

    stats->selectYear(2024);
    EXPECT_EQ(stats->year(), 2024);
    EXPECT_EQ(stats->trendTitle(), "Trend przychodu wg miesiąca (wygrane)");
}

TEST_F(StatisticsModelTest, TrendBarsFillTheChartFrameAndCrowdedOnesLeaveEmptyAmountsOut)
{
    put("OF-2025-0001", kOfferAccepted, "2025-03-10T10:00:00.000Z", 100);
    put("OF-2025-0002", kOfferAccepted, "2025-05-10T10:00:00.000Z", 25);
    ASSERT_TRUE(store->load());
    const auto stats = model();

    ASSERT_EQ(stats->trend()->count(), 12);
    EXPECT_FALSE(stats->crowdedTrend());
    // The bars share a width of 520 that begins at x = 40. A slot is about 43.33 wide and keeps 2
    // free on either side of its bar.
    const double slot = 520.0 / 12;
    EXPECT_DOUBLE_EQ(row(stats->trend(), 0).value("x").toDouble(), 42);
    EXPECT_DOUBLE_EQ(row(stats->trend(), 11).value("x").toDouble(), 40 + 11 * slot + 2);
    EXPECT_DOUBLE_EQ(row(stats->trend(), 0).value("width").toDouble(), slot - 4);
    // The largest amount, 100 in March, gets the full 114. May's 25 gets a quarter, 28.5, and an
    // empty month still a stub of 2.
    EXPECT_DOUBLE_EQ(row(stats->trend(), 2).value("height").toDouble(), 114);
    EXPECT_DOUBLE_EQ(row(stats->trend(), 4).value("height").toDouble(), 114 / 4.0);
    EXPECT_DOUBLE_EQ(row(stats->trend(), 0).value("height").toDouble(), 2);
    EXPECT_TRUE(row(stats->trend(), 0).value("showAmount").toBool());
    EXPECT_TRUE(row(stats->trend(), 0).value("empty").toBool());

    stats->selectMonth(3);
    ASSERT_EQ(stats->trend()->count(), 31);
    EXPECT_TRUE(stats->crowdedTrend());
    // With 31 days the gap shrinks from 4 to 2, leaving bars about 14.8 wide. Row 9 is 10 March,
    // the one day with an amount.
    EXPECT_DOUBLE_EQ(row(stats->trend(), 0).value("width").toDouble(), 520.0 / 31 - 2);
    EXPECT_FALSE(row(stats->trend(), 0).value("showAmount").toBool());
    EXPECT_TRUE(row(stats->trend(), 9).value("showAmount").toBool());
    EXPECT_EQ(row(stats->trend(), 9).value("label"), "10");
}

TEST_F(StatisticsModelTest, StatusArcsRunClockwiseFromTheTopAndRankingBarsShareTheLargest)
{
    put("OF-2025-0001", kOfferAccepted, "2025-03-10T10:00:00.000Z", 100);
    put("OF-2025-0002", kOfferDraft, "2025-03-10T10:00:00.000Z", 10);
    put("OF-2025-0003", kOfferDraft, "2025-03-10T10:00:00.000Z", 10);
    put("OF-2025-0004", kOfferRejected, "2025-03-10T10:00:00.000Z", 10);
    ASSERT_TRUE(store->load());
    const auto stats = model();

    EXPECT_EQ(stats->statusTotal(), 4);
    ASSERT_EQ(stats->statuses()->count(), 4);
    const QList<QVariantMap>& arcs = stats->statuses()->rows();
    // Angles start at -90, the top. Two drafts of four offers take 180 degrees, a status without
    // offers keeps its row with a sweep of 0, and the last two take 90 each.
    EXPECT_EQ(arcs[0].value("startAngle").toDouble(), -90);
    EXPECT_EQ(arcs[0].value("sweepAngle").toDouble(), 180);
    EXPECT_EQ(arcs[1].value("sweepAngle").toDouble(), 0);
    EXPECT_EQ(arcs[2].value("startAngle").toDouble(), 90);
    EXPECT_EQ(arcs[3].value("startAngle").toDouble(), 180);
    EXPECT_EQ(arcs[3].value("color"), "#ff5e7a");

    EXPECT_EQ(stats->rankingTitles().at(1), "Najlepsi handlowcy (wygrane)");
    ASSERT_EQ(stats->salespersonRanking()->count(), 1);
    // No offer names a salesperson, so all of them fall into one row, which is also the largest
    // and therefore 100 percent.
    EXPECT_EQ(row(stats->salespersonRanking(), 0).value("label"), "Nieprzypisany");
    EXPECT_DOUBLE_EQ(row(stats->salespersonRanking(), 0).value("percent").toDouble(), 100);
}

} // namespace
} // namespace wycenix
