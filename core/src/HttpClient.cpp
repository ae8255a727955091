#include "wycenix/core/HttpClient.h"

#include <chrono>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <string_view>

namespace wycenix {
namespace {

constexpr std::string_view kStoppedText = "przerwano, bo program kończy pracę";
constexpr std::string_view kAbandonedText = "przerwano";

bool isSet(const std::atomic<bool>* flag)
{
    return flag != nullptr && flag->load();
}

// curl_global_init is not safe to race; a function-local static runs it exactly once.
CURLcode initialiseCurl()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    return initialised;
}

// curl's text for the code, with the detail of its error buffer when that says more.
std::string describe(CURLcode code, const char* detail)
{
    std::string text = curl_easy_strerror(code);
    if (detail[0] != '\0' && text != detail)
        text.append(": ").append(detail);
    return text;
}

bool isSafeInHeader(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The request's own ending, when one of its limits or the program's end stopped it.
enum class Ending { None, TooLarge, TimedOut, Stopped, Abandoned };

// What the callbacks of one transfer share: whether the final status line and headers have
// arrived, so that a failure after them is told apart from one before them (interim 1xx replies
// and followed redirects do not count), where the body goes, the reply's size against its cap,
// and the time and stop limits.
struct Transfer {
    long status = 0;
    bool complete = false;
    const BodySink* deliver = nullptr;
    std::size_t received = 0;
    std::size_t maxBytes = 0;
    std::chrono::seconds whole{0};
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* stop = nullptr;
    const std::atomic<bool>* abandon = nullptr;
    Ending ending = Ending::None;

    // False (and the ending noted) when `bytes` more would pass the cap.
    bool take(std::size_t bytes)
    {
        received += bytes;
        if (received <= maxBytes)
            return true;
        ending = Ending::TooLarge;
        return false;
    }
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* state)
{
    auto& transfer = *static_cast<Transfer*>(state);
    const std::string_view line(data, size * count);
    if (!transfer.take(line.size()))
        return 0;
    if (line.starts_with("HTTP/")) {
        transfer.complete = false;
        const auto blank = line.find(' ');
        transfer.status =
            blank == std::string_view::npos ? 0 : std::strtol(line.data() + blank + 1, nullptr, 10);
    } else if (line == "\r\n" || line == "\n") {
        transfer.complete = transfer.status >= 200;
    }
    return line.size();
}

std::size_t onBodyData(char* data, std::size_t size, std::size_t count, void* state)
{
    auto& transfer = *static_cast<Transfer*>(state);
    if (!transfer.take(size * count) || !(*transfer.deliver)(std::string_view(data, size * count)))
        return 0;
    return size * count;
}

// Called at least once a second while the request runs, whatever arrives.
int onProgress(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(state);
    if (isSet(transfer.stop))
        transfer.ending = Ending::Stopped;
    else if (isSet(transfer.abandon))
        transfer.ending = Ending::Abandoned;
    else if (std::chrono::steady_clock::now() >= transfer.deadline)
        transfer.ending = Ending::TimedOut;
    return transfer.ending == Ending::None ? 0 : 1;
}

// The text of a failed transfer: the limit that ended it, else curl's own description.
std::string failureText(CURL* handle, CURLcode code, const char* detail, const Transfer& transfer,
                        const RequestControl& control, std::size_t maxReplyBytes)
{
    switch (transfer.ending) {
    case Ending::TooLarge:
        return "odpowiedź serwera jest za duża (ponad " + std::to_string(maxReplyBytes / 1024) + " KB)";
    case Ending::TimedOut:
        return waitedTooLongText(transfer.whole);
    case Ending::Stopped:
        return std::string(kStoppedText);
    case Ending::Abandoned:
        return std::string(kAbandonedText);
    case Ending::None:
        break;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // curl's own time limits are the connection's and a download's stall: nothing sent yet
        // means the connection (with its TLS handshake) was never made.
        curl_off_t sentAfter = 0;
        curl_easy_getinfo(handle, CURLINFO_PRETRANSFER_TIME_T, &sentAfter);
        return sentAfter == 0 ? "przekroczono czas nawiązywania połączenia (" +
                                    std::to_string(control.timeouts.connect.count()) + " s)"
                              : waitedTooLongText(control.timeouts.downloadStall);
    }
    return describe(code, detail);
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What differs between a request read into memory and a download.
struct Exchange {
    std::size_t maxReplyBytes = 0;
    std::chrono::seconds whole{0};
    long maxRedirects = 0;
    // A download ends when it runs below limits::kDownloadStallBytesPerSecond for its stall time;
    // any other request has only its whole time, however slowly its reply comes.
    bool endsWhenStalled = false;
    const BodySink* deliver = nullptr;
    // A POST request's body; none for a GET request.
    const std::string* postBody = nullptr;
};

// Runs one request to its end; the body goes to `exchange.deliver`, `reply.body` stays empty.
Result<HttpReply> perform(const std::string& url, const std::vector<HttpHeader>& headers,
                          const RequestControl& control, const Exchange& exchange)
{
    if (isSet(control.stop))
        return Error{std::string(kStoppedText)};
    if (isSet(control.abandon))
        return Error{std::string(kAbandonedText)};
    if (const CURLcode initialised = initialiseCurl(); initialised != CURLE_OK)
        return Error{curl_easy_strerror(initialised)};
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return Error{curl_easy_strerror(CURLE_FAILED_INIT)};

    std::vector<HttpHeader> sentHeaders = headers;
    // Without this curl holds a larger body back for a second, waiting for "100 Continue".
    if (exchange.postBody != nullptr)
        sentHeaders.push_back({"Expect", ""});
    std::unique_ptr<curl_slist, CurlDeleter> headerList;
    for (const HttpHeader& header : sentHeaders) {
        if (!isSafeInHeader(header.name) || !isSafeInHeader(header.value))
            return Error{"Niepoprawny nagłówek żądania `" + header.name + "`"};
        // "Name;" is curl's way of sending a header with an empty value ("Name:" drops it, which
        // is what the Expect header above wants).
        const std::string line = header.value.empty() && header.name != "Expect"
                                     ? header.name + ";"
                                     : header.name + ": " + header.value;
        curl_slist* extended = curl_slist_append(headerList.get(), line.c_str());
        if (extended == nullptr)
            return Error{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};
        if (!headerList) // later appends extend the same list
            headerList.reset(extended);
    }

    char detail[CURL_ERROR_SIZE] = {};
    HttpReply reply;
    Transfer transfer;
    transfer.deliver = exchange.deliver;
    transfer.maxBytes = exchange.maxReplyBytes;
    transfer.whole = exchange.whole;
    transfer.deadline = std::chrono::steady_clock::now() + exchange.whole;
    transfer.stop = control.stop;
    transfer.abandon = control.abandon;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (exchange.postBody == nullptr) {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(exchange.postBody->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, exchange.postBody->data());
    }
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, exchange.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, exchange.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Worker threads must not get signals from the resolver.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    // A proxy's CONNECT reply is not the service's reply.
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBodyData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(control.timeouts.connect.count()));
    if (exchange.endsWhenStalled) {
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits::kDownloadStallBytesPerSecond);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(control.timeouts.downloadStall.count()));
    }

