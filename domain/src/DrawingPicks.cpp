/*
 * Adds newly picked files to a list of drawings and leaves out those whose name is already there,
 * then words the messages about it in Polish. Names are compared without their folder and after
 * lowerPolish, so the same name in two folders counts as a duplicate.
 */
#include "wycenix/domain/DrawingPicks.h"

#include "wycenix/domain/PolishText.h"

#include <algorithm>

namespace wycenix {

std::string lastPathPart(const std::string& path)
{
    // Both slash styles count as separators; a path that ends in one gives an empty name.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

DrawingPicks addDrawingPicks(std::vector<std::string> listed, const std::vector<std::string>& batch)
{
    std::vector<std::string> taken;
    for (const std::string& file : listed)
        taken.push_back(lowerPolish(lastPathPart(file)));
    // The list is moved here, so its keys must be collected before this line.
    DrawingPicks picks{std::move(listed), {}};
    for (const std::string& file : batch) {
        const std::string name = lastPathPart(file);
        const std::string key = lowerPolish(name);
        if (std::find(taken.begin(), taken.end(), key) != taken.end()) {
            // Each spelling of a skipped name is reported once, however many files in the batch
            // carry it.
            if (std::find(picks.skippedNames.begin(), picks.skippedNames.end(), name) ==
                picks.skippedNames.end())
                picks.skippedNames.push_back(name);
            continue;
        }
        // Accepted files join the taken keys, so duplicates within the batch are caught as well.
        taken.push_back(key);
        picks.files.push_back(file);
    }
    return picks;
}

std::string duplicateDrawingsMessage(const std::vector<std::string>& skippedNames)
{
    if (skippedNames.empty())
        return {};
    std::string message = "Rysunek o takiej nazwie jest już na liście — pominięto:";
    for (const std::string& name : skippedNames)
        message += "\n" + name;
    return message;
}

std::string drawingCountText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " rysunek" : " rysunków");
}

} // namespace wycenix
