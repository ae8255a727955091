#pragma once

#include <string>
#include <string_view>

namespace wycenix {

// The file name without its last extension: "A-12.rev2.pdf" gives "A-12.rev2". A name whose last
// dot is followed by a "/" or "\" (a dot in a folder name) or that has no dot comes back unchanged.
std::string baseName(std::string_view fileName);

// A PDF drawing or a STEP model: the name ends in ".pdf", ".step" or ".stp", any letter case.
bool isDrawingFile(std::string_view fileName);

// A STEP model: the name ends in ".step" or ".stp", any letter case.
bool isStepFile(std::string_view fileName);

// A PDF drawing: the name ends in ".pdf", any letter case.
bool isPdfFile(std::string_view fileName);

// A part title from a drawing name: without a leading drawing-list position ("03_"), without the
// drawing extension, runs of "_" and "-" as one space, trimmed. "03_korpus-pompy_v2.pdf" gives
// "korpus pompy v2"; the result may be empty.
std::string titleFromFileName(std::string_view fileName);

// The folder argument of the drawing commands for the files of a production order.
std::string productionFolderPath(std::string_view orderFolder);

// The printed offer, written into the offer's own folder.
std::string offerDocumentFileName(std::string_view offerNumber);

} // namespace wycenix
