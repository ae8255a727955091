/*
 * Answers a read from the cache where it can and otherwise passes the bytes to a helper process,
 * then stores the result. Cache lookups need no lock, while the helper and the pointer to it are
 * used only under the mutex, one exchange at a time. An exchange sends a header and the file, then
 * receives a header and a payload, all against one deadline. When the exchange breaks off or its
 * answer makes no sense, the helper is dropped and the next read starts another; a failure that
 * the helper itself reports leaves it in place.
 */
#include "wycenix/step/StepReader.h"

#include "HelperProcess.h"
#include "wycenix/core/UserDataDirectory.h"
#include "wycenix/step/MeshCache.h"
#include "wycenix/step/StepFailures.h"
#include "wycenix/step/StepReadingCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace wycenix::step {
namespace {

constexpr const char* kHelperName = "wycenix-step";
constexpr std::uint64_t kMinimumMemoryMegabytes = 2048;

// A variable set to an empty text counts as not set.
std::optional<std::string> environmentText(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// A machine with 16 GiB gives 8192, while one with 3 GiB gives 1536, which is raised to 2048.
// sysconf answers -1 for a value it cannot tell, and then the minimum is used.
std::uint64_t halfOfMachineMemoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kMinimumMemoryMegabytes;
    const auto megabytes =
        (static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 2) >> 20;
    return std::max(megabytes, kMinimumMemoryMegabytes);
}

} // namespace

StepReaderOptions defaultStepReaderOptions()
{
    StepReaderOptions options;
    if (auto helper = environmentText("WYCENIX_STEP_HELPER"))
        options.helperPath = *helper;
    else
        options.helperPath = executableDirectory().value_or(".") / kHelperName;
    if (auto seconds = environmentText("WYCENIX_STEP_TIMEOUT_S")) {
        char* end = nullptr;
        const long long value = std::strtoll(seconds->c_str(), &end, 10);
        // The whole text must be a positive number: "90" is taken, while "90s", "0" and "-5" leave
        // the default limit in place.
        if (end != seconds->c_str() && *end == '\0' && value > 0)
            options.timeLimit = std::chrono::seconds(value);
    }
    options.memoryLimitMegabytes = halfOfMachineMemoryMegabytes();
    if (auto cache = userCacheDirectory())
        options.cacheFolder = *cache / "step";
    return options;
}

StepReader::StepReader(StepReaderOptions options) : m_options(std::move(options)) {}

StepReader::~StepReader() = default;

Result<StepReading> StepReader::read(std::string_view bytes, std::stop_token cancel, StepDetail detail)
{
    // A fixed point in time rather than a duration for each step, so a slow send leaves less time
    // for the answer.
    const auto deadline = std::chrono::steady_clock::now() + m_options.timeLimit;
    std::optional<MeshCache> cache;
    std::string key;
    if (m_options.cacheFolder) {
        cache.emplace(*m_options.cacheFolder, m_options.cacheLimitBytes);
        // A measured reading serves the view as well; the view's own lacks the exact figures.
        const std::string measuredKey = MeshCache::keyOf(bytes);
        key = detail == StepDetail::WithMeasurement ? measuredKey : MeshCache::meshesOnlyKeyOf(measuredKey);
        // The lookup comes before the mutex, so a file already in the cache opens even while the
        // helper is busy with another.
        if (auto cached = cache->find(measuredKey))
            return std::move(*cached);
        if (detail == StepDetail::MeshesOnly)
            if (auto cached = cache->find(key))
                return std::move(*cached);
    }
    // A timed mutex cannot watch a stop token, so the wait is cut into pieces of 50 ms with a look
    // at the request after each.
    while (!m_helperMutex.try_lock_for(std::chrono::milliseconds(50)))
        if (cancel.stop_requested())
            return Error{kCancelledText};
    // The loop above already holds the mutex; the lock object adopts it so that it is released
    // even if the read throws.
    std::unique_lock lock(m_helperMutex, std::adopt_lock);
    auto reading = readThroughHelper(bytes, detail, cancel, deadline);
    // Released before the cache is written, so that the next read need not wait for the disk.
    lock.unlock();
    // Failures are not stored: a file that failed once, for lack of time or memory say, is tried
    // again on the next read.
    if (reading && cache) {
        cache->store(key, reading.value());
        // In this branch `key` is the measured key, so the view-only key can be derived from it.
        if (detail == StepDetail::WithMeasurement)
            cache->remove(MeshCache::meshesOnlyKeyOf(key)); // served by the measured entry from now on
    }
    return reading;
}

