/*
 * Turns offer summaries into texts and rows ready to show: three value tiles and three capped
 * lists. setOffers does the whole refresh from one clock reading: buildOfferDashboard sorts the
 * offers into groups, and the helpers here format each group. The results depend on the day they
 * were made, so dayHasTurned tells when they have gone stale, and another setOffers brings them up
 * to date.
 */
#include "DashboardModel.h"

#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/OfferDashboard.h"
#include "wycenix/domain/OfferListing.h"

#include <QDateTime>
#include <QLocale>

namespace wycenix {

namespace {

// These cap only the rows shown; the count in the attention title is taken before the cut.
constexpr std::size_t kAttentionShown = 10;
constexpr std::size_t kRecentShown = 8;
constexpr std::size_t kAwaitingShown = 6;

// All three lists share these fields, and rowOf fills exactly these keys, so a change here needs
// the same change there.
const QStringList kRowFields{
    QStringLiteral("id"),          QStringLiteral("number"),     QStringLiteral("title"),
    QStringLiteral("client"),      QStringLiteral("value"),      QStringLiteral("status"),
    QStringLiteral("statusLabel"), QStringLiteral("validUntil"), QStringLiteral("urgent"),
    QStringLiteral("overdue"),     QStringLiteral("warn")};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QVariantMap rowOf(const OfferSummary& offer, const std::vector<Client>& clients, std::int64_t nowMs,
                  const std::string& baseCurrency)
{
    // A missing date leaves both values empty, and an empty value makes neither overdue nor soon
    // true.
    const std::optional<std::int64_t> left =
        offer.validUntil ? daysLeft(*offer.validUntil, nowMs) : std::nullopt;
    const std::optional<std::int64_t> until =
        offer.validUntil ? parseDateText(*offer.validUntil) : std::nullopt;
    const bool overdue = until && *until < nowMs;
    // Three days left is still soon, four is not. An offer with 2 days left whose date lies ahead
    // gets urgent and warn; once the date has passed it gets urgent and overdue, and warn is held
    // off even though the day count may still be under the limit.
    const bool soon = left && *left <= 3;
    return {
        {QStringLiteral("id"), qs(offer.id)},
        {QStringLiteral("number"), qs(offer.number)},
        {QStringLiteral("title"), qs(offer.title)},
        {QStringLiteral("client"), qs(clientNameOf(offer, clients, "Bez klienta"))},
        {QStringLiteral("value"), qs(formatMoney(offer.discountedValue, baseCurrency))},
        {QStringLiteral("status"), qs(offer.status)},
        {QStringLiteral("statusLabel"), qs(offerStatusLabel(offer.status))},
        {QStringLiteral("validUntil"), qs(formatDate(offer.validUntil))},
        {QStringLiteral("urgent"), overdue || soon},
        {QStringLiteral("overdue"), overdue},
        {QStringLiteral("warn"), !overdue && soon},
    };
}

// Keeps the order given and takes the first `limit` offers, fewer when there are not so many. The
// rows hold formatted copies, so the pointers are needed only during the call.
QList<QVariantMap> rowsOf(const std::vector<const OfferSummary*>& offers, const std::vector<Client>& clients,
                          std::int64_t nowMs, std::size_t limit, const std::string& baseCurrency)
{
    QList<QVariantMap> rows;
    for (std::size_t i = 0; i < offers.size() && i < limit; ++i)
        rows.push_back(rowOf(*offers[i], clients, nowMs, baseCurrency));
    return rows;
}

// The label is decoded as UTF-8 because the callers pass Polish letters and an emoji in plain
// literals.
QVariantMap tileOf(const char* label, const QString& tip, const OfferTally& tally, bool won,
                   const std::string& baseCurrency)
{
    return {{QStringLiteral("label"), QString::fromUtf8(label)},
            {QStringLiteral("tip"), tip},
            {QStringLiteral("value"), qs(formatMoney(tally.value, baseCurrency))},
            {QStringLiteral("sub"), qs(offerCountText(tally.count))},
            {QStringLiteral("won"), won}};
}

} // namespace

QString polishLongDate(std::int64_t nowMs)
{
    // Day and month names are Polish whatever the system language, but the day itself is taken in
    // the machine's local time zone.
    return QLocale(QLocale::Polish, QLocale::Poland)
        .toString(QDateTime::fromMSecsSinceEpoch(nowMs).date(), QStringLiteral("dddd, d MMMM yyyy"));
}

DashboardModel::DashboardModel(std::function<std::int64_t()> nowMs, QObject* parent)
    : ScreenModel(parent), m_nowMs(std::move(nowMs)), m_attention(kRowFields), m_recent(kRowFields),
      m_awaiting(kRowFields)
{
    // Fills the tiles, the date and the attention title for an empty dashboard, so they can be
    // read before any offers arrive. It calls the clock at once, so nowMs must hold a callable
    // function.
    setOffers({}, {}, "PLN");
}

bool DashboardModel::dayHasTurned() const
{
    // Comparing the formatted dates makes local midnight the boundary. The answer stays true until
    // setOffers renews m_today.
    return polishLongDate(m_nowMs()) != m_today;
}

void DashboardModel::setReading(bool loading, bool unread)
{
    // Both flags change under one signal, and repeating the same state emits nothing.
    if (loading == m_loading && unread == m_unread)
        return;
    m_loading = loading;
    m_unread = unread;
    emit changed();
}

void DashboardModel::setOffers(const std::vector<OfferSummary>& offers, const std::vector<Client>& clients,
                               const std::string& baseCurrency)
{
    // Read once, so the date, the groups and the day counts agree even when midnight passes during
    // the refresh.
    const std::int64_t now = m_nowMs();
    m_today = polishLongDate(now);
    const OfferDashboard board = buildOfferDashboard(offers, now);
    m_hasOffers = !offers.empty();
    m_tiles = {
        tileOf("Szkice",
               QStringLiteral(
                   "Łączna wartość ofert będących w stadium szkicu — jeszcze nie wysłanych klientowi."),
               board.drafts, false, baseCurrency),
        tileOf("Wysłane",
               QStringLiteral(
                   "Łączna wartość ofert ze statusem \"Wysłane\", które czekają na odpowiedź klienta."),
               board.awaiting, false, baseCurrency),
        tileOf("🏆 Wygrane (miesiąc)",
               QStringLiteral(
                   "Łączna wartość ofert zaakceptowanych przez klienta w bieżącym miesiącu kalendarzowym."),
               board.wonThisMonth, true, baseCurrency),
    };
    // Overdue offers go first, so the cap cuts expiring ones before them. With 7 overdue and 6
    // expiring the title says 13, while the list shows all 7 overdue and the first 3 expiring.
    std::vector<const OfferSummary*> attention = board.overdue;
    attention.insert(attention.end(), board.expiring.begin(), board.expiring.end());
    m_attentionTitle = QStringLiteral("Wymaga uwagi (%1)").arg(attention.size());
    m_attention.setRows(rowsOf(attention, clients, now, kAttentionShown, baseCurrency));
    m_recent.setRows(rowsOf(board.recent, clients, now, kRecentShown, baseCurrency));
    m_awaiting.setRows(rowsOf(board.awaitingDecision, clients, now, kAwaitingShown, baseCurrency));
    // Sent last, so a handler finds tiles, title and lists from the same refresh.
    emit changed();
}

} // namespace wycenix
