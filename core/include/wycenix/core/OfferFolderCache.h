#pragma once

#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace wycenix {

// Records made from a workspace's offer folders, each kept under its folder's stamp (see
// OfferFolderEntry::stamp), in one file per workspace in the per-user cache folder, never in the
// workspace; a start then reads only the folders that changed since. The file is this account's
// own, yet read within limits: a file that is damaged, too large or of another version counts as
// empty, and one that cannot be written only costs the next start its time. Saving removes the
// caches of workspaces not opened for 60 days.
//
// The file is a header line and one line per folder, so that no more than one record is ever
// parsed at a time, and a record kept as it was is written back without being made again.
class OfferFolderCache {
public:
    // Hands over one loaded record; false drops it.
    using Accept =
        std::function<bool(const std::string& folder, const std::string& stamp, const Json& record)>;

    // The cache of `workspace` in `cacheFolder`, whose records were made by `version`; each record
    // goes to `accept` as it is read.
    static OfferFolderCache load(const std::filesystem::path& cacheFolder, const std::string& workspace,
                                 const std::string& version, const Accept& accept);

    // The record loaded (and accepted) for `folder` stays as it was.
    void keep(const std::string& folder);
    // A new record for the folder. Folders neither kept nor put since loading are dropped.
    void put(const std::string& folder, const std::string& stamp, const Json& record);
    // Writes the kept and put records atomically; nothing when they are what was loaded.
    Result<void> save();

    std::filesystem::path path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::string m_header;
    std::map<std::string, std::string> m_loaded; // folder → its line, until kept
    std::map<std::string, std::string> m_next;   // folder → its line in the next save
    bool m_changed = false;
};

} // namespace wycenix
