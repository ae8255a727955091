#include "../core/TemporaryFolder.h"
#include "CliProcess.h"
#include "wycenix/core/Json.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wycenix::test {
namespace {

// Waits until a process first creates or changes a file in the watched folder (bounded, so a
// writer that never gets there is simply killed later).
class FirstTouch {
public:
    explicit FirstTouch(const std::filesystem::path& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MODIFY);
    }
    ~FirstTouch() { ::close(m_fd); }

    void drain()
    {
        char events[4096];
        while (::read(m_fd, events, sizeof events) > 0) {
        }
    }
    void wait()
    {
        pollfd watched{m_fd, POLLIN, 0};
        ::poll(&watched, 1, 20000);
    }

private:
    int m_fd;
};

// A writer killed at any moment of a write leaves the old document or the new one, whole.
TEST(WriterCrash, KilledWriterLeavesAWholeDocument)
{
    TemporaryFolder temporary;
    const auto workspace = temporary.path() / "ws";
    const std::string documents[] = {std::string(4 << 20, 'a'), std::string(4 << 20, 'b')};
    for (int i = 0; i < 2; ++i)
        writeFile(
            temporary.path() / ("args" + std::to_string(i) + ".json"),
            Json{{"workspace", workspace.string()}, {"name", "settings"}, {"contents", documents[i]}}.dump());
    const auto arguments = [&](int attempt) {
        return temporary.path() / ("args" + std::to_string(attempt % 2) + ".json");
    };
    const std::string initial = "{\"initial\": true}";
    writeFile(workspace / "settings.json", initial);
    FirstTouch touch(workspace);

    constexpr int kAttempts = 30;
    int interrupted = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        touch.drain();
        const int child = startCli({"invoke", "write_collection", "-"}, arguments(attempt));
        // Kill moments from the writer's first touch of the folder on, dense at first (while the
        // bytes are written), then spread over flushing and renaming.
        touch.wait();
        std::this_thread::sleep_for(std::chrono::microseconds(attempt * attempt * 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        interrupted += WIFSIGNALED(status) ? 1 : 0;

        const std::string seen = readFile(workspace / "settings.json");
        ASSERT_TRUE(seen == initial || seen == documents[0] || seen == documents[1])
            << "attempt " << attempt << " left a document of " << seen.size() << " bytes";
    }
    std::cout << interrupted << " of " << kAttempts << " writers were killed before they ended\n";
}

} // namespace
} // namespace wycenix::test
