#pragma once

#include "wycenix/domain/StepReading.h"
#include "wycenix/step/StepReadingCodec.h"

#include <string>
#include <variant>

namespace wycenix::step {

// Reads a STEP file's bytes with OpenCASCADE: its meshes (every face, by body and colour) and,
// with the measurement, the exact facts of its closed bodies. A file that cannot be read answers
// the Polish reason.
std::variant<StepReading, std::string> readStepFile(const std::string& bytes, StepDetail detail);

} // namespace wycenix::step
