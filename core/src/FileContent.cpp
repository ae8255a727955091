/*
 * Reads and writes whole files by path, creates folders and tests for entries, turning system
 * failures into Result errors.
 */
#include "wycenix/core/FileContent.h"

#include "FileDescriptor.h"
#include "wycenix/core/SystemError.h"

#include <fcntl.h>

namespace wycenix {

Result<std::string> readFileBytes(const std::filesystem::path& path)
{
    auto file = FileDescriptor::open(path, O_RDONLY);
    if (!file)
        return Error{file.error()};
    return file.value().readAll();
}

Result<void> writeFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    auto file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (!file)
        return Error{file.error()};
    if (auto written = file.value().writeAll(bytes); !written)
        return written;
    // Closed by hand because the destructor would drop a failed close, and with it a late write
    // error.
    return file.value().close();
}

Result<void> createFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return systemError(error);
    return {};
}

bool entryExists(const std::filesystem::path& path)
{
    std::error_code error;
    // A path that cannot be examined counts as absent, so false does not prove that nothing is
    // there.
    return std::filesystem::exists(path, error) && !error;
}

} // namespace wycenix
