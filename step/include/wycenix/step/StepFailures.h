#pragma once

#include <cstdint>
#include <string>

namespace wycenix::step {

// Why a STEP file was not read: the reasons shown after "Nie udało się wczytać modelu STEP: " in
// the viewer and after kMeasureFailurePrefix in the measurement.

inline constexpr const char* kUnreadableText = "plik STEP jest niekompletny lub nieczytelny";
inline constexpr const char* kTessellatedOnlyText =
    "plik zawiera tylko siatkę trójkątów (AP242), bez modelu bryłowego";
inline constexpr const char* kInterruptedText =
    "odczyt pliku przerwany — plik jest uszkodzony lub nieobsługiwany";
inline constexpr const char* kCancelledText = "odczyt pliku anulowano";

// "plik STEP jest uszkodzony (N błędów)", the noun agreeing with N.
std::string damagedFileText(int errorCount);
// "odczyt pliku trwał dłużej niż N s".
std::string timeLimitText(std::int64_t seconds);
// "odczyt pliku potrzebował ponad N MB pamięci".
std::string memoryLimitText(std::uint64_t megabytes);

// The measurement's own messages (component editor and `wycenix-cli measure`).
inline constexpr const char* kMeasureFailurePrefix = "Nie udało się odczytać gabarytu: ";
inline constexpr const char* kNoGeometryText = "Nie udało się obliczyć gabarytu z tego pliku STEP.";

} // namespace wycenix::step
