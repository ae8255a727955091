/*
 * Keeps encoded readings as files in one folder, each named after a hash of the source bytes. A
 * lookup trusts nothing but the content: the start mark, the digest and the decoder must all agree
 * before a reading is returned. A successful lookup renews the file's modification time, and
 * storing uses those times to decide which files to drop. The folder itself is the only shared
 * state, so several processes may add, renew and delete files at the same time, and file errors
 * are treated as a missing entry or ignored.
 */
#include "wycenix/step/MeshCache.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/step/StepReadingCodec.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sodium.h>
#include <vector>

namespace wycenix::step {
namespace {

// An entry is this mark (4 bytes), the payload's SHA-256 (32 bytes) and the payload, which
// therefore starts at byte 36.
constexpr std::string_view kEntryMagic = "WXMC";
constexpr std::string_view kEntrySuffix = ".mesh";
// A writer that died mid-write leaves its temporary file; one this old is nobody's any more.
constexpr auto kAbandonedWriteAge = std::chrono::hours(1);
using Digest = std::array<unsigned char, crypto_hash_sha256_BYTES>;

Digest digestOf(std::string_view bytes)
{
    Digest digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return digest;
}

} // namespace

MeshCache::MeshCache(std::filesystem::path folder, std::uint64_t limitBytes)
    : m_folder(std::move(folder)), m_limitBytes(limitBytes)
{}

std::string MeshCache::keyOf(std::string_view bytes)
{
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(kReaderVersion.data()),
                              kReaderVersion.size());
    // The zero byte marks where the version ends. Without it, version "1" with bytes "2x" would
    // hash the same as version "12" with bytes "x".
    const unsigned char separator = 0;
    crypto_hash_sha256_update(&state, &separator, 1);
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    Digest digest{};
    crypto_hash_sha256_final(&state, digest.data());
    // sodium_bin2hex also writes a closing null: 32 digest bytes need 65 characters, and dropping
    // the last leaves 64.
    std::string hex(2 * digest.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

std::string MeshCache::meshesOnlyKeyOf(const std::string& key)
{
    return key + "-meshes";
}

std::filesystem::path MeshCache::entryPath(const std::string& key) const
{
    return m_folder / (key + std::string(kEntrySuffix));
}

std::optional<StepReading> MeshCache::find(const std::string& key) const
{
    const std::filesystem::path path = entryPath(key);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const auto entry = readFileBytes(path);
    if (!entry)
        return std::nullopt;
    const std::string_view bytes = entry.value();
    const std::size_t headerSize = kEntryMagic.size() + crypto_hash_sha256_BYTES;
    std::optional<StepReading> reading;
    // The size is checked before the header is cut off, since substr throws when it starts beyond
    // the end and the digest comparison would read past the bytes.
    if (bytes.size() >= headerSize && bytes.starts_with(kEntryMagic)) {
        const std::string_view payload = bytes.substr(headerSize);
        const Digest digest = digestOf(payload);
        if (std::memcmp(digest.data(), bytes.data() + kEntryMagic.size(), digest.size()) == 0)
            reading = decodeStepReading(payload);
    }
    // Reached with a wrong mark, a wrong digest or a payload the decoder refuses. Removing the
    // file lets the next store write it anew.
    if (!reading) {
        std::filesystem::remove(path, error);
        return std::nullopt;
    }
    // The modification time serves as the time of last use, which evictBeyondLimit sorts by. If it
    // cannot be set, the reading is still returned.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    return reading;
}

void MeshCache::store(const std::string& key, const StepReading& reading) const
{
    const std::string payload = encodeStepReading(reading);
    const Digest digest = digestOf(payload);
    std::string entry(kEntryMagic);
    entry.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    entry += payload;
    // An entry larger than the whole limit is not written, because eviction would have to throw it
    // out again along with the others. Eviction runs only after a successful write.
    if (entry.size() > m_limitBytes || !createFolders(m_folder) ||
        !replaceFileAtomically(entryPath(key), entry))
        return;
    evictBeyondLimit();
}

void MeshCache::remove(const std::string& key) const
{
    std::error_code error;
    std::filesystem::remove(entryPath(key), error);
}

void MeshCache::evictBeyondLimit() const
{
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uint64_t size;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& item : std::filesystem::directory_iterator(m_folder, error)) {
        // Each file has its own error code, since another process may delete a file while the
        // folder is being listed; that file is skipped and the listing goes on.
        std::error_code itemError;
        if (!item.is_regular_file(itemError))
            continue;
        const auto size = item.file_size(itemError);
        const auto used = item.last_write_time(itemError);
        if (itemError)
            continue;
        // A younger temporary file may belong to a process that is still writing it, so it is left
        // alone.
        if (item.path().extension() == ".tmp" && now - used > kAbandonedWriteAge)
            std::filesystem::remove(item.path(), itemError);
        // Other files in the folder are neither counted nor evicted.
        if (item.path().extension() != kEntrySuffix)
            continue;
        entries.push_back({item.path(), used, size});
        total += size;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    // Oldest first, until the rest fits: with a limit of 100 and entries of 50, 40 and 30, the
    // total of 120 drops to 70 after the first removal. Only a removal that took place lowers the
    // total.
    for (const Entry& entry : entries) {
        if (total <= m_limitBytes)
            break;
        if (std::filesystem::remove(entry.path, error))
            total -= entry.size;
    }
}

} // namespace wycenix::step
