/*
 * Checks the figures of the sales dashboard for small sets of offers built in memory. The helpers
 * make offers whose price is a flat cost, so the expected sums can be worked out by hand;
 * statistics() then summarizes them and builds the tiles, trend, statuses and rankings for a
 * period. The current moment is a constant, and tests that depend on calendar days set the time
 * zone first. Tiles are addressed by position: won revenue, conversion, mean margin, average won
 * value.
 */
#include "wycenix/domain/SalesStatistics.h"

#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

constexpr std::int64_t kNow = 1765800000000; // 2025-12-15T12:00:00Z
// Expected amounts contain this no-break space between thousands and before the currency; an
// ordinary space looks the same in the source but makes the comparison fail.
constexpr const char* kNbsp = "\u00a0";

// A component priced at exactly `price` (a flat cost, no margin) machined by `steps`.
OfferComponent part(double price, std::string material = "S235", std::vector<std::string> steps = {})
{
    // The price rests on the defaults of the other members, so a test may change quantity or
    // margin only where it doesn't expect this exact price.
    OfferComponent component;
    component.otherCosts = {OtherCost{.costFlat = price}};
    component.material.name = std::move(material);
    for (std::string& step : steps)
        component.machining.push_back(MachiningStep{.name = std::move(step)});
    return component;
}

Offer offer(const std::string& status, const std::string& createdAt,
            std::vector<OfferComponent> components = {})
{
    Offer made;
    // Offers with equal status and date share one id and number. Several tests add such twins and
    // expect each to count, so the statistics must not merge offers by id.
    made.id = made.number = status + createdAt;
    made.status = status;
    made.createdAt = createdAt;
    made.components = std::move(components);
    return made;
}

Offer won(double price, const std::string& createdAt = "2025-06-10T10:00:00.000Z")
{
    return offer(kOfferAccepted, createdAt, {part(price)});
}

// An empty period means all years; a year alone or a year with a month narrows it. Going through
// summarizeOffers means that the tests cover the pricing of the offers too, not just the sums.
SalesStatistics statistics(const std::vector<Offer>& offers, StatisticsPeriod period = {},
                           const std::vector<Client>& clients = {}, std::string_view currency = "PLN")
{
    return buildSalesStatistics(summarizeOffers(offers), clients, period, kNow, currency);
}

std::vector<std::string> labels(const std::vector<LabelledAmount>& rows)
{
    std::vector<std::string> result;
    for (const LabelledAmount& row : rows)
        result.push_back(row.label);
    return result;
}

// Returns a reference into the given statistics, so these must be kept in a variable for as long
// as the ranking is used. A missing title throws, which fails the test with the title in the
// message; an ASSERT can't stand in a function that returns a value.
const Ranking& ranking(const SalesStatistics& stats, const std::string& title)
{
    for (const Ranking& each : stats.rankings) {
        if (each.title == title)
            return each;
    }
    throw std::runtime_error("no ranking " + title);
}

} // namespace

TEST(SalesStatistics, WinRateCountsWonAgainstDecidedOffersOnly)
{
    struct Case {
        int won, rejected, open;
        const char* rate;
        const char* decided;
    };
    // The rate is won / (won + rejected): 3 of 4 gives 75%, 5 of 8 is 62.5 and rounds up to 63%, 1
    // of 3 gives 33%. With no decision at all the divisor would be zero, and the expected result
    // is 0%.
    for (const Case& c : {Case{3, 1, 2, "75%", "4 decyzji"}, Case{5, 3, 0, "63%", "8 decyzji"},
                          Case{0, 0, 4, "0%", "0 decyzji"}, Case{0, 2, 0, "0%", "2 decyzji"},
                          Case{1, 2, 0, "33%", "3 decyzji"}}) {
        std::vector<Offer> offers;
        for (int i = 0; i < c.won; ++i)
            offers.push_back(won(100));
        for (int i = 0; i < c.rejected; ++i)
            offers.push_back(offer(kOfferRejected, "2025-06-10T10:00:00.000Z", {part(100)}));
        // Open offers alternate between draft and sent, starting with a draft, so both kinds are
        // shown to stay out of the rate.
        for (int i = 0; i < c.open; ++i)
            offers.push_back(
                offer(i % 2 ? kOfferSent : kOfferDraft, "2025-06-10T10:00:00.000Z", {part(100)}));
        const SalesStatistics stats = statistics(offers);
        SCOPED_TRACE(std::to_string(c.won) + " won, " + std::to_string(c.rejected) + " rejected");
        EXPECT_EQ(stats.tiles[1].label, "Konwersja");
        EXPECT_EQ(stats.tiles[1].text, c.rate);
        EXPECT_EQ(stats.tiles[1].sub, c.decided);
        EXPECT_EQ(stats.tiles[0].sub, std::to_string(c.won) + " ofert");
    }
}

