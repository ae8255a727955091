/*
 * Runs the setup wizard as a numbered walk over a draft of the settings. The setters and list
 * edits change only the draft, the user name and the key; these are stored when finish merges them
 * into the current settings, patches those, stores the key and leaves for the dashboard. Picking a
 * workspace goes to the settings store at once: if the settings found there name a company, the
 * draft takes them over and the steps they answer are skipped.
 */
#include "OnboardingModel.h"

#include "ApiKeyStore.h"
#include "LogoFile.h"
#include "NewRecords.h"
#include "RecordRows.h"
#include "SettingsLists.h"
#include "platform/PlatformServices.h"
#include "shell/Router.h"
#include "stores/SettingsStore.h"

#include <array>

namespace wycenix {

namespace {

struct StepText {
    const char* label;
    const char* symbol;
    const char* heading;
};

// In step order, with steps counted from 1: step 2 reads kSteps[1]. Moving an entry means changing
// the step constants below too.
constexpr std::array<StepText, OnboardingModel::kStepCount> kSteps{{
    {"Witaj", "👋", "Witaj w Wycenix 👋"},
    {"Lokalizacja", "📁", "Lokalizacja wycen"},
    {"Firma", "📋", "Dane firmy"},
    {"Materiały", "🧱", "Materiały"},
    {"Operacje", "⚙️", "Operacje maszynowe"},
    {"Usługi zewn.", "🧰", "Usługi zewnętrzne"},
    {"Preferencje", "🎨", "Preferencje"},
    {"Handlowiec", "👤", "Kto wystawia oferty?"},
    {"Integracja AI", "🤖", "Integracja AI"},
    {"Klienci", "🏭", "Pierwsi klienci"},
}};

constexpr int kWorkspaceStep = 2;
constexpr int kCompanyStep = 3;
// Existing settings answer steps 3 to 7. The user step comes straight after them, so next and back
// jump between 2 and 8.
constexpr int kLastSkippedStep = 7;
constexpr int kUserStep = 8;

const char* const kCompanyFields[] = {"name", "nip",   "address", "postalCode",
                                      "city", "phone", "email",   "bankAccount"};

std::optional<std::string>* companyField(CompanyInfo& company, const QString& field)
{
    // Has to list the members in the order of kCompanyFields, since the index found there picks
    // the member here: postalCode is at index 3 in both.
    std::optional<std::string>* fields[] = {&company.name,       &company.nip,        &company.address,
                                            &company.postalCode, &company.city,       &company.phone,
                                            &company.email,      &company.bankAccount};
    for (std::size_t i = 0; i < std::size(kCompanyFields); ++i) {
        if (field == QLatin1String(kCompanyFields[i]))
            return fields[i];
    }
    return nullptr;
}

QString trimmed(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

} // namespace

OnboardingModel::OnboardingModel(Dependencies dependencies, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies)), m_workspacePath(m_deps.settings.workspace()),
      m_draft(m_deps.settings.settings()), m_materials(materialFields()), m_operations(operationFields()),
      m_services(serviceFields()), m_clients(clientFields())
{
    m_draft.clients.clear(); // the working list holds only the new clients
    m_apiKey = m_deps.apiKeys.read();
    publishLists();
}

QVariantList OnboardingModel::steps() const
{
    QVariantList steps;
    for (int number = 1; number <= kStepCount; ++number) {
        const StepText& text = kSteps[static_cast<std::size_t>(number - 1)];
        QString state = QStringLiteral("pending");
        if (number == m_step)
            state = QStringLiteral("active");
        else if (isSkipped(number))
            state = QStringLiteral("skipped");
        else if (number < m_step)
            state = QStringLiteral("done");
        steps.append(QVariantMap{{QStringLiteral("number"), number},
                                 {QStringLiteral("label"), QString::fromUtf8(text.label)},
                                 {QStringLiteral("symbol"), QString::fromUtf8(text.symbol)},
                                 {QStringLiteral("heading"), QString::fromUtf8(text.heading)},
                                 {QStringLiteral("state"), state}});
    }
    return steps;
}

bool OnboardingModel::canGoNext() const
{
    if (m_step == kWorkspaceStep)
        return !m_workspacePath.trimmed().isEmpty();
    if (m_step == kCompanyStep)
        return !trimmed(m_draft.company.name).isEmpty();
    // The other steps require nothing. The last one gives false, as it is left through finish.
    return m_step < kStepCount;
}

QVariantMap OnboardingModel::company() const
{
    return rowFromJson(m_draft.company.toJson());
}

QString OnboardingModel::logoDataUrl() const
{
    return QString::fromStdString(m_draft.company.logo());
}

bool OnboardingModel::isSkipped(int step) const
{
    return m_existingSettings && step >= kCompanyStep && step <= kLastSkippedStep;
}

// Takes the step without a range check: next asks canGoNext first and back does not go below 1,
// which keeps the number valid.
void OnboardingModel::goTo(int step)
{
    m_step = step;
    emit stepChanged();
    emit draftChanged();
}

void OnboardingModel::next()
{
    if (!canGoNext())
        return;
    if (m_step == kWorkspaceStep && m_existingSettings)
        goTo(kUserStep);
    else
        goTo(m_step + 1);
}

void OnboardingModel::back()
{
    if (m_step == kUserStep && m_existingSettings)
        goTo(kWorkspaceStep);
    else if (m_step > 1)
        goTo(m_step - 1);
}

void OnboardingModel::pickWorkspace()
{
    const Result<std::optional<QString>> chosen = m_deps.settings.chooseWorkspace();
    if (!chosen)
        m_deps.platform.alert(SettingsStore::workspaceChoiceFailure(chosen.error()));
    // A success without a folder leaves the wizard as it was, just like a failure, but shows no
    // message.
    if (!chosen || !chosen.value())
        return;
    m_workspacePath = *chosen.value();
    const AppSettings& loaded = m_deps.settings.settings();
    // A company name is the sign of settings already set up, since the wizard does not let the
    // company step pass without one.
    m_existingSettings = !trimmed(loaded.company.name).isEmpty();
    if (m_existingSettings)
        takeOver(loaded);
    emit stepChanged();
    emit draftChanged();
}

// Leaves the draft's clients alone: that list holds only new ones, and finish appends it to the
// stored clients, so copied ones would be saved twice.
void OnboardingModel::takeOver(const AppSettings& settings)
{
    m_draft.company = settings.company;
    m_draft.materials = settings.materials;
    m_draft.operations = settings.operations;
    m_draft.externalServices = settings.externalServices;
    m_draft.theme = settings.theme;
    m_draft.defaultCurrency = settings.defaultCurrency;
    m_draft.defaultMarginPct = settings.defaultMarginPct;
    publishLists();
}

void OnboardingModel::uploadLogo()
{
    if (const std::optional<QString> logo = chooseLogo(m_deps.platform)) {
        m_draft.company.logoDataUrl = std::optional<std::string>(logo->toStdString());
        emit draftChanged();
    }
}

void OnboardingModel::removeLogo()
{
    // Sets the outer optional and leaves the inner one empty, which marks the logo as removed
    // rather than never given.
    m_draft.company.logoDataUrl = std::optional<std::string>();
    emit draftChanged();
}

void OnboardingModel::setCompanyField(const QString& field, const QString& text)
{
    if (std::optional<std::string>* value = companyField(m_draft.company, field)) {
        *value = text.toStdString();
        emit draftChanged();
    }
}

void OnboardingModel::setTheme(const QString& theme)
{
    m_draft.theme = theme.toStdString();
    emit draftChanged();
}

void OnboardingModel::setCurrency(const QString& currency)
{
    m_draft.defaultCurrency = currency.toStdString();
    emit draftChanged();
}

void OnboardingModel::setMarginPct(const QString& text)
{
    m_draft.defaultMarginPct = numberFromText(text);
    emit draftChanged();
}

void OnboardingModel::setUserName(const QString& name)
{
    m_userName = name;
    emit draftChanged();
}

void OnboardingModel::setApiKey(const QString& key)
{
    m_apiKey = key;
    emit draftChanged();
}

void OnboardingModel::addEntry(const QString& list)
{
    // Users are not edited as a list here; finish makes one from the typed name.
    if (list == QLatin1String("users"))
        return;
    // The record type is taken from the vector handed over, so one lambda serves lists of
    // different records.
    visitSettingsList(m_draft, list, [&](auto& records) {
        using Record = typename std::decay_t<decltype(records)>::value_type;
        records.push_back(newRecord<Record>(m_deps.sources));
    });
    publishLists();
}

void OnboardingModel::setEntryField(const QString& list, const QString& id, const QString& field,
                                    const QString& text)
{
    // The id is what setRecordField finds a record by, so it must stay fixed.
    if (field == QLatin1String("id") || list == QLatin1String("users"))
        return;
    visitSettingsList(m_draft, list, [&](auto& records) { setRecordField(records, id, field, text); });
    publishLists();
}

void OnboardingModel::removeEntry(const QString& list, const QString& id)
{
    if (list == QLatin1String("users"))
        return;
    visitSettingsList(m_draft, list, [&](auto& records) { removeRecord(records, id); });
    publishLists();
}

void OnboardingModel::finish()
{
    m_busy = true;
    emit busyChanged();
    const AppSettings& current = m_deps.settings.settings();

    // Starts from the stored company, so values the wizard has no field for are kept. The names
    // come from kCompanyFields, so companyField cannot return null in this loop.
    CompanyInfo company = current.company;
    for (const char* field : kCompanyFields) {
        const QString name = QString::fromLatin1(field);
        *companyField(company, name) = trimmed(*companyField(m_draft.company, name)).toStdString();
    }
    company.logoDataUrl = m_draft.company.logoDataUrl.value_or(std::optional<std::string>());

    std::vector<AppUser> users = current.users;
    std::optional<std::string> activeUserId = current.activeUserId;
    // A blank name adds no user and keeps the active one; otherwise the new user is appended and
    // becomes active.
    if (const QString name = m_userName.trimmed(); !name.isEmpty()) {
        users.push_back(AppUser{newId(m_deps.sources), name.toStdString()});
        activeUserId = users.back().id;
    }

    const std::string now = nowIso(m_deps.sources);
    std::vector<Client> clients = current.clients;
    // Taken by value because the entry is trimmed, stamped and moved while the draft stays whole.
    // A row with a blank company name is dropped; the others share one timestamp.
    for (Client client : m_draft.clients) {
        client.company = QString::fromStdString(client.company).trimmed().toStdString();
        if (client.company.empty())
            continue;
        client.createdAt = now;
        client.updatedAt = now;
        clients.push_back(std::move(client));
    }

    // The lists given here are complete ones, which is why users and clients were built on top of
    // the current lists above.
    m_deps.settings.patch(Json{{"company", company.toJson()},
                               {"users", jsonList(users)},
                               {"activeUserId", activeUserId ? Json(*activeUserId) : Json(nullptr)},
                               {"materials", jsonList(m_draft.materials)},
                               {"operations", jsonList(m_draft.operations)},
                               {"externalServices", jsonList(m_draft.externalServices)},
                               {"theme", m_draft.theme},
                               {"defaultCurrency", m_draft.defaultCurrency},
                               {"defaultMarginPct", m_draft.defaultMarginPct},
                               {"clients", jsonList(clients)},
                               {"onboardingDone", true}});
    // A key that cannot be stored is reported but does not stop the wizard, as the settings are
    // already patched.
    if (!m_deps.apiKeys.store(m_apiKey))
        m_deps.platform.alert(m_deps.apiKeys.message(), QStringLiteral("Błąd zapisu"));
    if (m_deps.loadStores)
        m_deps.loadStores();
    m_deps.router.navigate(QStringLiteral("/dashboard"));
    m_busy = false;
    emit busyChanged();
}

// Hands over all four lists whichever changed and emits draftChanged, so the list edits need no
// signal of their own.
void OnboardingModel::publishLists()
{
    m_materials.setRows(rowsOf(m_draft.materials));
    m_operations.setRows(rowsOf(m_draft.operations));
    m_services.setRows(rowsOf(m_draft.externalServices));
    m_clients.setRows(rowsOf(m_draft.clients));
    emit draftChanged();
}

} // namespace wycenix
