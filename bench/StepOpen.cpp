// One STEP file opened the way the program's view opens it: a reader with an empty mesh cache and
// no helper yet (first open: helper start, read, meshes in memory), then the same bytes again
// (re-open: served by the cache). Prints one JSON line: firstMs, reopenMs, peakMB (the helper's).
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
    double reopenMs = 0;
    std::size_t meshes = 0;
    {
        step::StepReaderOptions options = step::defaultStepReaderOptions();
        options.cacheFolder = cache;
        step::StepReader reader(options);
        auto start = std::chrono::steady_clock::now();
        const auto first = reader.read(bytes, {}, step::StepDetail::MeshesOnly);
        firstMs = millisecondsSince(start);
        if (!first) {
            std::fprintf(stderr, "%s\n", first.error().c_str());
            return 1;
        }
        meshes = first.value().meshes.size();
        start = std::chrono::steady_clock::now();
        const auto again = reader.read(bytes, {}, step::StepDetail::MeshesOnly);
        reopenMs = millisecondsSince(start);
        if (!again)
            return 1;
    } // the reader ends its helper, whose peak the kernel then reports
    std::filesystem::remove_all(cache);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("{\"firstMs\": %.1f, \"reopenMs\": %.2f, \"peakMB\": %.1f, \"meshes\": %zu}\n", firstMs,
                reopenMs, children.ru_maxrss / 1024.0, meshes);
    return 0;
}
