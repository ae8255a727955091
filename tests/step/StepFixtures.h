#pragma once

#include "wycenix/step/StepReader.h"

#include <filesystem>
#include <string>

namespace wycenix::test {

// The bytes of a file in tests/fixtures.
std::string fixtureBytes(const std::string& name);

// The built helper, no cache unless given one, the default time limit.
step::StepReaderOptions helperOptions(std::optional<std::filesystem::path> cacheFolder = std::nullopt);

// The rod fixture with its first face pointing at an entity the file does not hold.
std::string rodWithUnresolvedReference();

// A small AP242 model of triangles only (a tetrahedron), no B-rep.
extern const char* const kTessellatedOnlyModel;

} // namespace wycenix::test
