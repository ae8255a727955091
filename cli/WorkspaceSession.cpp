/*
 * Builds the application's stores for one command-line run and keeps them alive together in Parts.
 * Opening goes in a fixed order: process context, Parts, workspace choice, settings, offers; the
 * first failure destroys what was built and returns its text. Production orders are loaded later,
 * on the first request.
 */
#include "WorkspaceSession.h"

#include "platform/PlatformBridge.h"
#include "platform/ScriptedPlatformServices.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"

#include <QCoreApplication>

namespace wycenix::cli {

// The stores are QObjects with timers, so the session brings its own Qt application unless the verb
// made one (a GUI application, to paint documents). No dialog
// can be answered from a script: the scripted services answer "cancelled".
struct WorkspaceSession::Parts {
    explicit Parts(CoreContext context)
        : application(QCoreApplication::instance() ? nullptr
                                                   : std::make_unique<QCoreApplication>(argc, argv)),
          bridge(std::move(context), services), settings(bridge), offers(bridge, settings)
    {}
    // QCoreApplication keeps a reference to argc and uses argv throughout its life, so both are
    // static and outlive it.
    inline static int argc = 1;
    inline static char name[] = "wycenix-cli";
    inline static char* argv[] = {name, nullptr};
    // Members are destroyed in reverse order, so the application goes last, after the stores and
    // the bridge they refer to.
    std::unique_ptr<QCoreApplication> application;
    ScriptedPlatformServices services;
    PlatformBridge bridge;
    SettingsStore settings;
    OfferStore offers;
    std::unique_ptr<ProductionStore> production;
};

WorkspaceSession::WorkspaceSession(std::string workspace, std::unique_ptr<Parts> parts)
    : m_workspace(std::move(workspace)), m_parts(std::move(parts))
{}

// Defined here because unique_ptr needs the complete Parts to delete it, and the header only
// declares that type.
WorkspaceSession::~WorkspaceSession() = default;

Result<std::unique_ptr<WorkspaceSession>> WorkspaceSession::open(const std::string& workspace)
{
    auto context = CoreContext::forThisProcess();
    if (!context)
        return Error{context.error()};
    auto parts = std::make_unique<Parts>(std::move(context).value());
    parts->bridge.useWorkspaceForThisRun(workspace);
    parts->settings.start();
    // Any notice left by the start counts as a failed opening.
    if (!parts->settings.notice().isEmpty())
        return Error{parts->settings.notice().toStdString()};
    if (auto loaded = parts->offers.load(); !loaded)
        return Error{loaded.error()};
    return std::unique_ptr<WorkspaceSession>(new WorkspaceSession(workspace, std::move(parts)));
}

PlatformBridge& WorkspaceSession::bridge()
{
    return m_parts->bridge;
}

SettingsStore& WorkspaceSession::settings()
{
    return m_parts->settings;
}

OfferStore& WorkspaceSession::offers()
{
    return m_parts->offers;
}

Result<ProductionStore*> WorkspaceSession::production()
{
    if (!m_parts->production) {
        auto store = std::make_unique<ProductionStore>(m_parts->bridge, m_parts->settings);
        if (auto loaded = store->load(); !loaded)
            return Error{loaded.error()};
        // Stored only after a successful load, so a failed one is tried again on the next call;
        // the session keeps ownership of the returned pointer.
        m_parts->production = std::move(store);
    }
    return m_parts->production.get();
}

} // namespace wycenix::cli
