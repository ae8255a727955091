/*
 * Turns a list of offers into the figures, chart and rankings of a sales view for one period.
 * buildSalesStatistics reads the creation dates first, into a list that runs parallel to the
 * offers, and derives the year chips from it. The chips then lay out the bars of the Trend, so
 * they must exist before it. One pass over the offers counts statuses and feeds accepted offers to
 * the Trend and to four GroupedSums. Amounts become text only at the end, once the sums are
 * complete.
 */
#include "wycenix/domain/SalesStatistics.h"

#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferListing.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <unordered_map>

namespace wycenix {
namespace {

constexpr std::size_t kShortRanking = 6;
// A cap no list exceeds, so ranked() cuts nothing.
constexpr std::size_t kEveryRow = std::numeric_limits<std::size_t>::max();

struct StatusLegend {
    const char* status;
    const char* label;
    const char* color;
};

// The order here is the order of the statuses in the result, and a row's position is also its
// index in statusCounts.
constexpr std::array<StatusLegend, 4> kLegend{{
    {kOfferDraft, "Szkic", "#6b779b"},
    {kOfferSent, "Wysłane", "#4f8cff"},
    {kOfferAccepted, "Zaakceptowane", "#19d3a2"},
    {kOfferRejected, "Odrzucone", "#ff5e7a"},
}};

struct LocalDay {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
};

std::optional<LocalDay> createdDay(const OfferSummary& offer)
{
    const std::optional<std::int64_t> ms = parseDateText(offer.createdAt);
    if (!ms)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January
    // 2024.
    const std::tm local = localTimeOf(*ms);
    return LocalDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// An offer whose date cannot be read belongs to no year, so only to every year at once.
bool inPeriod(const std::optional<LocalDay>& day, const StatisticsPeriod& period)
{
    if (!period.year)
        return true;
    return day && day->year == *period.year && (!period.month || day->month == *period.month);
}

// Text of nothing but white space gives an empty string. For "  ab " the first kept position is 2
// and the last 3, so 3 - 2 + 1 = 2 characters are taken.
std::string trimmed(const std::string& text)
{
    constexpr const char* kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string percentText(double value)
{
    return formatNumber(value, 0) + "%";
}

// Sums per label, the labels kept in the order they first came.
class GroupedSums {
public:
    void add(const std::string& label, double value)
    {
        // The size before the push is the position the new row will get. A known label keeps its
        // old position, and its value is added to that row.
        const auto [found, isNew] = m_index.try_emplace(label, m_rows.size());
        if (isNew)
            m_rows.push_back({label, 0, {}});
        m_rows[found->second].value += value;
    }

    // Largest first (ties as they came), at most `limit` rows; `positiveOnly` drops what is not above 0.
    Ranking ranked(std::string title, std::size_t limit, bool positiveOnly, std::string_view currency) const
    {
        // Works on a copy, so the sums and the positions held in m_index stay as they are.
        std::vector<LabelledAmount> rows = m_rows;
        if (positiveOnly)
            std::erase_if(rows, [](const LabelledAmount& row) { return !(row.value > 0); });
        std::stable_sort(rows.begin(), rows.end(),
                         [](const LabelledAmount& a, const LabelledAmount& b) { return a.value > b.value; });
        // Cutting after the sort keeps the largest rows. Without the test, resize would pad a
        // short list with blank rows up to the limit.
        if (rows.size() > limit)
            rows.resize(limit);
        for (LabelledAmount& row : rows)
            row.text = formatMoney(row.value, currency);
        return {std::move(title), std::move(rows)};
    }

private:
    std::vector<LabelledAmount> m_rows;
    std::unordered_map<std::string, std::size_t> m_index;
};

// The won value per year, month or day of the period, in chart order.
class Trend {
public:
    Trend(const StatisticsPeriod& period, const std::vector<int>& yearChips) : m_period(period)
    {
        if (!period.year) {
            m_title = "Trend przychodu wg roku (wygrane)";
            // The chips come newest first; reversed they rise, which the binary search in add()
            // relies on. Years without offers get no bar, apart from the current one.
            m_years.assign(yearChips.rbegin(), yearChips.rend());
            for (const int year : m_years)
                m_bars.push_back({std::to_string(year), 0, {}});
        } else if (!period.month) {
            m_title = "Trend przychodu wg miesiąca (wygrane)";
            for (int month = 1; month <= 12; ++month)
                m_bars.push_back({monthAbbreviation(month), 0, {}});
        } else {
            m_title = "Trend przychodu wg dni (wygrane)";
            for (int day = 1; day <= daysInMonth(*period.year, *period.month); ++day)
                m_bars.push_back({std::to_string(day), 0, {}});
        }
    }

    // Finds the bar by position: with years 2022, 2024 and 2025 a day in 2024 goes to bar 1, in a
    // year view March goes to bar 2. The caller must have filtered by period already, as a day of
    // another year would land on the same month's bar.
    void add(const LocalDay& day, double value)
    {
        const auto bar = !m_period.year
                             ? std::lower_bound(m_years.begin(), m_years.end(), day.year) - m_years.begin()
                         : !m_period.month ? day.month - 1
                                           : day.day - 1;
        m_bars.at(static_cast<std::size_t>(bar)).value += value;
    }

    // Moves the title and bars out, so call it once, after the last add().
    void finish(SalesStatistics& statistics, std::string_view currency)
    {
        for (LabelledAmount& bar : m_bars)
            bar.text = formatMoney(bar.value, currency);
        statistics.trendTitle = std::move(m_title);
        statistics.trend = std::move(m_bars);
    }

private:
    StatisticsPeriod m_period;
    std::string m_title;
    std::vector<int> m_years; // the bars' years, oldest first, when every year is counted
    std::vector<LabelledAmount> m_bars;
};

std::vector<int> yearChipsOf(const std::vector<std::optional<LocalDay>>& days, std::int64_t nowMs)
{
    // Starting with the current year means the list is not empty even when no offer has a readable
    // date.
    std::vector<int> years{localTimeOf(nowMs).tm_year + 1900};
    for (const std::optional<LocalDay>& day : days) {
        if (day)
            years.push_back(day->year);
    }
    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(years.begin(), years.end(), std::greater<>());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

// Gives all twelve months, and marks those with an offer of whatever status, not just accepted
// ones.
std::vector<MonthChip> monthChipsOf(const std::vector<std::optional<LocalDay>>& days, int year)
{
    std::vector<MonthChip> months;
    for (int month = 1; month <= 12; ++month)
        months.push_back({monthAbbreviation(month), false});
    for (const std::optional<LocalDay>& day : days) {
        if (day && day->year == year)
            months[static_cast<std::size_t>(day->month - 1)].hasOffers = true;
    }
    return months;
}

} // namespace

// Months run from 1 to 12; others make at() throw std::out_of_range, month 0 included, since -1
// becomes a huge index. The names are static, so the reference stays valid.
const std::string& monthAbbreviation(int month)
{
    static const std::array<std::string, 12> names{"Sty", "Lut", "Mar", "Kwi", "Maj", "Cze",
                                                   "Lip", "Sie", "Wrz", "Paź", "Lis", "Gru"};
    return names.at(static_cast<std::size_t>(month - 1));
}

// Bar length as a share of the largest value, with a floor of 2 so that small and negative values
// still show. With a largest value of 200, 50 gives 25, while 1 would give 0.5 and is raised to 2.
// Treating a largest value below 1 as 1 avoids division by zero.
double rankingBarPercent(double value, double largest)
{
    return std::max(2.0, value / std::max(largest, 1.0) * 100);
}

SalesStatistics buildSalesStatistics(const std::vector<OfferSummary>& offers,
                                     const std::vector<Client>& clients, StatisticsPeriod period,
                                     std::int64_t nowMs, std::string_view baseCurrency)
{
    // A month means nothing without its year. It is dropped before the period is stored, so the
    // result reports the period actually applied.
    if (!period.year)
        period.month.reset();
    SalesStatistics statistics;
    statistics.period = period;
    // Unreadable dates keep an empty entry, so that days[i] still belongs to offers[i].
    std::vector<std::optional<LocalDay>> days;
    days.reserve(offers.size());
    for (const OfferSummary& offer : offers)
        days.push_back(createdDay(offer));
    // Taken from all offers, not only those in the period, so other years remain on offer. Trend
    // also needs the year of every dated offer to be present.
    statistics.yearChips = yearChipsOf(days, nowMs);
    if (period.year)
        statistics.months = monthChipsOf(days, *period.year);

    Trend trend(period, statistics.yearChips);
    GroupedSums byClient, bySalesperson, byOperation, byMaterial;
    std::array<int, kLegend.size()> statusCounts{};
    int inPeriodCount = 0, wonCount = 0, rejectedCount = 0, marginCount = 0;
    double wonTotal = 0, marginSum = 0;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const OfferSummary& offer = offers[i];
        if (!inPeriod(days[i], period))
            continue;
        ++inPeriodCount;
        // An offer whose status is not in the legend still counts towards the period, but appears
        // in no status count and not in statusTotal.
        for (std::size_t s = 0; s < kLegend.size(); ++s) {
            if (offer.status == kLegend[s].status)
                ++statusCounts[s];
        }
        if (offer.status == kOfferRejected)
            ++rejectedCount;
        // Everything below this point is about accepted offers only.
        if (offer.status != kOfferAccepted)
            continue;
        const double value = offer.listValue;
        ++wonCount;
        wonTotal += value;
        // With no year chosen, an accepted offer without a readable date gets this far. It counts
        // in the totals but has no bar, so the bars can add up to less than wonTotal.
        if (days[i])
            trend.add(*days[i], value);
        byClient.add(clientNameOf(offer, clients, "Bez klienta"), value);
        const std::string salesperson = trimmed(offer.preparedBy);
        bySalesperson.add(salesperson.empty() ? "Nieprzypisany" : salesperson, value);
        for (const ComponentFigures& component : offer.components) {
            const double price = component.totalPrice;
            // Every operation is credited with the component's full price: a component of 100 with
            // two operations adds 100 to both. The sums of this ranking can therefore exceed the
            // won value.
            for (const std::string& operation : component.operations)
                byOperation.add(operation.empty() ? "Nieznana" : operation, price);
            byMaterial.add(component.material.empty() ? "Nieznany" : component.material, price);
            // Margins are averaged per component without weighting by price, so an offer with
            // three components weighs three times as much as one with a single component.
            marginSum += component.marginPct;
            ++marginCount;
        }
    }

    // The text tells an empty offer list from an empty period. The tiles, trend and rankings are
    // filled in either case, with zeros where nothing was counted.
    statistics.noOffers = offers.empty();
    if (statistics.noOffers)
        statistics.emptyText = "Brak ofert do przeanalizowania.";
    else if (inPeriodCount == 0)
        statistics.emptyText = "Brak ofert w wybranym okresie.";

    // Only accepted and rejected offers are decided: 3 won and 1 rejected give 75, however many
    // drafts are open. With nothing decided the rate is 0 instead of a division by zero.
    const int decided = wonCount + rejectedCount;
    const double winRate = decided > 0 ? static_cast<double>(wonCount) / decided * 100 : 0;
    const double meanMargin = marginCount > 0 ? marginSum / marginCount : 0;
    const double meanWon = wonCount > 0 ? wonTotal / wonCount : 0;
    statistics.tiles = {
        {"Wygrane", "Łączna wartość ofert ze statusem \"Zaakceptowane\" w wybranym okresie.", wonTotal,
         formatMoney(wonTotal, baseCurrency), std::to_string(wonCount) + " ofert"},
        {"Konwersja",
         "Stosunek ofert zaakceptowanych do wszystkich rozstrzygniętych (zaakceptowane + odrzucone) w "
         "wybranym okresie.",
         winRate, percentText(winRate), std::to_string(decided) + " decyzji"},
        {"Średnia marża", "Średnia marża procentowa liczona tylko z ofert zaakceptowanych (po komponencie).",
         meanMargin, percentText(meanMargin), "tylko zaakceptowane"},
        {"Śr. wartość oferty",
         "Średnia wartość jednej oferty, liczona z ofert zaakceptowanych w wybranym okresie.", meanWon,
         formatMoney(meanWon, baseCurrency), "zaakceptowane"},
    };
    trend.finish(statistics, baseCurrency);
    for (std::size_t s = 0; s < kLegend.size(); ++s) {
        statistics.statuses.push_back(
            {kLegend[s].status, kLegend[s].label, kLegend[s].color, statusCounts[s]});
        statistics.statusTotal += statusCounts[s];
    }
    // Only the client ranking drops rows that are not above 0, and only the salesperson ranking is
    // uncut.
    statistics.rankings = {
        byClient.ranked("Najlepsi klienci (wygrane)", kShortRanking, true, baseCurrency),
        bySalesperson.ranked("Najlepsi handlowcy (wygrane)", kEveryRow, false, baseCurrency),
        byOperation.ranked("Top operacje (przychód wygrane)", kShortRanking, false, baseCurrency),
        byMaterial.ranked("Top materiały (przychód wygrane)", kShortRanking, false, baseCurrency),
    };
    return statistics;
}

} // namespace wycenix