TEST(SalesStatistics, AWonOfferCountsItsFullBaseCurrencyValue)
{
    // Counts as 1000 + 234.5 = 1234.5: transport is added, while neither the discount of 25% nor
    // the exchange rate of 4.3 changes the value. With the second won offer the total is 1734.5
    // and the average of the two 867.25; the sent offer of nine million is ignored.
    Offer discounted = won(1000);
    discounted.discountPct = 25;
    discounted.shippingFlat = 234.5;
    discounted.currency = "EUR";
    discounted.exchangeRate = 4.3;
    const std::vector<Offer> offers{discounted, won(500),
                                    offer(kOfferSent, "2025-06-01T10:00:00.000Z", {part(9e6)})};

    // The currency passed here only labels the amounts; they are not converted.
    const SalesStatistics stats = statistics(offers, {}, {}, "CZK");
    EXPECT_DOUBLE_EQ(stats.tiles[0].value, 1734.5);
    EXPECT_EQ(stats.tiles[0].text, std::string("1") + kNbsp + "734,50" + kNbsp + "CZK");
    EXPECT_DOUBLE_EQ(stats.tiles[3].value, 867.25);
    EXPECT_EQ(stats.tiles[3].text, std::string("867,25") + kNbsp + "CZK");
    // Transport is no component's price: the material ranking leaves it out.
    EXPECT_DOUBLE_EQ(ranking(stats, "Top materiały (przychód wygrane)").rows.at(0).value, 1500);
}

TEST(SalesStatistics, MeanMarginCountsEveryComponentOfTheWonOffersOnce)
{
    // The mean is (10 + 20 + 45) / 3 = 25. Weighting by quantity or price would give another
    // result, and so would averaging per offer first, which gives (15 + 45) / 2 = 30. The rejected
    // offer with 90 is left out.
    Offer first = won(100);
    first.components[0].commercial.marginPct = 10;
    first.components[0].quantity = 50;
    first.components.push_back(part(9000));
    first.components[1].commercial.marginPct = 20;
    Offer second = won(100);
    second.components[0].commercial.marginPct = 45;
    Offer lost = offer(kOfferRejected, "2025-06-10T10:00:00.000Z", {part(100)});
    lost.components[0].commercial.marginPct = 90;

    const SalesStatistics stats = statistics({first, second, lost});
    EXPECT_DOUBLE_EQ(stats.tiles[2].value, 25);
    EXPECT_EQ(stats.tiles[2].text, "25%");
    // Without a won offer there is nothing to divide by; margin and average value are then shown
    // as zero.
    EXPECT_EQ(statistics({lost}).tiles[2].text, "0%");
    EXPECT_EQ(statistics({lost}).tiles[3].text, std::string("0,00") + kNbsp + "zł");
}

