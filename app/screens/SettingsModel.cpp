/*
 * Connects the settings screen to the SettingsStore: the getters defined here read the store's
 * current settings on each call, and the setters write through `patch` or `update` without
 * touching the list models themselves. When the store signals settingsChanged, `refresh` refills
 * the four list models and then tells QML to read the other properties again. Edits of list
 * entries go through visitSettingsList, which picks the list by name and hands it to a generic
 * lambda. The API key takes a separate path: it is read once at construction and edited through
 * its own store.
 */
#include "SettingsModel.h"

#include "ApiKeyStore.h"
#include "LogoFile.h"
#include "NewRecords.h"
#include "RecordRows.h"
#include "SettingsLists.h"
#include "platform/PlatformServices.h"
#include "stores/SettingsStore.h"

namespace wycenix {

namespace {

// The keys setCompanyField accepts. logoDataUrl is left out because uploadLogo and removeLogo
// handle it.
const QStringList kCompanyFields{
    QStringLiteral("name"),    QStringLiteral("nip"),  QStringLiteral("phone"),      QStringLiteral("email"),
    QStringLiteral("address"), QStringLiteral("city"), QStringLiteral("bankAccount")};

// A confirmation split around the record's name: for a material called Stal the three parts give
// the question Usunąć materiał „Stal” z cennika? and its title.
struct Removal {
    const char* question; // before the name
    const char* after;    // after the name
    const char* title;
};

// "clients" gets no text here, so removeEntry stops for that list although visitSettingsList knows
// it.
std::optional<Removal> removalOf(const QString& list)
{
    if (list == QLatin1String("users"))
        return Removal{"Usunąć użytkownika „", "”?", "Usuń użytkownika"};
    if (list == QLatin1String("materials"))
        return Removal{"Usunąć materiał „", "” z cennika?", "Usuń materiał"};
    if (list == QLatin1String("operations"))
        return Removal{"Usunąć operację „", "” z cennika?", "Usuń operację"};
    if (list == QLatin1String("externalServices"))
        return Removal{"Usunąć usługę „", "” z cennika?", "Usuń usługę"};
    return std::nullopt;
}

QString text(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value) : QString();
}

} // namespace

SettingsModel::SettingsModel(Dependencies dependencies, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies)), m_users(userFields()),
      m_materials(materialFields()), m_operations(operationFields()), m_services(serviceFields())
{
    m_apiKey = m_deps.apiKeys.read();
    follow(&m_deps.settings, &SettingsStore::settingsChanged, &SettingsModel::refresh);
    // The tie above reports only later changes, so the first rows have to be filled here.
    refresh();
}

QVariantMap SettingsModel::company() const
{
    return rowFromJson(m_deps.settings.settings().company.toJson());
}

QString SettingsModel::logoDataUrl() const
{
    return QString::fromStdString(m_deps.settings.settings().company.logo());
}

QString SettingsModel::workspacePath() const
{
    return m_deps.settings.workspace();
}

QString SettingsModel::theme() const
{
    return QString::fromStdString(m_deps.settings.settings().theme);
}

QString SettingsModel::currency() const
{
    return QString::fromStdString(m_deps.settings.settings().defaultCurrency);
}

double SettingsModel::marginPct() const
{
    return m_deps.settings.settings().defaultMarginPct;
}

QString SettingsModel::activeUserId() const
{
    return text(m_deps.settings.settings().activeUserId);
}

QString SettingsModel::activeUserName() const
{
    return QString::fromStdString(m_deps.settings.activeUserName());
}

void SettingsModel::setCompanyField(const QString& field, const QString& value)
{
    // Without this check an unknown name would be added to the company JSON as a new key.
    if (!kCompanyFields.contains(field))
        return;
    // The whole company object is patched with one key replaced, so the other fields go along with
    // their current values.
    Json company = m_deps.settings.settings().company.toJson();
    company[field.toStdString()] = value.toStdString();
    m_deps.settings.patch(Json{{"company", company}});
}

void SettingsModel::uploadLogo()
{
    const std::optional<QString> logo = chooseLogo(m_deps.platform);
    if (!logo)
        return;
    Json company = m_deps.settings.settings().company.toJson();
    company["logoDataUrl"] = logo->toStdString();
    m_deps.settings.patch(Json{{"company", company}});
}

