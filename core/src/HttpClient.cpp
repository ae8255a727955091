#include "wycenix/core/HttpClient.h"

#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <string_view>

namespace wycenix {
namespace {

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

// Tracks whether the final status line and headers have arrived, so that a failure after them
// is told apart from one before them (interim 1xx replies do not count).
struct HeaderState {
    long status = 0;
    bool complete = false;
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* state)
{
    auto& headers = *static_cast<HeaderState*>(state);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        headers.complete = false;
        const auto blank = line.find(' ');
        headers.status =
            blank == std::string_view::npos ? 0 : std::strtol(line.data() + blank + 1, nullptr, 10);
    } else if (line == "\r\n" || line == "\n") {
        headers.complete = headers.status >= 200;
    }
    return line.size();
}

std::size_t onBodyData(char* data, std::size_t size, std::size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

Result<HttpReply> httpGet(const std::string& url, const std::vector<HttpHeader>& headers)
{
    if (const CURLcode initialised = initialiseCurl(); initialised != CURLE_OK)
        return Error{curl_easy_strerror(initialised)};
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return Error{curl_easy_strerror(CURLE_FAILED_INIT)};

    std::unique_ptr<curl_slist, CurlDeleter> headerList;
    for (const HttpHeader& header : headers) {
        if (!isSafeInHeader(header.name) || !isSafeInHeader(header.value))
            return Error{"Niepoprawny nagłówek żądania `" + header.name + "`"};
        // "Name;" is curl's way of sending a header with an empty value ("Name:" would drop it).
        const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        curl_slist* extended = curl_slist_append(headerList.get(), line.c_str());
        if (extended == nullptr)
            return Error{curl_easy_strerror(CURLE_OUT_OF_MEMORY)};
        if (!headerList) // later appends extend the same list
            headerList.reset(extended);
    }

    char detail[CURL_ERROR_SIZE] = {};
    HttpReply reply;
    HeaderState headerState;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads must not get signals from the resolver.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    // A proxy's CONNECT reply is not the service's reply.
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &headerState);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBodyData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode outcome = curl_easy_perform(handle);
    if (outcome != CURLE_OK && !headerState.complete)
        return Error{describe(outcome, detail)};
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    if (outcome != CURLE_OK)
        reply.bodyFailure = describe(outcome, detail);
    return reply;
}

} // namespace wycenix
