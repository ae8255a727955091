/*
 * Starts the helper program on one end of a socket pair and moves bytes over the other end under a
 * deadline and a cancel request. The socket is non-blocking: send and receive try the transfer
 * first and turn to a shared wait only when the socket is not ready. A transfer that does not
 * finish may have moved part of its bytes, so the caller cannot resume the exchange from the
 * result alone. The object owns both the socket and the process, and remembers whether the process
 * has been reaped.
 */
#include "HelperProcess.h"

#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wycenix::step {
namespace {

// How often a wait looks at the caller's cancel request.
constexpr std::chrono::milliseconds kCancelCheck{50};

} // namespace

Result<std::unique_ptr<HelperProcess>> HelperProcess::start(const std::filesystem::path& program,
                                                            std::uint64_t memoryLimitMegabytes)
{
    int sockets[2];
    // Close-on-exec keeps both original descriptors out of the helper. The duplicates made below
    // as its standard input and output do not inherit the flag and stay open.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return Error{systemErrorText(errno)};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string path = program.string();
    const std::string limit = std::to_string(memoryLimitMegabytes);
    char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--memory-limit-mb"),
                               const_cast<char*>(limit.c_str()), nullptr};
    pid_t processId = 0;
    // posix_spawn returns the error number itself, so the message is built from `failed`, not from
    // errno.
    const int failed = posix_spawn(&processId, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The helper has its own copies of this end. Were it left open here, a receive would never see
    // the end of the stream when the helper dies.
    close(sockets[1]);
    if (failed != 0) {
        close(sockets[0]);
        return Error{"nie można uruchomić programu " + path + ": " + systemErrorText(failed)};
    }
    fcntl(sockets[0], F_SETFL, fcntl(sockets[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<HelperProcess>(new HelperProcess(processId, sockets[0]));
}

HelperProcess::~HelperProcess()
{
    close(m_socket);
    // Once reaped, the process id may be given to another process, so it must not be signalled or
    // waited for again.
    if (m_reaped)
        return;
    kill(m_processId, SIGKILL);
    while (waitpid(m_processId, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool HelperProcess::running()
{
    // With WNOHANG, waitpid gives 0 while the process still runs and its id once it has ended.
    if (!m_reaped && waitpid(m_processId, nullptr, WNOHANG) == m_processId)
        m_reaped = true;
    return !m_reaped;
}

// Waits in slices, so a cancel request is noticed within about 50 ms: with 120 ms left, the polls
// last at most 50, 50 and 20 ms. An interrupted poll just goes round again.
HelperProcess::Transfer HelperProcess::await(short events, Deadline deadline, const std::stop_token& cancel)
{
    for (;;) {
        if (cancel.stop_requested())
            return Transfer::Cancelled;
        // Rounding up keeps a remainder of 0.4 ms as 1 ms; cut to 0 it would count as timed out
        // too early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Transfer::TimedOut;
        pollfd watched{m_socket, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(std::min(left, kCancelCheck).count()));
        // poll also reports hang-ups and errors here, so Done only means that the transfer is
        // worth trying again; the next send or recv finds out what happened.
        if (ready > 0)
            return Transfer::Done;
        if (ready < 0 && errno != EINTR)
            return Transfer::Closed;
    }
}

HelperProcess::Transfer HelperProcess::send(std::string_view bytes, Deadline deadline,
                                            const std::stop_token& cancel)
{
    while (!bytes.empty()) {
        // One call may take only part of the bytes; the rest stays in the view for the next round.
        // MSG_NOSIGNAL turns a vanished helper into an error code.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Transfer::Closed;
        if (const Transfer waited = await(POLLOUT, deadline, cancel); waited != Transfer::Done)
            return waited;
    }
    return Transfer::Done;
}

HelperProcess::Transfer HelperProcess::receive(char* into, std::size_t size, Deadline deadline,
                                               const std::stop_token& cancel)
{
    while (size > 0) {
        const ssize_t got = ::recv(m_socket, into, size, 0);
        if (got > 0) {
            into += got;
            size -= static_cast<std::size_t>(got);
            continue;
        }
        // Zero means the helper has closed its end. errno is meaningful only after a negative
        // result, so zero is tested first.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Transfer::Closed;
        if (const Transfer waited = await(POLLIN, deadline, cancel); waited != Transfer::Done)
            return waited;
    }
    return Transfer::Done;
}

} // namespace wycenix::step
