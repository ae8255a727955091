#pragma once

#include <string>
#include <vector>

namespace wycenix {

// The drawings chosen for a new offer after adding a batch (picked or dropped): a file whose name
// (the last part of its path, letter case ignored) is already listed or occurs earlier in the
// batch is skipped; the others are appended in the order given.
struct DrawingPicks {
    std::vector<std::string> files;
    std::vector<std::string> skippedNames; // each name once, in the order met
};

DrawingPicks addDrawingPicks(std::vector<std::string> listed, const std::vector<std::string>& batch);

// The last part of a path ("/" and "\" both separate).
std::string lastPathPart(const std::string& path);

// The message about skipped names; "" when none was skipped.
std::string duplicateDrawingsMessage(const std::vector<std::string>& skippedNames);

// "1 rysunek", "0 rysunków", "3 rysunków".
std::string drawingCountText(std::size_t count);

} // namespace wycenix
