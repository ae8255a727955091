#include "wycenix/domain/AppSettings.h"

#include "RecordJson.h"
#include "RecordLists.h"
#include "wycenix/domain/DefaultCatalogs.h"
#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

// The stored value of `key` when the document holds it, else the default's.
template <class Record, class Read>
auto storedOr(const Json& stored, std::string_view key, const Record& fallback, Read read)
{
    const auto value = presentValue(stored, key);
    return value ? read(*value) : fallback;
}

} // namespace

Json AppSettings::toJson() const
{
    Json out = {{"onboardingDone", onboardingDone},
                {"workspacePath", nullableJson(workspacePath)},
                {"theme", theme},
                {"defaultCurrency", defaultCurrency},
                {"defaultMarginPct", defaultMarginPct},
                {"users", recordsToJson(users)},
                {"activeUserId", nullableJson(activeUserId)},
                {"materials", recordsToJson(materials)},
                {"operations", recordsToJson(operations)},
                {"externalServices", recordsToJson(externalServices)},
                {"clients", recordsToJson(clients)},
                {"company", company.toJson()}};
    appendMembers(out, extra);
    return out;
}

AppSettings defaultSettings()
{
    AppSettings settings;
    settings.materials = defaultMaterials();
    settings.operations = defaultOperations();
    settings.externalServices = defaultExternalServices();
    return settings;
}

AppSettings settingsFromDocument(const Json& stored)
{
    AppSettings settings = defaultSettings();
    if (!stored.is_object())
        return settings;
    settings.onboardingDone = boolOr(stored, "onboardingDone", settings.onboardingDone);
    settings.workspacePath = optionalText(stored, "workspacePath");
    settings.theme = textOr(stored, "theme", settings.theme);
    settings.defaultCurrency = textOr(stored, "defaultCurrency", settings.defaultCurrency);
    settings.defaultMarginPct = numberOr(stored, "defaultMarginPct", settings.defaultMarginPct);
    settings.users = storedOr(stored, "users", settings.users, recordsFromJson<AppUser>);
    settings.activeUserId = optionalText(stored, "activeUserId");
    settings.materials = storedOr(stored, "materials", settings.materials, recordsFromJson<CatalogMaterial>);
    settings.operations =
        storedOr(stored, "operations", settings.operations, recordsFromJson<CatalogOperation>);
    settings.externalServices =
        storedOr(stored, "externalServices", settings.externalServices, recordsFromJson<CatalogService>);
    settings.clients = storedOr(stored, "clients", settings.clients, recordsFromJson<Client>);
    const auto company = presentValue(stored, "company");
    if (company && company->is_object())
        settings.company = CompanyInfo::fromJson(*company);
    settings.extra = unknownMembers(stored, {"onboardingDone", "workspacePath", "theme", "defaultCurrency",
                                             "defaultMarginPct", "users", "activeUserId", "materials",
                                             "operations", "externalServices", "clients", "company"});
    return settings;
}

Json settingsDocument(const AppSettings& settings)
{
    Json document = settings.toJson();
    document["workspacePath"] = nullptr;
    return document;
}

AppSettings patchSettings(const AppSettings& settings, const Json& changes)
{
    Json record = settings.toJson();
    if (changes.is_object()) {
        for (const auto& [key, value] : changes.items())
            record[key] = value;
    }
    return settingsFromDocument(record);
}

std::string activeUserName(const AppSettings& settings)
{
    if (!settings.activeUserId)
        return {};
    for (const AppUser& user : settings.users) {
        if (user.id == *settings.activeUserId)
            return user.name;
    }
    return {};
}

} // namespace wycenix
