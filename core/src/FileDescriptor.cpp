/*
 * Owns a system file descriptor and wraps the calls on it, repeating interrupted opens, reads and
 * writes and turning other failures into error texts. A negative number means that nothing is
 * owned, which is the state release and a move leave behind.
 */
#include "FileDescriptor.h"

#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace wycenix {
namespace {

Error lastSystemError()
{
    return Error{systemErrorText(errno)};
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this test, moving an object onto itself would close its own file.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Result<FileDescriptor> FileDescriptor::open(const std::filesystem::path& path, int flags, int mode)
{
    return openAt(AT_FDCWD, path.string(), flags, mode);
}

Result<FileDescriptor> FileDescriptor::openAt(int folder, const std::string& name, int flags, int mode)
{
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs this process starts. `mode` matters only
        // when the flags create a file.
        fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastSystemError();
    return FileDescriptor(fd);
}

// The caller takes over closing the returned descriptor.
int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

Result<void> FileDescriptor::close()
{
    // Ownership is given up before the close, so the destructor cannot close the same number again
    // after another open has reused it. An interrupted close is not repeated for the same reason.
    if (::close(release()) != 0 && errno != EINTR)
        return lastSystemError();
    return {};
}

Result<void> FileDescriptor::writeAll(std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        // write may take fewer bytes than offered; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<std::string> FileDescriptor::readAll() const
{
    // One below the maximum, because readUpTo adds 1 and would otherwise wrap to 0.
    return readUpTo(UINT64_MAX - 1);
}

Result<std::string> FileDescriptor::readUpTo(std::uint64_t maxBytes) const
{
    std::string content;
    char buffer[65536];
    // With a limit of 10, exactly 10 bytes still lead to another read, which finds the end or more
    // data. If 15 arrive, 11 are returned, which tells the caller the limit was passed.
    while (content.size() <= maxBytes) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    content.resize(maxBytes + 1);
    return content;
}

Result<void> FileDescriptor::sync() const
{
    if (::fsync(m_fd) != 0)
        return lastSystemError();
    return {};
}

void syncFolder(const std::filesystem::path& folder)
{
    // Best effort: some network file systems refuse fsync on a directory, and the rename has
    // already happened.
    if (auto directory = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY))
        (void)directory.value().sync();
}

} // namespace wycenix
