/*
 * Makes identifiers and ISO timestamps from a clock and a random number that the caller passes in
 * as Sources. The system version reads the real clock and a seeded generator, while the fixed one
 * returns constants, so the same inputs give the same results. Identifiers are base-36 text built
 * from those two values.
 */
#include "wycenix/domain/Identifiers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>

namespace wycenix {
namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string base36(std::int64_t value)
{
    // The loop below would give no digits for 0, so zero and negative values become "0". Digits
    // come out lowest first and are reversed at the end: 36 gives "10".
    if (value <= 0)
        return "0";
    std::string out;
    while (value > 0) {
        out += kDigits[value % 36];
        value /= 36;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// The first digits of the base-36 expansion of a fraction, as "0.xxxx".slice(2, 8) gives them.
std::string base36Fraction(double fraction, int maxDigits)
{
    std::string out;
    // The result may be shorter than maxDigits: 0.5 × 36 is exactly 18, which gives "i" and leaves
    // nothing, and 0 gives an empty string.
    for (int i = 0; i < maxDigits && fraction > 0; ++i) {
        fraction *= 36;
        const int digit = std::clamp(static_cast<int>(fraction), 0, 35);
        out += kDigits[digit];
        fraction -= digit;
    }
    return out;
}

} // namespace

Sources Sources::system()
{
    // Shared by the copies of these sources, which stores hand to their reading threads.
    struct Engine {
        // The generator changes its state with each draw, so threads that share it must take
        // turns.
        std::mutex mutex;
        std::mt19937_64 numbers{std::random_device{}()};
    };
    auto engine = std::make_shared<Engine>();
    return Sources{
        [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        },
        [engine] {
            const std::lock_guard lock(engine->mutex);
            return std::uniform_real_distribution<double>(0.0, 1.0)(engine->numbers);
        },
    };
}

Sources Sources::fixed(std::int64_t nowMs, double random)
{
    return Sources{[nowMs] { return nowMs; }, [random] { return random; }};
}

std::string newId(const Sources& sources)
{
    // The time comes first and up to six random digits follow, so two identifiers made in the same
    // millisecond differ only through the random part.
    std::string id = base36(sources.nowMs()) + base36Fraction(sources.random(), 6);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    return id;
}

std::string shortRandomId(const Sources& sources)
{
    return base36Fraction(sources.random(), 8);
}

std::string isoFromMs(std::int64_t ms)
{
    std::int64_t seconds = ms / 1000;
    std::int64_t millis = ms % 1000;
    // Division truncates towards zero, so times before 1970 are corrected: -1 ms becomes 999 ms of
    // second -1, or 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

std::string nowIso(const Sources& sources)
{
    return isoFromMs(sources.nowMs());
}

} // namespace wycenix
