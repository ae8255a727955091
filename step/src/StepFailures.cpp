/*
 * Builds the Polish failure messages that contain a number.
 */
#include "wycenix/step/StepFailures.h"

namespace wycenix::step {

std::string damagedFileText(int errorCount)
{
    // Numbers ending in 2 to 4 take "błędy", except 12 to 14: 22 gives "błędy", 12 and 5 give
    // "błędów". Only 1 itself takes "błąd", so 21 gives "błędów".
    const int lastTwo = errorCount % 100;
    const int last = errorCount % 10;
    const char* noun = "błędów";
    if (errorCount == 1)
        noun = "błąd";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        noun = "błędy";
    return "plik STEP jest uszkodzony (" + std::to_string(errorCount) + " " + noun + ")";
}

std::string timeLimitText(std::int64_t seconds)
{
    return "odczyt pliku trwał dłużej niż " + std::to_string(seconds) + " s";
}

std::string memoryLimitText(std::uint64_t megabytes)
{
    return "odczyt pliku potrzebował ponad " + std::to_string(megabytes) + " MB pamięci";
}

} // namespace wycenix::step
