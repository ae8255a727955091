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

Result<void> copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return systemError(error);
    return {};
}

bool entryExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

Result<void> removeIfPresent(const std::filesystem::path& path, Removal removal)
{
    std::error_code error;
    if (entryExists(path)) {
        if (removal == Removal::WithContents)
            std::filesystem::remove_all(path, error);
        else
            std::filesystem::remove(path, error);
    }
    if (error)
        return systemError(error);
    return {};
}

} // namespace wycenix
