#pragma once

#include "wycenix/core/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string_view>
#include <sys/types.h>

namespace wycenix::step {

// The running helper program, talked to over one socket that is its standard input and output
// (a socket, so a helper gone away makes a send fail instead of raising SIGPIPE in the caller).
class HelperProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Transfer { Done, Closed, TimedOut, Cancelled };

    static Result<std::unique_ptr<HelperProcess>> start(const std::filesystem::path& program,
                                                        std::uint64_t memoryLimitMegabytes);
    ~HelperProcess(); // kills and reaps the process
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    pid_t processId() const { return m_processId; }
    // Whether the process still runs; one that has ended is reaped here.
    bool running();

    Transfer send(std::string_view bytes, Deadline deadline, const std::stop_token& cancel);
    Transfer receive(char* into, std::size_t size, Deadline deadline, const std::stop_token& cancel);

private:
    HelperProcess(pid_t processId, int socket) : m_processId(processId), m_socket(socket) {}
    // Waits until the socket is ready for `events`, the deadline passes or `cancel` is requested.
    Transfer await(short events, Deadline deadline, const std::stop_token& cancel);

    pid_t m_processId;
    int m_socket;
    bool m_reaped = false;
};

} // namespace wycenix::step
