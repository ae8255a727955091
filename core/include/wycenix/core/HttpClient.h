#pragma once

#include "wycenix/core/Limits.h"
#include "wycenix/core/Result.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpReply {
    long status = 0;
    std::string body;
    // Set when the status and headers arrived but the body could not be read whole: the client's
    // description of why (`body` then holds what did arrive).
    std::optional<std::string> bodyFailure;
};

// How long a request may take (the values of Limits.h; tests shorten them).
struct RequestTimeouts {
    std::chrono::seconds connect = limits::kConnectTimeout;
    std::chrono::seconds whole = limits::kRequestTimeout;
    // The whole of a download (httpDownload), and how long it may run below
    // limits::kDownloadStallBytesPerSecond.
    std::chrono::seconds download = limits::kDownloadTimeout;
    std::chrono::seconds downloadStall = limits::kDownloadStallTime;
};

// What every request of one command table shares.
struct RequestControl {
    RequestTimeouts timeouts;
    // Set when the program quits: a request in flight ends within a second, and none starts.
    const std::atomic<bool>* stop = nullptr;
    // Set by the one caller that gives up on this request (the user cancelled it): it ends as
    // `stop` ends it, failing with "przerwano".
    const std::atomic<bool>* abandon = nullptr;
};

// One GET request of `url` with `headers`, run to its end on the calling thread (callers run it
// as a task on the core's worker threads). Fails with the client's description when no reply
// arrives (name resolution, connection, TLS or transfer failure), or with one of the texts of
// the limits: "przekroczono czas nawiązywania połączenia (10 s)", "przekroczono czas oczekiwania
// na odpowiedź (20 s)" (silent or slow, the request has its whole time) and "odpowiedź serwera
// jest za duża (ponad N KB)" once headers and body pass `maxReplyBytes`. Only http and https are
// spoken; redirects are not followed, so headers that carry a key never reach another host.
// Header values are never part of a failure text.
Result<HttpReply> httpGet(const std::string& url, const std::vector<HttpHeader>& headers,
                          const RequestControl& control, std::size_t maxReplyBytes);

// A POST request of `body` to `url`, sent and answered as httpGet's request is (same limits,
// failure texts and refusal of redirects). The body is sent as given; `headers` name its type.
Result<HttpReply> httpPost(const std::string& url, const std::vector<HttpHeader>& headers,
                           const std::string& body, const RequestControl& control, std::size_t maxReplyBytes);

// "przekroczono czas oczekiwania na odpowiedź (N s)": the failure of a request (or of its body)
// that passed its whole time or stalled for `limit`.
std::string waitedTooLongText(std::chrono::seconds limit);

// Takes the next piece of a body as it arrives; false ends the transfer (a write that failed).
using BodySink = std::function<bool(std::string_view)>;

// A GET request of `url` whose body is handed to `deliver` piece by piece instead of being held
// in memory, for files too large for that. Follows up to limits::kDownloadRedirects redirects,
// over http and https only; the whole request may take `timeouts.download`, less than 1 KB a
// second for `timeouts.downloadStall` ends it ("przekroczono czas oczekiwania na odpowiedź (30 s)");
// the connection limit and the other failure texts are httpGet's (a body that passes `maxBytes`
// fails as too large). `reply.body` stays empty; `reply.status` is the final one.
Result<HttpReply> httpDownload(const std::string& url, const RequestControl& control, std::size_t maxBytes,
                               const BodySink& deliver);

} // namespace wycenix
