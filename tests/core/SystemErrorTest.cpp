#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(SystemError, OsMessageFollowedByCode)
{
    EXPECT_EQ(wycenix::systemErrorText(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(wycenix::systemErrorText(std::make_error_code(std::errc::permission_denied)),
              "Permission denied (os error 13)");
}
