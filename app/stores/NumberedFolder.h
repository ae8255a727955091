#pragma once

#include "wycenix/core/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

class PlatformBridge;

// Takes the next free number of `prefix` for a new offer or order and creates its folder
// (`folderOf(number)`) exclusively. Another workstation may have taken the number already (each
// numbers against what it has loaded): then the folder exists and the next number is tried, so no
// document of another workstation is ever overwritten.
Result<std::string> claimNumberedFolder(const PlatformBridge& bridge, const std::string& workspace,
                                        std::string_view prefix, std::vector<std::string> takenNumbers,
                                        int year,
                                        const std::function<std::string(const std::string&)>& folderOf);

} // namespace wycenix