TEST(SalesStatistics, OffersFallIntoThePeriodByTheirLocalCreationDay)
{
    // Half past eleven at night in UTC is half past midnight on 1 January 2026 in Warsaw, so the
    // same offer belongs to different years in the two zones.
    const Offer newYearsEve = won(700, "2025-12-31T23:30:00.000Z");
    const Offer unreadable = won(50, "wczoraj");
    const std::vector<Offer> offers{newYearsEve, won(100, "2024-02-29T12:00:00.000Z"), unreadable};
    {
        // The braces end the life of this object before the one for UTC is created, so the two
        // settings don't overlap.
        ScopedTimeZone warsaw("Europe/Warsaw");
        const SalesStatistics january = statistics(offers, {2026, 1});
        // Newest year first. In this zone no offer falls in 2025, yet the year is listed because
        // it is the current one according to kNow.
        EXPECT_EQ(january.yearChips, (std::vector<int>{2026, 2025, 2024}));
        EXPECT_EQ(january.tiles[0].value, 700);
        EXPECT_EQ(january.trend.at(0).value, 700);
        EXPECT_FALSE(january.emptyText);
        EXPECT_TRUE(january.months.at(0).hasOffers);
        EXPECT_FALSE(january.months.at(11).hasOffers);
        EXPECT_EQ(statistics(offers, {2025, 12}).emptyText, "Brak ofert w wybranym okresie.");
    }
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(statistics(offers, {2025, 12}).tiles[0].value, 700);
    EXPECT_EQ(statistics(offers, {2026, std::nullopt}).emptyText, "Brak ofert w wybranym okresie.");
    // The unreadable date counts only for every year at once, and names no year.
    const SalesStatistics all = statistics(offers);
    EXPECT_EQ(all.yearChips, (std::vector<int>{2025, 2024}));
    EXPECT_EQ(all.tiles[0].value, 850);
    EXPECT_EQ(all.tiles[0].sub, "3 ofert");
    EXPECT_TRUE(all.months.empty());
    // The offer is dated after kNow, but within the chosen year it still counts: the current
    // moment is no upper limit.
    EXPECT_EQ(statistics(offers, {2025, std::nullopt}).tiles[0].value, 700);
}

TEST(SalesStatistics, TrendHasABarPerYearMonthOrDayOfThePeriod)
{
    ScopedTimeZone utc("UTC");
    const std::vector<Offer> offers{won(300, "2022-03-02T10:00:00.000Z"),
                                    won(100, "2024-02-29T10:00:00.000Z"), won(20, "2024-02-29T18:00:00.000Z"),
                                    won(5, "2024-07-01T10:00:00.000Z"),
                                    offer(kOfferRejected, "2023-01-01T10:00:00.000Z", {part(9000)})};

    // Without a year the bars run from the earliest offer to the current year without gaps. 2023
    // has only a rejected offer and 2025 none, so both bars are zero; 2024 holds 100 + 20 + 5 =
    // 125.
    const SalesStatistics all = statistics(offers);
    EXPECT_EQ(all.trendTitle, "Trend przychodu wg roku (wygrane)");
    EXPECT_EQ(labels(all.trend), (std::vector<std::string>{"2022", "2023", "2024", "2025"}));
    EXPECT_EQ(all.trend[0].value, 300);
    EXPECT_EQ(all.trend[1].value, 0);
    EXPECT_EQ(all.trend[2].value, 125);
    EXPECT_EQ(all.trend[3].text, std::string("0,00") + kNbsp + "zł");

    const SalesStatistics year = statistics(offers, {2024, std::nullopt});
    EXPECT_EQ(year.trendTitle, "Trend przychodu wg miesiąca (wygrane)");
    EXPECT_EQ(labels(year.trend), (std::vector<std::string>{"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze", "Lip",
                                                            "Sie", "Wrz", "Paź", "Lis", "Gru"}));
    // Bars count from zero, so index 1 is February with 100 + 20 and index 6 is July.
    EXPECT_EQ(year.trend[1].value, 120);
    EXPECT_EQ(year.trend[6].value, 5);

    const SalesStatistics leapFebruary = statistics(offers, {2024, 2});
    EXPECT_EQ(leapFebruary.trendTitle, "Trend przychodu wg dni (wygrane)");
    // Stops the test if the leap day is missing, since index 28 is read next.
    ASSERT_EQ(leapFebruary.trend.size(), 29u);
    EXPECT_EQ(leapFebruary.trend[28].label, "29");
    EXPECT_EQ(leapFebruary.trend[28].value, 120);
    // A month without won offers still gets a bar for each of its days.
    EXPECT_EQ(statistics(offers, {2023, 2}).trend.size(), 28u);
    EXPECT_EQ(statistics(offers, {2024, 12}).trend.size(), 31u);
}

