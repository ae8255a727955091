#pragma once

#include "TestHttpServer.h"
#include "wycenix/core/CoreCommands.h"

#include <gtest/gtest.h>
#include <memory>

namespace wycenix::test {

// The core's command table with the given installation settings, running network commands as the
// application does: as tasks on the table's worker threads.
class NetworkCommandsFixture : public ::testing::Test {
protected:
    void useInstallation(InstallationSettings installation, RequestTimeouts timeouts = {},
                         std::optional<std::filesystem::path> userDataDir = {});

    Result<Json> run(std::string name, Json arguments = Json::object());
    // The command's result; a failure fails the test.
    Json ok(std::string name, Json arguments = Json::object());
    // The command's error text; a success fails the test.
    std::string fails(std::string name, Json arguments = Json::object());

    std::unique_ptr<CommandTable> table;
};

// "http://127.0.0.1:<port>" on which nothing listens.
std::string unreachableUrl();

} // namespace wycenix::test
