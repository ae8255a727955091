#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace wycenix {

// What a look over a workspace finds that a shop should know before a backup. Paths are relative
// to the workspace, with "/" between folders ("_production/ZP-2025-0001/zlecenie.json").
struct DamagedDocumentFinding {
    std::string path;
    std::string error;                   // why no reader can use it (see DamagedDocument.h)
    std::vector<std::string> keptCopies; // copies kept beside it, "<name>.damaged-<time>"
};

struct DuplicateNumberFinding {
    std::string number;
    std::vector<std::string> folders;
};

struct WorkspaceFindings {
    std::vector<DamagedDocumentFinding> damaged;
    std::vector<std::string> temporaryFiles; // left by writes that never finished
    // Links, pipes, sockets and devices in the workspace, its offer folders, "_production" and the
    // order folders: every command refuses or passes over them.
    std::vector<std::string> refusedEntries;
    std::vector<std::string> foldersWithoutDocument; // offer and order folders
    std::vector<DuplicateNumberFinding> duplicateNumbers;

    bool clean() const
    {
        return damaged.empty() && temporaryFiles.empty() && refusedEntries.empty() &&
               foldersWithoutDocument.empty() && duplicateNumbers.empty();
    }
};
void to_json(Json& out, const WorkspaceFindings& findings);

// Reads the workspace without changing anything: `settings.json`, every offer folder and every
// order folder under `_production`, their documents, kept copies and temporary files. Links are
// never followed: every link or special file found is a refused entry, and a document that is
// one is damaged too. An offer whose document is missing
// or damaged claims its folder's name as its number, as the offer list shows it. Fails with the
// system error text when the workspace folder itself cannot be listed.
Result<WorkspaceFindings> checkWorkspace(const std::filesystem::path& workspace);

// A write in progress finishes within seconds; a temporary file this much older was left by a
// writer that died (a process killed, a share dropped).
inline constexpr auto kAbandonedTemporaryAge = std::chrono::hours(1);

// Removes the temporary files of writes (isTemporaryDocumentName) last changed more than
// kAbandonedTemporaryAge before `now` from the workspace, its offer folders, `_production` and
// the order folders, without following links. Younger ones may belong to a write still running on
// another workstation and stay, as does every other file. Best effort: what cannot be listed or
// removed stays. Answers the paths removed, relative to the workspace.
std::vector<std::string> removeAbandonedTemporaries(const std::filesystem::path& workspace,
                                                    std::chrono::system_clock::time_point now);

} // namespace wycenix
