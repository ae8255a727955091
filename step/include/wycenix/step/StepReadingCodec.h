#pragma once

#include "wycenix/domain/StepReading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix::step {

// The reader's version: part of every cache key, so a new reader never serves an old one's meshes.
// Raise its number with every change to what the helper answers.
extern const std::string_view kReaderVersion;

// A reading as bytes, as the helper sends it and the cache keeps it (this machine's byte order).
std::string encodeStepReading(const StepReading& reading);
// The reading back; nothing when the bytes are not one whole encoded reading.
std::optional<StepReading> decodeStepReading(std::string_view bytes);

// What a read answers. The view needs only the meshes; the measurement also needs the exact
// volume, area and faces of revolution, which cost about as much as reading the file.
enum class StepDetail : std::uint8_t { MeshesOnly = 'S', WithMeasurement = 'M' };

// Frames on the helper's pipes. A request is its detail (1 byte), the length (8 bytes) and the
// file's bytes; an answer is its kind (1 byte), the length (8 bytes) and the payload: an encoded
// reading, or a failure reason as UTF-8 text.
enum class AnswerKind : std::uint8_t { Reading = 'R', Failure = 'F' };
inline constexpr std::size_t kLengthBytes = sizeof(std::uint64_t);

} // namespace wycenix::step
