// One STEP file opened the way the program's view opens it: a reader with an empty mesh cache and
// no helper yet (first open: helper start, read, meshes in memory), then the same bytes again
// (re-open: served by the cache). Prints one JSON line: each open's wall and CPU time (the first's
// CPU with the helper's), the first's peak memory (the helper's) and the re-open's (this process's).
//   wycenix_bench_step FILE.step
#include "wycenix/step/StepReader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

using namespace wycenix;

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpuMilliseconds(const rusage& usage)
{
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

double cpuMillisecondsOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return cpuMilliseconds(usage);
}

double peakMegabytesOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: wycenix_bench_step FILE.step\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("wycenix-bench-step-" + std::to_string(::getpid()));
    double firstMs = 0;
    double firstCpuMs = 0;
    double reopenMs = 0;
    double reopenCpuMs = 0;
    std::size_t meshes = 0;
    {
        step::StepReaderOptions options = step::defaultStepReaderOptions();
        options.cacheFolder = cache;
        step::StepReader reader(options);
        double cpuBefore = cpuMillisecondsOf(RUSAGE_SELF);
        auto start = std::chrono::steady_clock::now();
        const auto first = reader.read(bytes, {}, step::StepDetail::MeshesOnly);
        firstMs = millisecondsSince(start);
        firstCpuMs = cpuMillisecondsOf(RUSAGE_SELF) - cpuBefore;
        if (!first) {
            std::fprintf(stderr, "%s\n", first.error().c_str());
            return 1;
        }
        meshes = first.value().meshes.size();
        cpuBefore = cpuMillisecondsOf(RUSAGE_SELF);
        start = std::chrono::steady_clock::now();
        const auto again = reader.read(bytes, {}, step::StepDetail::MeshesOnly);
        reopenMs = millisecondsSince(start);
        reopenCpuMs = cpuMillisecondsOf(RUSAGE_SELF) - cpuBefore;
        if (!again)
            return 1;
    } // the reader ends its helper, whose time and peak the kernel then reports
    std::filesystem::remove_all(cache);
    firstCpuMs += cpuMillisecondsOf(RUSAGE_CHILDREN);
    std::printf("{\"firstMs\": %.1f, \"firstCpuMs\": %.1f, \"firstPeakMB\": %.1f, \"reopenMs\": %.2f, "
                "\"reopenCpuMs\": %.2f, \"reopenPeakMB\": %.1f, \"meshes\": %zu}\n",
                firstMs, firstCpuMs, peakMegabytesOf(RUSAGE_CHILDREN), reopenMs, reopenCpuMs,
                peakMegabytesOf(RUSAGE_SELF), meshes);
    return 0;
}
