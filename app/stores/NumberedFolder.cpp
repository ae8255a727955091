#include "stores/NumberedFolder.h"

#include "platform/PlatformBridge.h"
#include "wycenix/domain/Numbering.h"

namespace wycenix {
namespace {

// Far more numbers than workstations could take at once; ends the search on a folder that keeps
// reporting itself as existing for another reason.
constexpr int kMaxAttempts = 1000;

} // namespace

Result<std::string> claimNumberedFolder(const PlatformBridge& bridge, const std::string& workspace,
                                        std::string_view prefix, std::vector<std::string> takenNumbers,
                                        int year,
                                        const std::function<std::string(const std::string&)>& folderOf)
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string number = nextNumber(prefix, takenNumbers, year);
        auto created = bridge.createFolderExclusive(workspace, folderOf(number));
        if (!created)
            return Error{created.error()};
        if (created.value())
            return number;
        takenNumbers.push_back(std::move(number));
    }
    return Error{"Nie udało się nadać numeru: wszystkie kolejne foldery są zajęte"};
}

} // namespace wycenix
