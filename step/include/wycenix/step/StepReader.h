#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/StepReading.h"
#include "wycenix/step/StepReadingCodec.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>

namespace wycenix::step {

class HelperProcess;

struct StepReaderOptions {
    // The helper program: $WYCENIX_STEP_HELPER, else "wycenix-step" beside the running executable.
    std::filesystem::path helperPath;
    // One read's limit, the helper's start included: $WYCENIX_STEP_TIMEOUT_S, else 120 s.
    std::chrono::seconds timeLimit{120};
    // The helper's address space: half the machine's memory, at least 2 GiB.
    std::uint64_t memoryLimitMegabytes = 2048;
    // The mesh cache's folder (userCacheDirectory()); none reads every file anew.
    std::optional<std::filesystem::path> cacheFolder;
    std::uint64_t cacheLimitBytes = 1ull << 30;
    // For tests: called with the helper's process id once a file has been handed to it.
    std::function<void(int processId)> onRequestSent;
};

// The options from the environment and the machine, as described at each member.
StepReaderOptions defaultStepReaderOptions();

// Reads STEP files through the helper program wycenix-step, which is started on the first read
// that the cache cannot answer and kept for the next. Every read is blocking and may be called
// from any thread; the helper serves one read at a time, the others wait their turn (and may be
// cancelled while they wait). A helper that crashes, is killed, runs past the time limit or
// answers garbage is ended; the read fails with its Polish reason (StepFailures.h) and the next
// read starts a fresh helper. The caller never crashes or hangs on a file. The reader must
// outlive the reads running on it.
class StepReader {
public:
    explicit StepReader(StepReaderOptions options = defaultStepReaderOptions());
    ~StepReader(); // ends the helper
    StepReader(const StepReader&) = delete;
    StepReader& operator=(const StepReader&) = delete;

    // The reading of a STEP file's bytes, or the reason it failed. A reading without meshes means
    // the file holds no geometry. Read for the view only (StepDetail::MeshesOnly), it lacks the
    // exact figures. Requesting `cancel` abandons the read (the helper is ended) and answers
    // kCancelledText.
    Result<StepReading> read(std::string_view bytes, std::stop_token cancel = {},
                             StepDetail detail = StepDetail::WithMeasurement);

private:
    Result<StepReading> readThroughHelper(std::string_view bytes, StepDetail detail, std::stop_token cancel,
                                          std::chrono::steady_clock::time_point deadline);

    StepReaderOptions m_options;
    std::timed_mutex m_helperMutex;
    std::unique_ptr<HelperProcess> m_helper;
};

// The reader the program shares between its screens and the CLI: default options, one helper.
StepReader& sharedStepReader();

} // namespace wycenix::step