void SettingsModel::removeLogo()
{
    if (!m_deps.platform.confirm(QStringLiteral("Usunąć logo firmy?"), QStringLiteral("Usuń logo")))
        return;
    Json company = m_deps.settings.settings().company.toJson();
    // The key is set to JSON null rather than erased from the object.
    company["logoDataUrl"] = nullptr;
    m_deps.settings.patch(Json{{"company", company}});
}

void SettingsModel::chooseWorkspace()
{
    const Result<std::optional<QString>> chosen = m_deps.settings.chooseWorkspace();
    // There are three outcomes: an error is shown to the user, a success without a path changes
    // nothing, and a chosen path reloads the other stores. reloadStores is tested first because
    // calling an empty std::function throws.
    if (!chosen)
        m_deps.platform.alert(SettingsStore::workspaceChoiceFailure(chosen.error()));
    else if (chosen.value() && m_deps.reloadStores)
        m_deps.reloadStores();
}

void SettingsModel::setApiKey(const QString& text)
{
    m_deps.apiKeys.edit(text);
}

void SettingsModel::setTheme(const QString& theme)
{
    m_deps.settings.patch(Json{{"theme", theme.toStdString()}});
}

void SettingsModel::setCurrency(const QString& currency)
{
    m_deps.settings.patch(Json{{"defaultCurrency", currency.toStdString()}});
}

void SettingsModel::setMarginPct(const QString& text)
{
    m_deps.settings.patch(Json{{"defaultMarginPct", numberFromText(text)}});
}

void SettingsModel::addEntry(const QString& list)
{
    m_deps.settings.update([&](AppSettings& settings) {
        visitSettingsList(settings, list, [&](auto& records) {
            using Record = typename std::decay_t<decltype(records)>::value_type;
            records.push_back(newRecord<Record>(m_deps.sources));
        });
    });
}

void SettingsModel::setEntryField(const QString& list, const QString& id, const QString& field,
                                  const QString& text)
{
    // Entries are looked up by id, here and in removeEntry, so an edit must not change it.
    if (field == QLatin1String("id"))
        return;
    m_deps.settings.update([&](AppSettings& settings) {
        visitSettingsList(settings, list, [&](auto& records) { setRecordField(records, id, field, text); });
    });
}

void SettingsModel::removeEntry(const QString& list, const QString& id)
{
    const std::optional<Removal> removal = removalOf(list);
    // visitSettingsList takes a mutable reference, so the lookup works on a copy.
    AppSettings settings = m_deps.settings.settings();
    QString name;
    const bool known = visitSettingsList(settings, list, [&](auto& records) {
        const auto* record = findRecord(records, id);
        // The lambda is compiled for all five list types, so it must also compile for records
        // without a `name` member; for those the name stays null.
        if constexpr (requires { record->name; }) {
            if (record != nullptr)
                name = QString::fromStdString(record->name);
        }
    });
    // A null name means that no record was found. A record whose name is merely empty yields an
    // empty but non-null QString, so a freshly added, still unnamed entry can be removed too.
    if (!removal || !known || name.isNull())
        return;
    const QString question = QString::fromUtf8(removal->question) + name + QString::fromUtf8(removal->after);
    if (!m_deps.platform.confirm(question, QString::fromUtf8(removal->title)))
        return;
    // The list is visited again in the store's current settings, since the copy above served only
    // for the question.
    m_deps.settings.update([&](AppSettings& current) {
        visitSettingsList(current, list, [&](auto& records) { removeRecord(records, id); });
        // Clearing the active user in the same update keeps activeUserId from pointing at the user
        // just removed.
        if (list == QLatin1String("users") && current.activeUserId == id.toStdString())
            current.activeUserId.reset();
    });
}

void SettingsModel::setActiveUser(const QString& id)
{
    m_deps.settings.patch(Json{{"activeUserId", id.toStdString()}});
}

void SettingsModel::refresh()
{
    // The rows are replaced before the signal goes out, so a handler of settingsChanged already
    // finds the new lists.
    const AppSettings& settings = m_deps.settings.settings();
    m_users.setRows(rowsOf(settings.users));
    m_materials.setRows(rowsOf(settings.materials));
    m_operations.setRows(rowsOf(settings.operations));
    m_services.setRows(rowsOf(settings.externalServices));
    emit settingsChanged();
}

} // namespace wycenix
