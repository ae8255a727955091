#pragma once

#include "wycenix/core/Result.h"

#include <memory>
#include <string>

namespace wycenix {
class OfferStore;
class ProductionStore;
class SettingsStore;
class PlatformBridge;
} // namespace wycenix

namespace wycenix::cli {

// A workspace loaded as the application loads it (settings over the defaults, every offer
// migrated and reconciled), for this run only: the remembered workspace stays as it is.
class WorkspaceSession {
public:
    static Result<std::unique_ptr<WorkspaceSession>> open(const std::string& workspace);
    ~WorkspaceSession();

    PlatformBridge& bridge();
    SettingsStore& settings();
    OfferStore& offers();
    // The production orders, read on first use (most verbs never need them); the reason when the
    // production folders cannot be listed.
    Result<ProductionStore*> production();
    const std::string& workspace() const { return m_workspace; }

private:
    struct Parts;
    WorkspaceSession(std::string workspace, std::unique_ptr<Parts> parts);

    std::string m_workspace;
    std::unique_ptr<Parts> m_parts;
};

} // namespace wycenix::cli
