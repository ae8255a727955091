/*
 * Runs small socket servers on the loopback address, so that clients can be tested against
 * scripted, silent, endless or unreachable peers. In TestHttpServer one background thread accepts,
 * reads and answers, one connection at a time; connections that are held or left unanswered wait
 * in lists until they are closed. The request log is shared with the test's thread under m_mutex,
 * while the stop flag and the count of abandoned connections are atomic. FullListener needs no
 * thread, because the kernel's connection queue does its work.
 */
#include "TestHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wycenix::test {
namespace {

using Clock = std::chrono::steady_clock;

int boundLoopbackSocket()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which portOf reads back.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    return fd;
}

int portOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

int millisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // The cap of 50 ms brings serve back to check m_stopping soon, and the floor of 0 matters
    // because a negative timeout makes poll wait without end. With 120 ms left this gives 50, with
    // 30 left it gives 30.
    return static_cast<int>(std::clamp<long long>(left, 0, 50));
}

// Appends what arrives to `received` until `enough` says so, the peer closes or time is up.
template <class Enough>
void receiveUntil(int client, std::string& received, Enough enough, Clock::time_point until)
{
    // The condition is tested before the first wait, so data that is already complete returns at
    // once.
    while (!enough(received) && Clock::now() < until) {
        pollfd ready{client, POLLIN, 0};
        if (::poll(&ready, 1, millisecondsUntil(until)) <= 0)
            continue;
        char buffer[65536];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // 0 means the peer closed and a negative value is an error; what came before stays in
        // `received`.
        if (got <= 0)
            return;
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

// Reads the request head (everything up to the blank line), splits it into lines, and reads the
// body of its Content-Length.
ReceivedRequest readRequest(int client, Clock::time_point until)
{
    std::string head;
    receiveUntil(
        client, head, [](const std::string& text) { return text.find("\r\n\r\n") != std::string::npos; },
        until);
    ReceivedRequest request;
    std::size_t at = 0;
    // Takes one line per CRLF and stops at the empty line, where `end` equals `at`. For "GET /
    // HTTP/1.1\r\nA: b\r\n\r\n" the first line becomes the request line and "A: b" a header line.
    for (std::size_t end; (end = head.find("\r\n", at)) != std::string::npos && end != at; at = end + 2) {
        std::string line = head.substr(at, end - at);
        if (request.requestLine.empty())
            request.requestLine = std::move(line);
        else
            request.headerLines.push_back(std::move(line));
    }
    const auto headEnd = head.find("\r\n\r\n");
    // The peer closed or time ran out within the head, so the request is returned with the
    // complete lines that arrived and no body.
    if (headEnd == std::string::npos)
        return request;
    // The read that completed the head may have brought part of the body along, so that part is
    // kept and only the rest is awaited.
    request.body = head.substr(headEnd + 4);
    // Without the header strtoul gets an empty string and gives 0, so no body is awaited.
    const std::size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
    receiveUntil(
        client, request.body, [length](const std::string& text) { return text.size() >= length; }, until);
    return request;
}

void sendAll(int client, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error; otherwise SIGPIPE could
        // end the test process. One call may take only part of the bytes, hence the loop.
        const ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

std::string ReceivedRequest::header(std::string_view name) const
{
    for (const std::string& line : headerLines) {
        const auto colon = line.find(':');
        // The colon must stand exactly where the name ends, so "Content" does not match
        // "Content-Length". Testing this first also keeps the comparison within the line.
        if (colon != name.size() || ::strncasecmp(line.data(), name.data(), name.size()) != 0)
            continue;
        const auto value = line.find_first_not_of(' ', colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

std::string httpReply(int status, std::string_view reason, std::string_view body)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string jsonReply(std::string_view body)
{
    return httpReply(200, "OK", body);
}

// The script and group size are in place before start, since the new thread reads them. A group
// size of 0 counts as 1.
TestHttpServer::TestHttpServer(std::vector<std::string> replies, std::size_t answerTogether,
                               std::chrono::seconds lifetime)
    : m_replies(std::move(replies)), m_answerTogether(std::max<std::size_t>(answerTogether, 1))
{
    start(lifetime);
}

TestHttpServer::TestHttpServer(Endless endless, std::chrono::milliseconds interval,
                               std::chrono::seconds lifetime)
    : m_answerTogether(1), m_endless(endless), m_interval(interval)
{
    start(lifetime);
}

void TestHttpServer::start(std::chrono::seconds lifetime)
{
    m_listener = boundLoopbackSocket();
    if (::listen(m_listener, 16) != 0) {
        ::close(m_listener);
        throw std::runtime_error("listen failed");
    }
    m_port = portOf(m_listener);
    // The socket already listens here, so a client may connect as soon as the constructor returns.
    // The deadline is fixed now and copied into the thread.
    m_thread = std::thread([this, until = Clock::now() + lifetime] { serve(until); });
}

TestHttpServer::~TestHttpServer()
{
    // The thread must have ended before the listener is closed, because until then it may still
    // poll or accept on it.
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

std::string TestHttpServer::url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<ReceivedRequest> TestHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can look through it while the thread adds further requests.
    return m_requests;
}

void TestHttpServer::serve(Clock::time_point until)
{
    std::vector<int> waiting;
    while (!m_stopping && Clock::now() < until) {
        // The listener is always entry 0 and the unanswered clients follow; noteClientsGone relies
        // on this order.
        std::vector<pollfd> ready{{m_listener, POLLIN, 0}};
        for (const int client : m_unanswered)
            ready.push_back({client, POLLIN, 0});
        if (::poll(ready.data(), ready.size(), millisecondsUntil(until)) <= 0)
            continue;
        noteClientsGone(ready);
        if ((ready.front().revents & POLLIN) == 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ReceivedRequest request = readRequest(client, until);
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(request));
        }
        // Silent mode only keeps the connection open, so `answer` is never reached. An empty
        // m_endless equals no mode and falls through to the scripted branch.
        if (m_endless == Endless::Silence) {
            waiting.push_back(client);
        } else if (m_endless) {
            answerEndlessly(client, until);
        } else {
            waiting.push_back(client);
            if (waiting.size() >= m_answerTogether)
                answer(waiting);
        }
    }
    // Held requests that never saw their companions are closed unanswered.
    for (const int client : waiting)
        ::close(client);
    for (const int client : m_unanswered)
        ::close(client);
}

void TestHttpServer::noteClientsGone(const std::vector<pollfd>& ready)
{
    // Walks the polled copy, so erasing from m_unanswered does not disturb the loop. Entry 0, the
    // listener, is skipped.
    for (std::size_t i = 1; i < ready.size(); ++i) {
        char byte = 0;
        // A closed connection also polls as readable, but recv then gives 0. A positive result
        // means the client is still there and merely sent more.
        if (ready[i].revents == 0 || ::recv(ready[i].fd, &byte, 1, MSG_DONTWAIT) > 0)
            continue;
        ::close(ready[i].fd);
        std::erase(m_unanswered, ready[i].fd);
        ++m_abandoned;
    }
}

void TestHttpServer::answer(std::vector<int>& waiting)
{
    for (const int client : waiting) {
        // m_answered runs on across calls: with two replies and groups of two, the first group
        // uses up the script and the second gets 500s.
        const std::string reply =
            m_answered < m_replies.size() ? m_replies[m_answered] : httpReply(500, "unscripted", "");
        ++m_answered;
        if (reply.empty()) {
            // An empty reply still uses up its place in the script. The descriptor now belongs to
            // m_unanswered, and noteClientsGone or the end of serve closes it.
            m_unanswered.push_back(client);
            continue;
        }
        sendAll(client, reply);
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
    waiting.clear();
}

void TestHttpServer::answerEndlessly(int client, Clock::time_point until)
{
    // There is no Content-Length, so the client can tell the end of the body only by the
    // connection closing.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
    const std::string filler(65536, ' ');
    if (::send(client, head.data(), head.size(), MSG_NOSIGNAL) <= 0) {
        ::close(client);
        return;
    }
    // Blanks before "[]" are valid JSON, so the reply would parse if a client waited for all 4098
    // bytes. At the default 5 seconds a byte that takes over five hours, far beyond the default
    // lifetime.
    const std::string body = std::string(4096, ' ') + "[]";
    std::size_t sent = 0;
    auto nextAt = Clock::now();
    while (!m_stopping && Clock::now() < until) {
        if (m_endless == Endless::Body) {
            if (::send(client, filler.data(), filler.size(), MSG_NOSIGNAL) <= 0)
                break;
            continue;
        }
        if (sent == body.size())
            break;
        if (Clock::now() >= nextAt) {
            if (::send(client, body.data() + sent, 1, MSG_NOSIGNAL) <= 0)
                break;
            ++sent;
            // Counting from the due time instead of from now keeps one late turn from delaying all
            // later bytes.
            nextAt += m_interval;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(client);
}

FullListener::FullListener()
{
    m_listener = boundLoopbackSocket();
    ::listen(m_listener, 0);
    // Connections nobody accepts fill the queue; then a new one's handshake is never answered.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because connect must return at once even when the handshake cannot
        // complete.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(portOf(m_listener)));
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        m_waiting.push_back(fd);
    }
    // Gives the queue time to fill before a test connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

FullListener::~FullListener()
{
    for (const int fd : m_waiting)
        ::close(fd);
    ::close(m_listener);
}

std::string FullListener::url() const
{
    return "http://127.0.0.1:" + std::to_string(portOf(m_listener));
}

int closedPort()
{
    // The kernel picks a port that is free at this moment, and the socket gives it up again
    // without ever listening on it.
    const int fd = boundLoopbackSocket();
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

} // namespace wycenix::test
