#pragma once

#include "wycenix/core/Result.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace wycenix {

// Ed25519 keys and signatures in the minisign format: a key or signature line is Base64 of a
// two-letter algorithm, an eight-byte key id and the key or signature itself. Only what the
// signature file's own key id and both of its signatures vouch for is believed.

using MinisignKeyId = std::array<unsigned char, 8>;

struct MinisignKey {
    MinisignKeyId id{};
    std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
    // "ED" signs the BLAKE2b-512 hash of the file, "Ed" the file itself.
    bool prehashed = false;
    MinisignKeyId keyId{};
    std::array<unsigned char, 64> signature{};
    // The text after "trusted comment: ", signed together with `signature` by `globalSignature`.
    std::string trustedComment;
    std::array<unsigned char, 64> globalSignature{};
};

// The texts that refuse an update; each ends in " — aktualizacja nie zostanie zainstalowana.".
namespace refusal {
std::string missingSignature();
std::string invalidSignature();
std::string otherKey();
std::string packageMismatch();
} // namespace refusal

// The installation's `updatePublicKey`: Base64 of a public key file, or the file's key line alone.
// Fails with "Brak klucza publicznego aktualizacji w ustawieniach instalacji." when it is empty
// and with "Niepoprawny klucz publiczny aktualizacji w ustawieniach instalacji." when it is not a key.
Result<MinisignKey> readUpdatePublicKey(std::string_view setting);

// The text of a signature file. Empty or blank fails with refusal::missingSignature(), any
// other defect with refusal::invalidSignature().
Result<MinisignSignature> readMinisignSignature(std::string_view text);

// The key id: the eight bytes as one little-endian number, 16 upper-case hex digits (the minisign
// tool prints the same number without its leading zeros).
std::string minisignKeyIdText(const MinisignKeyId& id);

// Checks `signature` against `key` and the file: the key ids must match (refusal::otherKey()),
// the trusted comment's signature must hold (refusal::invalidSignature()) and so must the file's
// (refusal::packageMismatch()). A file that cannot be read fails with the system's text.
Result<void> verifyMinisignFile(const std::filesystem::path& file, const MinisignSignature& signature,
                                const MinisignKey& key);

} // namespace wycenix
