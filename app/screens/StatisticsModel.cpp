/*
 * Turns the sales statistics of the chosen period into rows that QML can draw directly. Choosing a
 * year or month and any change signalled by the two stores lead to `recount`, which calls
 * buildSalesStatistics once and spreads the result over the list models and plain fields. The
 * helpers above the class methods do the geometry: bar positions for the trend, bar lengths for
 * the rankings and angles for the status ring. `changed` is emitted last, when the whole state
 * belongs to the same count.
 */
#include "StatisticsModel.h"

#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"

#include <algorithm>

namespace wycenix {

namespace {

// 240 - 34 - 92 = 114 units, the height of the largest bar.
constexpr double kTallestBar =
    StatisticsModel::kChartHeight - StatisticsModel::kChartBottom - StatisticsModel::kChartTop;
// Keeps a thin line visible for empty or very small bars.
constexpr double kLowestBar = 2;

const QStringList kRankingFields{QStringLiteral("id"), QStringLiteral("label"), QStringLiteral("text"),
                                 QStringLiteral("percent")};
const QStringList kTrendFields{
    QStringLiteral("id"),     QStringLiteral("label"),      QStringLiteral("value"),
    QStringLiteral("text"),   QStringLiteral("x"),          QStringLiteral("width"),
    QStringLiteral("height"), QStringLiteral("showAmount"), QStringLiteral("empty")};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Divides the frame between its side margins into equal slots, with half a gap on each side of a
// bar. Ten bars give slots of (600 - 80) / 10 = 52 units: each bar is 48 wide, the first at x = 42
// and the second at x = 94.
QList<QVariantMap> trendRows(const std::vector<LabelledAmount>& bars)
{
    // crowdedTrend in the header uses the same limit of 15; the two must change together.
    const bool crowded = bars.size() > 15;
    const double gap = crowded ? 2 : 4;
    // Counting at least one bar avoids a division by zero when the trend is empty.
    const double slot = (StatisticsModel::kChartWidth - 2 * StatisticsModel::kChartSide) /
                        static_cast<double>(std::max<std::size_t>(bars.size(), 1));
    double largest = 0;
    for (const LabelledAmount& bar : bars)
        largest = std::max(largest, bar.value);
    QList<QVariantMap> rows;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const LabelledAmount& bar = bars[i];
        // Written as a negation so that NaN counts as empty too, along with zero and negative
        // values.
        const bool empty = !(bar.value > 0);
        // Heights are relative to the largest bar: half its value gives 57 units, while a
        // thousandth would give 0.114 and is raised to 2. If no value is above zero, every bar
        // gets the lowest height.
        const double height =
            largest > 0 ? std::max(kLowestBar, bar.value / largest * kTallestBar) : kLowestBar;
        rows.push_back(
            {{QStringLiteral("id"), qs(bar.label)},
             {QStringLiteral("label"), qs(bar.label)},
             {QStringLiteral("value"), bar.value},
             {QStringLiteral("text"), qs(bar.text)},
             {QStringLiteral("x"), StatisticsModel::kChartSide + static_cast<double>(i) * slot + gap / 2},
             {QStringLiteral("width"), slot - gap},
             {QStringLiteral("height"), height},
             {QStringLiteral("showAmount"), !(crowded && empty)},
             {QStringLiteral("empty"), empty}});
    }
    return rows;
}

QList<QVariantMap> rankingRows(const Ranking& ranking)
{
    // The largest value must be known before the first row is built, as each bar's length is
    // measured against it.
    double largest = 0;
    for (const LabelledAmount& row : ranking.rows)
        largest = std::max(largest, row.value);
    QList<QVariantMap> rows;
    for (const LabelledAmount& row : ranking.rows)
        rows.push_back({{QStringLiteral("id"), qs(row.label)},
                        {QStringLiteral("label"), qs(row.label)},
                        {QStringLiteral("text"), qs(row.text)},
                        {QStringLiteral("percent"), rankingBarPercent(row.value, largest)}});
    return rows;
}

// Lays the arcs end to end, each starting where the previous one stopped. With 2 of 8 offers in
// the first status, its arc runs 90 degrees from -90, and the next one starts at 0.
QList<QVariantMap> statusArcs(const SalesStatistics& stats)
{
    QList<QVariantMap> arcs;
    double start = -90; // the top of the ring
    for (const StatusCount& status : stats.statuses) {
        // Multiplying by 360.0 first keeps the division in floating point; a total of zero gives
        // arcs without length.
        const double sweep = stats.statusTotal > 0 ? 360.0 * status.count / stats.statusTotal : 0;
        arcs.push_back(QVariantMap{{QStringLiteral("id"), qs(status.status)},
                                   {QStringLiteral("label"), qs(status.label)},
                                   {QStringLiteral("color"), qs(status.color)},
                                   {QStringLiteral("count"), status.count},
                                   {QStringLiteral("startAngle"), start},
                                   {QStringLiteral("sweepAngle"), sweep}});
        start += sweep;
    }
    return arcs;
}

} // namespace