TEST(SalesStatistics, StatusesCountTheFourKnownStatusesOnly)
{
    const std::vector<Offer> offers{won(1), won(1), offer(kOfferDraft, "2025-01-01T10:00:00.000Z"),
                                    offer("archived", "2025-01-01T10:00:00.000Z"),
                                    offer(kOfferRejected, "2025-01-01T10:00:00.000Z")};
    const SalesStatistics stats = statistics(offers);
    // Of five offers the archived one is left out, both of the rows and of the total. A status
    // without offers keeps its row with a count of 0, so the positions are fixed: draft, sent,
    // accepted, rejected.
    EXPECT_EQ(stats.statusTotal, 4);
    ASSERT_EQ(stats.statuses.size(), 4u);
    EXPECT_EQ(stats.statuses[0].label, "Szkic");
    EXPECT_EQ(stats.statuses[0].count, 1);
    EXPECT_EQ(stats.statuses[1].label, "Wysłane");
    EXPECT_EQ(stats.statuses[1].count, 0);
    EXPECT_EQ(stats.statuses[2].color, "#19d3a2");
    EXPECT_EQ(stats.statuses[2].count, 2);
    EXPECT_EQ(stats.statuses[3].count, 1);
    EXPECT_EQ(statistics({offer("archived", "2025-01-01T10:00:00.000Z")}).statusTotal, 0);
}

TEST(SalesStatistics, ClientsAreRowsByNameAndDeletedOnesHaveNone)
{
    const std::vector<Client> clients{{.id = "a", .company = "Hydro-Tech"},
                                      {.id = "b", .company = "Hydro-Tech"},
                                      {.id = "c", .company = "Zero"}};
    // Two clients share a company name, and their 100 and 200 become one row of 300. The offer of
    // a deleted client and the one without a client meet in the common row, 50 + 30 = 80. The
    // client whose only offer is worth 0 gets no row.
    std::vector<Offer> offers{won(100), won(200), won(50), won(0), won(30)};
    offers[0].clientId = "a";
    offers[1].clientId = "b";
    offers[2].clientId = "gone";
    offers[3].clientId = "c";
    const SalesStatistics stats = statistics(offers, {}, clients);
    const Ranking& rows = ranking(stats, "Najlepsi klienci (wygrane)");
    EXPECT_EQ(labels(rows.rows), (std::vector<std::string>{"Hydro-Tech", "Bez klienta"}));
    EXPECT_EQ(rows.rows[0].value, 300);
    EXPECT_EQ(rows.rows[1].value, 80);
}

TEST(SalesStatistics, RankingsKeepFirstComeOrderForTiesAndCapTheirRows)
{
    std::vector<Offer> offers;
    // The first and the last name differ only in spaces. For salespeople they are trimmed and
    // merged into one row of 200, while as client ids they stay apart. The empty name leads to the
    // row for unassigned offers in both rankings.
    for (const char* name : {"  Ola ", "Piotr", "", "Ala", "Ewa", "Jan", "Zenon", "Ola"}) {
        offers.push_back(won(100));
        offers.back().preparedBy = name;
        offers.back().clientId = name;
    }
    std::vector<Client> clients;
    for (const char* name : {"Piotr", "Ala", "Ewa", "Jan", "Zenon", "Ola", "  Ola "})
        clients.push_back({.id = name, .company = std::string("Firma ") + name});

    const SalesStatistics stats = statistics(offers, {}, clients);
    const Ranking& people = ranking(stats, "Najlepsi handlowcy (wygrane)");
    EXPECT_EQ(labels(people.rows),
              (std::vector<std::string>{"Ola", "Piotr", "Nieprzypisany", "Ala", "Ewa", "Jan", "Zenon"}));
    EXPECT_EQ(people.rows[0].value, 200);
    EXPECT_EQ(people.rows[0].text, std::string("200,00") + kNbsp + "zł");
    // Eight rows of 100 each compete here and six remain, so Zenon and the second Ola drop out.
    // Ties follow the order of the offers; the client list, which begins with Piotr, has no
    // influence. The salespeople above show seven rows, so this limit isn't theirs.
    const Ranking& companies = ranking(stats, "Najlepsi klienci (wygrane)");
    EXPECT_EQ(labels(companies.rows), (std::vector<std::string>{"Firma   Ola ", "Firma Piotr", "Bez klienta",
                                                                "Firma Ala", "Firma Ewa", "Firma Jan"}));
}

