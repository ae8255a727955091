#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <utility>

TEST(SystemError, OsMessageFollowedByCode)
{
    EXPECT_EQ(wycenix::systemErrorText(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(wycenix::systemErrorText(std::make_error_code(std::errc::permission_denied)),
              "Permission denied (os error 13)");
}

// The failures a user can act on get a Polish lead before the system's text; others stay as they
// are, and so does a text of a failure that is no system error.
TEST(SystemError, WorkspaceWriteFailuresLeadWithWhatTheUserCanDo)
{
    using wycenix::systemErrorText;
    const std::pair<int, std::string> led[] = {
        {ENOSPC, "Brak miejsca na dysku folderu roboczego. "},
        {EDQUOT, "Brak miejsca na dysku folderu roboczego. "},
        {EACCES, "Brak uprawnień do zapisu w folderze roboczym. "},
        {EPERM, "Brak uprawnień do zapisu w folderze roboczym. "},
        {EROFS, "Folder roboczy jest tylko do odczytu. "},
        {ENOTCONN, "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym. "},
        {ESTALE, "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym. "},
        {EIO, "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym. "},
    };
    for (const auto& [code, lead] : led)
        EXPECT_EQ(wycenix::workspaceWriteFailureText(systemErrorText(code)), lead + systemErrorText(code));
    for (const std::string& unchanged :
         {systemErrorText(ENOENT), systemErrorText(EEXIST), std::string("Niepoprawna ścieżka pliku"),
          std::string("Invalid symbol 3, offset 4."), std::string("x (os error 28"),
          std::string("x (os error 2x8)")})
        EXPECT_EQ(wycenix::workspaceWriteFailureText(unchanged), unchanged);
}
