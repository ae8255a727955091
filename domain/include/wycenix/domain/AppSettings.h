#pragma once

#include "wycenix/domain/AppUser.h"
#include "wycenix/domain/CatalogEntries.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/CompanyInfo.h"
#include "wycenix/domain/DocumentText.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// The settings of a workspace (its `settings` collection): catalogs, clients, the company, the
// people who prepare offers, theme, base currency and default margin. Shared by every
// workstation on the workspace, except `workspacePath`, which is held in memory only.
struct AppSettings {
    bool onboardingDone = false;
    std::optional<std::string> workspacePath; // the stored document always carries null
    std::string theme = "dark";               // "dark" or "light"
    std::string defaultCurrency = "PLN";      // the base currency of every catalog price and cost
    double defaultMarginPct = 25;             // margin of every new component, in percent
    std::vector<AppUser> users;
    std::optional<std::string> activeUserId;
    std::vector<CatalogMaterial> materials;
    std::vector<CatalogOperation> operations;
    std::vector<CatalogService> externalServices;
    std::vector<Client> clients;
    CompanyInfo company;
    Json extra; // top-level keys of newer versions, kept in their order; null while none

    // Every key in its documented order, then the kept unknown keys.
    Json toJson() const;
    bool operator==(const AppSettings&) const = default;
};

// A fresh copy of the built-in settings, the three default catalogs included.
AppSettings defaultSettings();

// The record a stored settings document stands for: every top-level key it holds replaces the
// default's value whole (a stored `company` is not completed from the default one), unknown keys
// are kept, materials without a density get one, and lists holding null or a value of the wrong
// kind read as empty. Anything but an object (no document) gives the defaults.
AppSettings settingsFromDocument(const Json& stored);

// The document written to the workspace: the record with `workspacePath` null.
Json settingsDocument(const AppSettings& settings);

// The record with each top-level key of `changes` replaced by the given value, whole: a new
// company, list or catalog replaces the old one.
AppSettings patchSettings(const AppSettings& settings, const Json& changes);

// Name of the user whose id is `activeUserId`, or "" when none is active.
std::string activeUserName(const AppSettings& settings);

} // namespace wycenix