    const CURLcode outcome = curl_easy_perform(handle);
    if (outcome != CURLE_OK && !transfer.complete)
        return Error{failureText(handle, outcome, detail, transfer, control, exchange.maxReplyBytes)};
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    if (outcome != CURLE_OK)
        reply.bodyFailure = failureText(handle, outcome, detail, transfer, control, exchange.maxReplyBytes);
    return reply;
}

// A request whose reply is read whole into memory; `postBody` makes it a POST.
Result<HttpReply> exchangeInMemory(const std::string& url, const std::vector<HttpHeader>& headers,
                                   const std::string* postBody, const RequestControl& control,
                                   std::size_t maxReplyBytes)
{
    std::string body;
    const BodySink collect = [&body](std::string_view piece) {
        body.append(piece);
        return true;
    };
    auto reply =
        perform(url, headers, control, {maxReplyBytes, control.timeouts.whole, 0, false, &collect, postBody});
    if (reply)
        reply.value().body = std::move(body);
    return reply;
}

} // namespace

std::string waitedTooLongText(std::chrono::seconds limit)
{
    return "przekroczono czas oczekiwania na odpowiedź (" + std::to_string(limit.count()) + " s)";
}

Result<HttpReply> httpGet(const std::string& url, const std::vector<HttpHeader>& headers,
                          const RequestControl& control, std::size_t maxReplyBytes)
{
    return exchangeInMemory(url, headers, nullptr, control, maxReplyBytes);
}

Result<HttpReply> httpPost(const std::string& url, const std::vector<HttpHeader>& headers,
                           const std::string& body, const RequestControl& control, std::size_t maxReplyBytes)
{
    return exchangeInMemory(url, headers, &body, control, maxReplyBytes);
}

Result<HttpReply> httpDownload(const std::string& url, const RequestControl& control, std::size_t maxBytes,
                               const BodySink& deliver)
{
    return perform(
        url, {}, control,
        {maxBytes, control.timeouts.download, limits::kDownloadRedirects, true, &deliver, nullptr});
}

} // namespace wycenix
