/*
 * Shows the settings' clients as searchable rows and edits one client at a time in a draft.
 * rebuildRows turns the store's list into prepared rows with search keys, and shownRows filters
 * these by the query. The dialog works on m_draft, a copy, which set changes field by field and
 * save writes back through the store's update. Changes in the store are followed by a rebuild, so
 * the rows needn't be altered by save or remove.
 */
#include "ClientsModel.h"

#include "platform/PlatformBridge.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/PolishText.h"
#include "wycenix/domain/UpsertById.h"

#include <algorithm>
#include <array>
#include <utility>

namespace wycenix {

namespace {

using Field = std::string Client::*;

// The dialog's fields by the keys QML uses, which are the record's own.
constexpr std::array<std::pair<const char*, Field>, 11> kFields{{
    {"company", &Client::company},
    {"nip", &Client::nip},
    {"contactName", &Client::contactName},
    {"email", &Client::email},
    {"phone", &Client::phone},
    {"country", &Client::country},
    {"address", &Client::address},
    {"postalCode", &Client::postalCode},
    {"city", &Client::city},
    {"defaultPaymentConditions", &Client::defaultPaymentConditions},
    {"notes", &Client::notes},
}};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}
// Only a zero-length text becomes a dash; blanks are shown as they are.
QString orDash(const std::string& text)
{
    return text.empty() ? QStringLiteral("—") : qs(text);
}

bool isBlank(const std::string& text)
{
    return QString::fromStdString(text).trimmed().isEmpty();
}

// What the search looks through, made once per client when the list changes.
std::string searchKeyOf(const Client& client)
{
    // The spaces between the fields keep a query without a space from matching across the end of
    // one field and the start of the next.
    return lowerPolish(client.company + ' ' + client.nip + ' ' + client.city + ' ' + client.contactName +
                       ' ' + client.email);
}

// These names must agree with the keys rebuildRows puts into each row.
const QStringList kRowFields{QStringLiteral("id"),   QStringLiteral("company"), QStringLiteral("nip"),
                             QStringLiteral("city"), QStringLiteral("contact"), QStringLiteral("quotes"),
                             QStringLiteral("added")};

} // namespace

// With no offers the middle sentence is left out. After "do" only the count 1 takes the singular:
// "do 1 oferty", but "do 2 ofert" and "do 5 ofert".
QString clientDeletionQuestion(const QString& company, int offerCount)
{
    QString text = QStringLiteral("Usunąć klienta „") + company + QStringLiteral("\"?");
    if (offerCount > 0)
        text += QStringLiteral(" Klient jest przypisany do %1 %2 — pozostaną one bez klienta.")
                    .arg(offerCount)
                    .arg(offerCount == 1 ? QStringLiteral("oferty") : QStringLiteral("ofert"));
    return text + QStringLiteral(" Tej operacji nie można cofnąć.");
}

// Subscribes to the store and then builds the first rows itself, since the signal reports only
// later changes.
ClientsModel::ClientsModel(SettingsStore& settings, PlatformBridge& bridge,
                           std::function<int(const std::string&)> quoteCount, Sources sources,
                           QObject* parent)
    : ScreenModel(parent), m_settings(settings), m_bridge(bridge), m_quoteCount(std::move(quoteCount)),
      m_sources(std::move(sources)), m_rows(kRowFields)
{
    follow(&m_settings, &SettingsStore::settingsChanged, &ClientsModel::rebuildRows);
    rebuildRows();
}

void ClientsModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // Filters the rows already prepared, without reading the clients or counting offers again.
    m_rows.resetRows(shownRows());
}

// The offer counts are taken here and stay as they are until the next rebuild. Without a counting
// function they are 0.
void ClientsModel::rebuildRows()
{
    m_listed.clear();
    for (const Client& client : m_settings.clients()) {
        const std::string& contact = !client.contactName.empty() ? client.contactName : client.email;
        m_listed.push_back({searchKeyOf(client),
                            {
                                {QStringLiteral("id"), qs(client.id)},
                                {QStringLiteral("company"), qs(client.company)},
                                {QStringLiteral("nip"), orDash(client.nip)},
                                {QStringLiteral("city"), orDash(client.city)},
                                {QStringLiteral("contact"), orDash(contact)},
                                {QStringLiteral("quotes"), m_quoteCount ? m_quoteCount(client.id) : 0},
                                {QStringLiteral("added"), qs(formatDate(client.createdAt))},
                            }});
    }
    // Goes through the filter, so a search in progress survives a change of the settings.
    m_rows.setRows(shownRows());
    emit rowsChanged();
}

