#pragma once

#include "wycenix/domain/StepReading.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wycenix::step {

// Readings of STEP files kept by content, so a model seen before opens without reading it again.
// Shared by every run of the application and the CLI on this account; never in the workspace.
// Each entry is written atomically and carries the SHA-256 of its payload; an entry that does not
// check out is removed and read anew. When the entries outgrow the limit, the least recently used
// go first. A cache that cannot be written only costs the next read its time.
class MeshCache {
public:
    static constexpr std::uint64_t kDefaultLimitBytes = 1ull << 30;

    MeshCache(std::filesystem::path folder, std::uint64_t limitBytes = kDefaultLimitBytes);

    // The key of a file's bytes: SHA-256 over the reader's version and the bytes, in hex.
    static std::string keyOf(std::string_view bytes);
    // The key of the same bytes read for the view only (StepDetail::MeshesOnly).
    static std::string meshesOnlyKeyOf(const std::string& key);

    std::optional<StepReading> find(const std::string& key) const;
    void store(const std::string& key, const StepReading& reading) const;
    void remove(const std::string& key) const;

    std::filesystem::path entryPath(const std::string& key) const;

private:
    void evictBeyondLimit() const;

    std::filesystem::path m_folder;
    std::uint64_t m_limitBytes;
};

} // namespace wycenix::step