// The period starts as the current local year with no month. m_nowMs has to stay declared before
// m_period, because members are initialised in declaration order and the period already calls it;
// tm_year counts from 1900.
StatisticsModel::StatisticsModel(const OfferStore& offers, const SettingsStore& settings,
                                 std::function<std::int64_t()> nowMs, QObject* parent)
    : ScreenModel(parent), m_offers(offers), m_settings(settings),
      m_nowMs(std::move(nowMs)), m_period{localTimeOf(m_nowMs()).tm_year + 1900, std::nullopt},
      m_yearChips({QStringLiteral("id"), QStringLiteral("year")}),
      m_months({QStringLiteral("id"), QStringLiteral("month"), QStringLiteral("label"),
                QStringLiteral("hasOffers")}),
      m_tiles({QStringLiteral("id"), QStringLiteral("label"), QStringLiteral("tip"), QStringLiteral("text"),
               QStringLiteral("sub"), QStringLiteral("accent")}),
      m_trend(kTrendFields),
      m_statuses({QStringLiteral("id"), QStringLiteral("label"), QStringLiteral("color"),
                  QStringLiteral("count"), QStringLiteral("startAngle"), QStringLiteral("sweepAngle")}),
      m_rankings{RecordListModel(kRankingFields), RecordListModel(kRankingFields),
                 RecordListModel(kRankingFields), RecordListModel(kRankingFields)}
{
    // Client names and the base currency live in the settings.
    follow(&m_offers, &OfferStore::offersChanged, &StatisticsModel::recount);
    follow(&m_settings, &SettingsStore::settingsChanged, &StatisticsModel::recount);
    // Passed straight on as this model's own signal, since loading() asks the store and needs no
    // recount.
    follow(&m_offers, &OfferStore::loadingChanged, &StatisticsModel::loadingChanged);
    recount();
}

bool StatisticsModel::loading() const
{
    return m_offers.loading();
}

void StatisticsModel::selectYear(int year)
{
    // Choosing a year drops the month, and zero or a negative number stands for every year.
    m_period = {year > 0 ? std::optional<int>(year) : std::nullopt, std::nullopt};
    recount();
}

void StatisticsModel::selectMonth(int month)
{
    // A month has no meaning while every year is chosen, so the call is ignored.
    if (!m_period.year)
        return;
    // A number outside 1 to 12 goes back to the whole year.
    m_period.month = month >= 1 && month <= 12 ? std::optional<int>(month) : std::nullopt;
    recount();
}

void StatisticsModel::recount()
{
    const SalesStatistics stats = buildSalesStatistics(m_offers.summaries(), m_offers.clients(), m_period,
                                                       m_nowMs(), m_settings.settings().defaultCurrency);
    QList<QVariantMap> chips;
    for (const int year : stats.yearChips)
        chips.push_back({{QStringLiteral("id"), QString::number(year)}, {QStringLiteral("year"), year}});
    m_yearChips.setRows(chips);
    QList<QVariantMap> months;
    // Months are stored from index 0 but numbered from 1, as selectMonth expects them.
    for (std::size_t i = 0; i < stats.months.size(); ++i)
        months.push_back({{QStringLiteral("id"), QString::number(i + 1)},
                          {QStringLiteral("month"), static_cast<int>(i) + 1},
                          {QStringLiteral("label"), qs(stats.months[i].label)},
                          {QStringLiteral("hasOffers"), stats.months[i].hasOffers}});
    m_months.setRows(months);
    m_noOffers = stats.noOffers;
    m_emptyText = qs(stats.emptyText.value_or(""));
    QList<QVariantMap> tiles;
    // `accent` is true only for the first tile: the list is still empty when that row is built.
    for (const StatisticsTile& tile : stats.tiles)
        tiles.push_back({{QStringLiteral("id"), qs(tile.label)},
                         {QStringLiteral("label"), qs(tile.label)},
                         {QStringLiteral("tip"), qs(tile.tip)},
                         {QStringLiteral("text"), qs(tile.text)},
                         {QStringLiteral("sub"), qs(tile.sub)},
                         {QStringLiteral("accent"), tiles.isEmpty()}});
    m_tiles.setRows(tiles);
    m_trendTitle = qs(stats.trendTitle);
    m_trend.setRows(trendRows(stats.trend));
    m_statusTotal = stats.statusTotal;
    m_statuses.setRows(statusArcs(stats));
    m_rankingTitles.clear();
    // Titles and models share an index, which the ranking getters in the header rely on; the
    // double limit keeps extra rankings from running past the array.
    for (std::size_t i = 0; i < stats.rankings.size() && i < m_rankings.size(); ++i) {
        m_rankingTitles.push_back(qs(stats.rankings[i].title));
        m_rankings[i].setRows(rankingRows(stats.rankings[i]));
    }
    // Must follow the trend's setRows, because crowdedTrend reads the row count of m_trend when
    // QML asks again.
    emit changed();
}

} // namespace wycenix
