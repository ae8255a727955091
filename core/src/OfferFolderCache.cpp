/*
 * Keeps one text file per workspace with a line for each offer folder, so that what was read from
 * unchanged folders can be reused. Loading takes the lines the caller accepts; the caller then
 * carries a folder's old line over with keep or gives a new record with put, and save writes only
 * what those two gathered. A folder passed to neither drops out of the file. A cache that cannot
 * be loaded comes back empty, without an error.
 */
#include "wycenix/core/OfferFolderCache.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/FileContent.h"

#include <chrono>
#include <sodium.h>
#include <string_view>
#include <system_error>

namespace wycenix {
namespace {

// A cache of more than this is no cache of ours (some 40,000 offers' summaries).
constexpr std::uintmax_t kMaxCacheBytes = 64ull << 20;
// The caches of workspaces not opened for this long go (test runs and old shares leave theirs).
constexpr auto kUnusedCacheAge = std::chrono::days(60);
constexpr std::string_view kCacheExtension = ".jsonl";

void removeUnusedCaches(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto oldest = std::filesystem::file_time_type::clock::now() - kUnusedCacheAge;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        // The error is tested last because a failed last_write_time returns the earliest possible
        // time, which would pass for an old file.
        if (entry.is_regular_file(entryError) && entry.path().extension() == kCacheExtension &&
            entry.last_write_time(entryError) < oldest && !entryError)
            std::filesystem::remove(entry.path(), entryError);
    }
}

std::string lineOf(const Json& value)
{
    // Without indentation the value stays on one line, and line breaks inside strings are escaped,
    // as the line-based file needs. Invalid UTF-8 is replaced, where the default would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string fileNameOf(const std::string& workspace)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(workspace.data()), workspace.size());
    // Half of the 32-byte digest is used: 16 bytes give 32 digits, plus the terminator. Hashing
    // turns a path of any length into a valid file name.
    char hex[2 * 16 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, 16);
    return std::string(hex) + std::string(kCacheExtension);
}

} // namespace

OfferFolderCache OfferFolderCache::load(const std::filesystem::path& cacheFolder,
                                        const std::string& workspace, const std::string& version,
                                        const Accept& accept)
{
    OfferFolderCache cache;
    cache.m_path = cacheFolder / "offers" / fileNameOf(workspace);
    // Another program may read documents differently: its records are not taken.
    cache.m_header = lineOf({{"version", version + " / " + WYCENIX_VERSION}, {"workspace", workspace}});
    std::error_code error;
    const auto size = std::filesystem::file_size(cache.m_path, error);
    if (error || size > kMaxCacheBytes || !std::filesystem::is_regular_file(cache.m_path, error))
        return cache;
    const Result<std::string> text = readFileBytes(cache.m_path);
    if (!text)
        return cache;
    std::string_view rest = text.value();
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return line;
    };
    // The header names the workspace as well, so a file whose shortened hash happened to match
    // another workspace would not be taken either.
    if (nextLine() != cache.m_header)
        return cache;
    // In use: not one of the caches that saving clears away after a while.
    std::filesystem::last_write_time(cache.m_path, std::filesystem::file_time_type::clock::now(), error);
    while (!rest.empty()) {
        const std::string_view line = nextLine();
        const Json entry = Json::parse(line, nullptr, false);
        // A line is an array of folder, stamp and record. A malformed one parses to a discarded
        // value and fails the first test, so accept sees only well-formed entries.
        const bool taken = entry.is_array() && entry.size() == 3 && entry[0].is_string() &&
                           entry[1].is_string() &&
                           accept(entry[0].get<std::string>(), entry[1].get<std::string>(), entry[2]);
        if (taken)
            cache.m_loaded.insert_or_assign(entry[0].get<std::string>(), std::string(line));
        else
            cache.m_changed = true; // the next save leaves the line out
    }
    return cache;
}

void OfferFolderCache::keep(const std::string& folder)
{
    // Moves the line out of m_loaded, so what remains there are folders not kept; a folder without
    // a loaded line is left alone.
    if (auto loaded = m_loaded.extract(folder))
        m_next.insert_or_assign(folder, std::move(loaded.mapped()));
}

void OfferFolderCache::put(const std::string& folder, const std::string& stamp, const Json& record)
{
    m_next.insert_or_assign(folder, lineOf(Json::array({folder, stamp, record})));
    m_changed = true;
}

Result<void> OfferFolderCache::save()
{
    // Lines still in m_loaded belong to folders that were not kept, so the file is rewritten
    // without them even when no record is new.
    if (!m_changed && m_loaded.empty())
        return {};
    std::string text = m_header + '\n';
    for (const auto& [folder, line] : m_next)
        text += line + '\n';
    if (auto created = createFolders(m_path.parent_path()); !created)
        return created;
    if (auto written = replaceFileAtomically(m_path, text); !written)
        return written;
    removeUnusedCaches(m_path.parent_path());
    // Reset only after the file is written, so that a save that failed can be tried again.
    m_loaded.clear();
    m_changed = false;
    return {};
}

} // namespace wycenix