// Carries out one exchange with the helper. The caller must hold m_helperMutex, because m_helper
// may be replaced here and two exchanges at once would mix their bytes on the one socket.
Result<StepReading> StepReader::readThroughHelper(std::string_view bytes, StepDetail detail,
                                                  std::stop_token cancel,
                                                  std::chrono::steady_clock::time_point deadline)
{
    // A helper that ended between reads (killed from outside, say) is no reason to fail this one.
    if (m_helper && !m_helper->running())
        m_helper.reset();
    if (!m_helper) {
        auto started = HelperProcess::start(m_options.helperPath, m_options.memoryLimitMegabytes);
        if (!started)
            return Error{started.error()};
        m_helper = std::move(started.value());
    }
    // Any failure of the exchange leaves the helper in an unknown state: it is ended, and the
    // next read starts a fresh one.
    auto fail = [this](HelperProcess::Transfer transfer) -> Error {
        m_helper.reset();
        switch (transfer) {
        case HelperProcess::Transfer::TimedOut:
            return Error{timeLimitText(m_options.timeLimit.count())};
        case HelperProcess::Transfer::Cancelled:
            return Error{kCancelledText};
        default:
            return Error{kInterruptedText};
        }
    };

    const std::uint64_t length = bytes.size();
    // The layout must match what the helper's main loop reads: the detail byte, then the length in
    // this machine's byte order. Both ends run on the same machine, so nothing is converted.
    std::string header(1 + kLengthBytes, '\0');
    header[0] = static_cast<char>(detail);
    std::memcpy(header.data() + 1, &length, kLengthBytes);
    if (auto sent = m_helper->send(header, deadline, cancel); sent != HelperProcess::Transfer::Done)
        return fail(sent);
    if (auto sent = m_helper->send(bytes, deadline, cancel); sent != HelperProcess::Transfer::Done)
        return fail(sent);
    if (m_options.onRequestSent)
        m_options.onRequestSent(m_helper->processId());

    char answerHeader[1 + kLengthBytes];
    if (auto got = m_helper->receive(answerHeader, sizeof answerHeader, deadline, cancel);
        got != HelperProcess::Transfer::Done)
        return fail(got);
    const auto kind = static_cast<AnswerKind>(answerHeader[0]);
    std::uint64_t answerLength = 0;
    std::memcpy(&answerLength, answerHeader + 1, kLengthBytes);
    const bool knownKind = kind == AnswerKind::Reading || kind == AnswerKind::Failure;
    // Checked before the payload is allocated. An answer larger than the helper's whole address
    // space cannot be genuine, so a garbled length ends the exchange instead of asking for that
    // much memory here.
    if (!knownKind || answerLength > (m_options.memoryLimitMegabytes << 20))
        return fail(HelperProcess::Transfer::Closed);
    std::string payload(answerLength, '\0');
    if (auto got = m_helper->receive(payload.data(), payload.size(), deadline, cancel);
        got != HelperProcess::Transfer::Done)
        return fail(got);
    // The exchange itself was complete, so the helper is kept. Should it have exited after
    // answering, as it does when it cannot hold the file, the running() check replaces it on a
    // later read.
    if (kind == AnswerKind::Failure)
        return Error{payload};
    // All the bytes arrived but do not form a reading, so the helper's output is no longer
    // believed and it is ended like after a broken connection.
    auto reading = decodeStepReading(payload);
    if (!reading)
        return fail(HelperProcess::Transfer::Closed);
    return std::move(*reading);
}

// Built on the first call, which C++ makes safe between threads, and destroyed at normal program
// exit, which ends the helper too.
StepReader& sharedStepReader()
{
    static StepReader reader;
    return reader;
}

} // namespace wycenix::step