TEST(SalesStatistics, OperationsCountAComponentsPriceForEveryStep)
{
    // Each step receives the full price of its component, even if the operation is repeated:
    // turning gets 1000 + 10 + 10 = 1020, milling 1000 and the step without a name 10. The rows
    // may therefore add up to more than the revenue. Transport of 5000 appears in none of them.
    Offer first = offer(kOfferAccepted, "2025-03-01T10:00:00.000Z",
                        {part(1000, "S235", {"Frezowanie 3-osiowe", "Toczenie CNC"}),
                         part(10, "", {"Toczenie CNC", "Toczenie CNC", ""})});
    first.shippingFlat = 5000;
    std::vector<Offer> offers{first};
    // Six more operations and materials worth 1 each exceed the limit of six rows, so only the
    // first ones in order of appearance fit in below the larger amounts.
    for (const char* step : {"A", "B", "C", "D", "E", "F"})
        offers.push_back(offer(kOfferAccepted, "2025-03-01T10:00:00.000Z", {part(1, step, {step})}));
    const SalesStatistics stats = statistics(offers);

    const Ranking& operations = ranking(stats, "Top operacje (przychód wygrane)");
    EXPECT_EQ(labels(operations.rows),
              (std::vector<std::string>{"Toczenie CNC", "Frezowanie 3-osiowe", "Nieznana", "A", "B", "C"}));
    EXPECT_EQ(operations.rows[0].value, 1020);
    EXPECT_EQ(operations.rows[1].value, 1000);
    EXPECT_EQ(operations.rows[2].value, 10);
    const Ranking& materials = ranking(stats, "Top materiały (przychód wygrane)");
    // A material counts once per component, however many steps it has, so the component without a
    // material adds 10 and not 30.
    EXPECT_EQ(labels(materials.rows), (std::vector<std::string>{"S235", "Nieznany", "A", "B", "C", "D"}));
    EXPECT_EQ(materials.rows[0].value, 1000);
}

TEST(SalesStatistics, EmptyStatesAndMonthChips)
{
    ScopedTimeZone utc("UTC");
    // Having no offers at all and having none in the period are different states with different
    // texts; noOffers tells them apart. The current year is offered as a chip even here.
    const SalesStatistics nothing = statistics({}, {2025, std::nullopt});
    EXPECT_TRUE(nothing.noOffers);
    EXPECT_EQ(nothing.emptyText, "Brak ofert do przeanalizowania.");
    EXPECT_EQ(nothing.yearChips, std::vector<int>{2025});
    EXPECT_EQ(nothing.rankings.at(0).rows.size(), 0u);

    // A new year before its first offer: nothing in the period, the old years under "Wszystko".
    const std::vector<Offer> lastYear{offer(kOfferSent, "2024-05-05T10:00:00.000Z")};
    const SalesStatistics thisYear = statistics(lastYear, {2025, std::nullopt});
    EXPECT_FALSE(thisYear.noOffers);
    EXPECT_EQ(thisYear.emptyText, "Brak ofert w wybranym okresie.");
    // The text depends on offers of any status: the only offer is merely sent, yet the overall
    // view doesn't count as empty.
    EXPECT_FALSE(statistics(lastYear).emptyText);

    const SalesStatistics may = statistics(lastYear, {2024, std::nullopt});
    // Guards the loop, which reads the months by index, with January at 0.
    ASSERT_EQ(may.months.size(), 12u);
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(may.months[month - 1].label, monthAbbreviation(month));
        EXPECT_EQ(may.months[month - 1].hasOffers, month == 5) << month;
    }
    EXPECT_EQ(statistics(lastYear, {2024, 6}).emptyText, "Brak ofert w wybranym okresie.");
}

TEST(SalesStatistics, RankingBarsAreAShareOfTheLargestButNeverUnderTwoPercent)
{
    EXPECT_DOUBLE_EQ(rankingBarPercent(50, 200), 25);
    EXPECT_DOUBLE_EQ(rankingBarPercent(200, 200), 100);
    // One of 200 is 0.5 percent, which is raised to 2.
    EXPECT_DOUBLE_EQ(rankingBarPercent(1, 200), 2);
    EXPECT_DOUBLE_EQ(rankingBarPercent(0.5, 0.5), 50); // the largest counts as at least 1
}
