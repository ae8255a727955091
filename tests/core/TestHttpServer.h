#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wycenix::test {

// What the server received: the request line ("GET /path?query HTTP/1.1"), the header lines
// as sent and the body of its Content-Length.
struct ReceivedRequest {
    std::string requestLine;
    std::vector<std::string> headerLines;
    std::string body;

    // The value of the header `name` (compared ignoring case); empty when not sent.
    std::string header(std::string_view name) const;
};

// A raw HTTP/1.1 reply with a body, its length and "Connection: close".
std::string httpReply(int status, std::string_view reason, std::string_view body);
std::string jsonReply(std::string_view body);

// An HTTP server on 127.0.0.1 (an ephemeral port) for one test. Each connection gets one scripted
// reply, in order, and is closed; requests beyond the script get "500 unscripted". With
// `answerTogether` n, requests are held until n of them have arrived and are then answered
// together, which only happens when that many are in flight at once. An empty reply in the script
// is never answered: the connection stays open until the client gives up (counted by
// `abandonedByClients`) or the server stops. The server stops when it
// is destroyed, and by itself after `lifetime`, so a client can never wait on it for ever.
class TestHttpServer {
public:
    // Services that never end their reply: one that accepts and never answers, one that sends its
    // headers and then its body a byte at a time every `interval`, one whose body never ends.
    enum class Endless { Silence, Drip, Body };

    explicit TestHttpServer(std::vector<std::string> replies, std::size_t answerTogether = 1,
                            std::chrono::seconds lifetime = std::chrono::seconds(30));
    TestHttpServer(Endless endless, std::chrono::milliseconds interval = std::chrono::seconds(5),
                   std::chrono::seconds lifetime = std::chrono::seconds(60));
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    ~TestHttpServer();

    // "http://127.0.0.1:<port>"
    std::string url() const;
    std::vector<ReceivedRequest> requests() const;
    // Unanswered requests whose client closed the connection.
    int abandonedByClients() const { return m_abandoned; }

private:
    void start(std::chrono::seconds lifetime);
    void serve(std::chrono::steady_clock::time_point until);
    void answer(std::vector<int>& waiting);
    void noteClientsGone(const std::vector<pollfd>& ready);
    void answerEndlessly(int client, std::chrono::steady_clock::time_point until);

    int m_listener = -1;
    int m_port = 0;
    std::vector<std::string> m_replies;
    std::size_t m_answerTogether;
    std::optional<Endless> m_endless;
    std::chrono::milliseconds m_interval{0};
    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::vector<ReceivedRequest> m_requests;
    std::size_t m_answered = 0;
    std::vector<int> m_unanswered;
    std::atomic<int> m_abandoned = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 on which nothing listens.
int closedPort();

// An address on 127.0.0.1 whose listener never accepts and whose queue is full, so that a new
// connection is never made.
class FullListener {
public:
    FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    ~FullListener();

    std::string url() const;

private:
    int m_listener = -1;
    std::vector<int> m_waiting;
};

} // namespace wycenix::test
