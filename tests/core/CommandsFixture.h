#pragma once

#include "TemporaryFolder.h"
#include "wycenix/core/CoreCommands.h"

#include <gtest/gtest.h>
#include <memory>

namespace wycenix::test {

inline constexpr std::int64_t kFixedNowMs = 1718012345678;

// The core's command table on a temporary folder: `workspace` inside it (created empty, as
// init_workspace leaves it),
// the per-user data directory `userData`, and a clock fixed at kFixedNowMs.
class CommandsFixture : public ::testing::Test {
protected:
    CommandsFixture();

    // The command's result; a failure fails the test.
    Json ok(std::string_view command, const Json& arguments);
    // The command's error text; a success fails the test.
    std::string fails(std::string_view command, const Json& arguments);

    TemporaryFolder temporary;
    std::filesystem::path workspace = temporary.path() / "ws";
    std::filesystem::path userData = temporary.path() / "user";
    std::unique_ptr<CommandTable> table;
};

} // namespace wycenix::test
