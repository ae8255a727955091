#pragma once

#include "wycenix/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace wycenix {

// An open file of the operating system, closed when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // open(2) with `flags`; the errno of a failure as the system error text.
    static Result<FileDescriptor> open(const std::filesystem::path& path, int flags, int mode = 0666);
    // openat(2) of `name` relative to the open folder `folder`.
    static Result<FileDescriptor> openAt(int folder, const std::string& name, int flags, int mode = 0666);

    int get() const { return m_fd; }
    int release();
    // Closes now, reporting a failed close (delayed write errors surface here on some shares).
    Result<void> close();

    Result<void> writeAll(std::string_view bytes) const;
    Result<std::string> readAll() const;
    // Reads until the end or until more than `maxBytes` have arrived (then maxBytes + 1 bytes).
    Result<std::string> readUpTo(std::uint64_t maxBytes) const;
    Result<void> sync() const;

private:
    int m_fd = -1;
};

// Makes a finished rename in `folder` durable.
void syncFolder(const std::filesystem::path& folder);

} // namespace wycenix
