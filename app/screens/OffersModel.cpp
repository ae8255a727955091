/*
 * Lists the offers with a status filter and a search, and carries out the row actions. Store and
 * settings signals lead to rebuildList, which formats each offer once into m_listed; filter and
 * search changes only select from that cache through shownRows. Deleting and duplicating look the
 * offer up by id again first, so an id that is gone does nothing. They do not touch the rows
 * themselves, which change when the store reports its offers changed.
 */
#include "OffersModel.h"

#include "ClientChoices.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/OfferListing.h"
#include "wycenix/domain/PolishText.h"

#include <QDateTime>

namespace wycenix {

namespace {

// A day as the date field takes and gives it.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QString orDash(const std::string& text)
{
    return text.empty() ? QStringLiteral("—") : qs(text);
}

// These names are the fields given to the row model, and rowOf has to fill each one under the same
// key.
const QStringList kRowFields{
    QStringLiteral("id"),          QStringLiteral("number"),  QStringLiteral("title"),
    QStringLiteral("client"),      QStringLiteral("value"),   QStringLiteral("status"),
    QStringLiteral("statusLabel"), QStringLiteral("created"), QStringLiteral("validUntil"),
    QStringLiteral("preparedBy"),  QStringLiteral("damaged")};

QVariantMap rowOf(const OfferSummary& offer, const std::vector<Client>& clients, bool damaged,
                  const std::string& baseCurrency)
{
    return {
        {QStringLiteral("id"), qs(offer.id)},
        {QStringLiteral("number"), qs(offer.number)},
        {QStringLiteral("title"), qs(offer.title)},
        {QStringLiteral("client"), qs(clientNameOf(offer, clients, "—"))},
        {QStringLiteral("value"), qs(formatMoney(offer.listValue, baseCurrency))},
        {QStringLiteral("status"), qs(offer.status)},
        {QStringLiteral("statusLabel"), qs(offerStatusLabel(offer.status))},
        {QStringLiteral("created"), qs(formatDate(offer.createdAt))},
        {QStringLiteral("validUntil"), qs(formatDate(offer.validUntil))},
        {QStringLiteral("preparedBy"), orDash(offer.preparedBy)},
        {QStringLiteral("damaged"), damaged},
    };
}

// The calendar day a timestamp falls on in UTC, as the date field shows it.
QString utcDayOf(const std::optional<std::string>& timestamp)
{
    // Read in UTC so that the day does not shift with the workstation's zone:
    // 2025-12-31T23:30:00.000Z gives 2025-12-31, though it is already 1 January in Warsaw.
    const std::optional<std::int64_t> ms = timestamp ? parseDateText(*timestamp) : std::nullopt;
    if (!ms)
        return {};
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC).date().toString(kDayFormat);
}

// Midnight UTC of a day given as YYYY-MM-DD; nothing for an empty or impossible day.
std::optional<std::string> utcMidnightOf(const QString& day)
{
    const QDate date = QDate::fromString(day.trimmed(), kDayFormat);
    if (!date.isValid())
        return std::nullopt;
    // The counterpart of utcDayOf: 2025-12-31 gives 2025-12-31T00:00:00.000Z, which reads back as
    // the same day.
    return QDateTime(date, QTime(0, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

OffersModel::OffersModel(OfferStore& offers, SettingsStore& settings, PlatformBridge& bridge, Router& router,
                         QObject* parent)
    : ScreenModel(parent), m_offers(offers), m_settings(settings), m_bridge(bridge), m_router(router),
      m_rows(kRowFields)
{
    follow(&m_offers, &OfferStore::offersChanged, &OffersModel::rebuildList);
    follow(&m_offers, &OfferStore::loadingChanged, &OffersModel::loadingChanged);
    // Client names shown in the rows live in the settings.
    follow(&settings, &SettingsStore::settingsChanged, &OffersModel::rebuildList);
    rebuildList();
}

bool OffersModel::loading() const
{
    return m_offers.loading();
}

bool OffersModel::unread() const
{
    // A retry under way counts as loading, so an earlier failure is not shown meanwhile.
    return !m_offers.loading() && m_offers.readFailed();
}

void OffersModel::setFilter(const QString& filter)
{
    // Setting the same filter again must not reset the rows, as a reset shows the list as new.
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged();
    m_rows.resetRows(shownRows());
}

void OffersModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Lowered once here instead of for each offer in shownRows.
    m_loweredQuery = lowerPolish(query.toStdString());
    emit queryChanged();
    m_rows.resetRows(shownRows());
}

QVariantList OffersModel::filters() const
{
    QVariantList filters{QVariantMap{{QStringLiteral("value"), QString()},
                                     {QStringLiteral("label"), QStringLiteral("Wszystkie")}}};
    for (const char* status : {kOfferDraft, kOfferSent, kOfferAccepted, kOfferRejected})
        filters.push_back(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(status)},
                                      {QStringLiteral("label"), qs(offerStatusLabel(status))}});
    return filters;
}

QString OffersModel::damagedNotice() const
{
    return m_offers.damagedDocumentNotice();
}

QVariantList OffersModel::clientChoices() const
{
    return wycenix::clientChoices(m_offers.clients());
}

void OffersModel::rebuildList()
{
    const std::vector<OfferSummary>& offers = m_offers.summaries();
    const std::vector<Client>& clients = m_offers.clients();
    // The rows hold amounts as formatted text, so a new base currency needs the rebuild that
    // settingsChanged leads to.
    const std::string& baseCurrency = m_settings.settings().defaultCurrency;
    m_listed.clear();
    m_listed.reserve(offers.size());
    // listingOrder gives positions in the summaries, and m_listed keeps that order, so filtering
    // needs no sorting of its own.
    for (const std::size_t i : listingOrder(offers)) {
        const OfferSummary& offer = offers[i];
        m_listed.push_back({offer.status, offerSearchKey(offer, clients),
                            rowOf(offer, clients, m_offers.documentDamaged(offer.id), baseCurrency)});
    }
    m_rows.setRows(shownRows());
    // Counts and sums over all offers, whatever the filter hides: with 12 offers and 3 shown the
    // line still says 12.
    m_countLine = QString::number(offers.size()) + QStringLiteral(" ofert · pipeline ") +
                  qs(formatMoney(pipelineValue(offers), baseCurrency));
    // Emitted last, when rows and count line agree. It also makes the view read the damaged notice
    // and the client choices again, which come straight from the store.
    emit listChanged();
}

QList<QVariantMap> OffersModel::shownRows() const
{
    const std::string status = m_filter.toStdString();
    QList<QVariantMap> rows;
    for (const Listed& listed : m_listed) {
        if (listingKeeps(listed.status, listed.searchKey, status, m_loweredQuery))
            rows.push_back(listed.row);
    }
    return rows;
}

void OffersModel::open(const QString& id)
{
    m_router.navigate(QStringLiteral("/offers/") + id);
}

void OffersModel::remove(const QString& id)
{
    const std::optional<Offer> offer = m_offers.offerById(id.toStdString());
    // The question can be asked only once the offer is found, as its text is made from it; a
    // refusal leaves everything as it was.
    if (!offer || !m_bridge.confirm(qs(offerDeletionQuestion(*offer)), QStringLiteral("Usuń ofertę")))
        return;
    if (const Result<void> deleted = m_offers.deleteOffer(offer->id); !deleted) {
        m_bridge.alert(
            QStringLiteral("Nie udało się usunąć oferty %1: %2").arg(qs(offer->number), qs(deleted.error())));
        // What is left of the folder shows again as it is on disk.
        (void)m_offers.load();
    }
}

QVariantMap OffersModel::duplicateSource(const QString& id) const
{
    const std::optional<Offer> offer = m_offers.offerById(id.toStdString());
    if (!offer)
        return {};
    return {
        {QStringLiteral("id"), qs(offer->id)},
        {QStringLiteral("number"), qs(offer->number)},
        {QStringLiteral("title"), qs(offer->title)},
        {QStringLiteral("clientId"), qs(offer->clientId.value_or(""))},
        {QStringLiteral("validDay"), utcDayOf(offer->validUntil)},
    };
}

void OffersModel::duplicate(const QString& id, const QString& title, const QString& clientId,
                            const QString& validDay)
{
    const std::optional<Offer> source = m_offers.offerById(id.toStdString());
    if (!source)
        return;
    DuplicateOptions options;
    const QString trimmed = title.trimmed();
    options.title = trimmed.isEmpty() ? source->title : trimmed.toStdString();
    // The empty id has to become nullopt, so that the copy has no client instead of one with an
    // empty id.
    options.clientId = clientId.isEmpty() ? std::nullopt : std::optional<std::string>(clientId.toStdString());
    // Only whole days are passed in, so a given day loses the source's time of day: a validity of
    // 2025-12-31T14:00:00.000Z becomes midnight UTC even if the day was left as it was.
    options.validUntil = utcMidnightOf(validDay);
    if (!options.validUntil)
        options.validUntil = source->validUntil;
    const Result<std::optional<Offer>> copy = m_offers.duplicateOffer(source->id, options);
    if (!copy) {
        m_bridge.alert(QStringLiteral("Nie udało się zduplikować oferty %1: %2")
                           .arg(qs(source->number), qs(copy.error())));
        (void)m_offers.load();
        // A failed result has no value, so the check below must not be reached.
        return;
    }
    // The command can succeed without giving back an offer; then there is nothing to open.
    if (copy.value())
        open(qs(copy.value()->id));
}

} // namespace wycenix
