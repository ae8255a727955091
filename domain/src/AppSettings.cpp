/*
 * Converts the application settings to and from their JSON document. Reading and patching share
 * one path: members are laid over a complete base document, and the field table turns the result
 * into AppSettings.
 */
#include "wycenix/domain/AppSettings.h"

#include "wycenix/domain/DefaultCatalogs.h"
#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// Ties each JSON key to its member for reading and writing alike; a member left out here would be
// lost in patchSettings too.
constexpr auto kFields = table(
    flag("onboardingDone", &AppSettings::onboardingDone),
    orNull<Text>("workspacePath", &AppSettings::workspacePath), text("theme", &AppSettings::theme, "dark"),
    text("defaultCurrency", &AppSettings::defaultCurrency, "PLN"),
    number("defaultMarginPct", &AppSettings::defaultMarginPct, 25), records("users", &AppSettings::users),
    orNull<Text>("activeUserId", &AppSettings::activeUserId), records("materials", &AppSettings::materials),
    records("operations", &AppSettings::operations),
    records("externalServices", &AppSettings::externalServices), records("clients", &AppSettings::clients),
    nested("company", &AppSettings::company));

// `base` with each top-level member of `changes` replacing its own, whole.
Json overlaid(Json base, const Json& changes)
{
    // Replacement is shallow: a given `materials` list ousts the base list, entries are not
    // merged. Changes that are no object are ignored.
    if (changes.is_object()) {
        for (const auto& [key, value] : changes.items())
            base[key] = value;
    }
    return base;
}

} // namespace

Json AppSettings::toJson() const
{
    return kFields.write(*this);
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
    // An unusable document gives the defaults; a partial one gets its missing members from them.
    if (!stored.is_object())
        return defaultSettings();
    return kFields.read(overlaid(defaultSettings().toJson(), stored));
}

Json settingsDocument(const AppSettings& settings)
{
    Json document = settings.toJson();
    // The key stays but the path is blanked, so the document does not carry it.
    document["workspacePath"] = nullptr;
    return document;
}

AppSettings patchSettings(const AppSettings& settings, const Json& changes)
{
    return settingsFromDocument(overlaid(settings.toJson(), changes));
}

std::string activeUserName(const AppSettings& settings)
{
    // Both no active user and an id that matches no user give "".
    if (!settings.activeUserId)
        return {};
    for (const AppUser& user : settings.users) {
        if (user.id == *settings.activeUserId)
            return user.name;
    }
    return {};
}

} // namespace wycenix
