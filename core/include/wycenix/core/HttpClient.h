#pragma once

#include "wycenix/core/Result.h"

#include <optional>
#include <string>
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

// One GET request of `url` with `headers`, run to its end on the calling thread (callers run it
// as a task on the core's worker threads). Fails with the client's description when no reply
// arrives (name resolution, connection, TLS or transfer failure). Only http and https are spoken;
// redirects are not followed, so headers that carry a key never reach another host. No time-out
// of its own is set. Header values are never part of a failure text.
Result<HttpReply> httpGet(const std::string& url, const std::vector<HttpHeader>& headers = {});

} // namespace wycenix