// The query is trimmed and lowered like the search keys, so " WAR " finds a client in Warszawa. A
// blank query keeps every row, and the order of the store is kept.
QList<QVariantMap> ClientsModel::shownRows() const
{
    const std::string query = lowerPolish(m_query.trimmed().toStdString());
    QList<QVariantMap> rows;
    for (const Listed& listed : m_listed) {
        if (query.empty() || listed.searchKey.find(query) != std::string::npos)
            rows.push_back(listed.row);
    }
    return rows;
}

// Counts all clients in the store, not just the rows that match the search.
QString ClientsModel::countLine() const
{
    return QString::number(m_settings.clients().size()) + QStringLiteral(" firm w bazie");
}

QVariantMap ClientsModel::draft() const
{
    QVariantMap fields;
    if (!m_draft)
        return fields;
    for (const auto& [key, field] : kFields)
        fields.insert(QString::fromLatin1(key), qs((*m_draft).*field));
    return fields;
}

// Reads the draft, so the title follows the company name while it is being typed.
QString ClientsModel::dialogTitle() const
{
    return !m_draft || m_draft->company.empty() ? QStringLiteral("Nowy klient") : qs(m_draft->company);
}

bool ClientsModel::canSave() const
{
    return m_draft && !isBlank(m_draft->company);
}

QString ClientsModel::createdLine() const
{
    if (!m_draft || m_draft->createdAt.empty())
        return {};
    return QStringLiteral("Utworzono ") + qs(formatDate(m_draft->createdAt));
}

// The blank record's empty id and creation time are what make save treat it as new.
void ClientsModel::openNew()
{
    m_draft = Client{};
    emit draftChanged();
}

void ClientsModel::edit(const QString& id)
{
    const auto& clients = m_settings.clients();
    const auto found =
        std::find_if(clients.begin(), clients.end(), [&](const Client& c) { return qs(c.id) == id; });
    if (found == clients.end())
        return;
    // A copy, so typing leaves the stored client alone until save. An unknown id returns above and
    // leaves an open draft as it was.
    m_draft = *found;
    emit draftChanged();
}

// Only keys in kFields can be set, which keeps the id and the timestamps out of the dialog's
// reach. An unknown key changes nothing and emits nothing.
void ClientsModel::set(const QString& key, const QString& value)
{
    if (!m_draft)
        return;
    for (const auto& [name, field] : kFields) {
        if (key == QLatin1String(name)) {
            (*m_draft).*field = value.toStdString();
            emit draftChanged();
            return;
        }
    }
}

// Fills in what a new client lacks and keeps the id and creation time of an existing one. A new
// client gets the same instant as its creation and update time, because the clock is read once.
void ClientsModel::save()
{
    if (!canSave())
        return;
    const std::string now = nowIso(m_sources);
    Client client = *m_draft;
    if (client.id.empty())
        client.id = newId(m_sources);
    if (client.createdAt.empty())
        client.createdAt = now;
    client.updatedAt = now;
    m_settings.update(
        [&](AppSettings& settings) { settings.clients = upsertById(settings.clients, client); });
    close();
}

void ClientsModel::close()
{
    m_draft.reset();
    emit draftChanged();
}

// Asks first, with the number of offers concerned, and removes only the client's record; nothing
// is changed in the offers here.
void ClientsModel::remove(const QString& id)
{
    const auto& clients = m_settings.clients();
    const auto found =
        std::find_if(clients.begin(), clients.end(), [&](const Client& c) { return qs(c.id) == id; });
    if (found == clients.end())
        return;
    const int count = m_quoteCount ? m_quoteCount(found->id) : 0;
    if (!m_bridge.confirm(clientDeletionQuestion(qs(found->company), count), QStringLiteral("Usuń klienta")))
        return;
    // Copied because `found` points into the client list, and erasing moves or destroys elements
    // while the ids are still being compared.
    const std::string removed = found->id;
    m_settings.update([&](AppSettings& settings) {
        std::erase_if(settings.clients, [&](const Client& c) { return c.id == removed; });
    });
}

} // namespace wycenix
