#pragma once

#include "BridgeFixture.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/Identifiers.h"

#include <QDir>
#include <memory>

namespace wycenix {

// A workspace chosen and a settings store started on it, for the stores built on the settings.
class StoreFixture : public BridgeFixture {
protected:
    StoreFixture()
    {
        EXPECT_TRUE(bridge->initWorkspace(workspace()));
        EXPECT_TRUE(bridge->setWorkspacePath(workspace()));
        settings = std::make_unique<SettingsStore>(*bridge);
        settings->start();
    }

    // 2025-01-01T12:00:00Z, the same year on every workstation's clock, and chance that differs
    // from call to call so that identifiers do.
    static Sources fixedSources()
    {
        auto draws = std::make_shared<int>(0);
        return Sources{[] { return std::int64_t{1735732800000}; },
                       [draws] { return ++*draws % 997 / 997.0; }};
    }

    // The client K1 "Frezpol" and the active user U1 "Anna Nowak".
    void addClientAndActiveUser()
    {
        settings->update([](AppSettings& s) {
            Client client;
            client.id = "K1";
            client.company = "Frezpol";
            s.clients = {client};
            AppUser user;
            user.id = "U1";
            user.name = "Anna Nowak";
            s.users = {user};
            s.activeUserId = "U1";
        });
    }

    // A new core whose installation names the services of `installation`, on the same workspace
    // and per-user data, with the AI key "sk-test" stored; stores built on the old core go first.
    void restartCoreWithAiKey(InstallationSettings installation)
    {
        settings.reset();
        CoreContext context = testContext();
        context.installation = std::move(installation);
        bridge = std::make_unique<PlatformBridge>(std::move(context), services);
        settings = std::make_unique<SettingsStore>(*bridge);
        settings->start();
        EXPECT_TRUE(bridge->invoke("set_openrouter_config", Json{{"apiKey", "sk-test"}}));
    }

    QStringList folderEntries(const QString& folder) const
    {
        return QDir(workspaceFile(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<SettingsStore> settings;
};

} // namespace wycenix
