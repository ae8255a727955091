/*
 * Reads minisign public keys and signatures and checks a file against them with libsodium. The
 * texts are first decoded into fixed-size structures, which verification then takes together with
 * the file's path. It compares the key ids, then checks the signature that covers the trusted
 * comment, then the one over the content, so a wrong key or an altered comment is refused before
 * the file is read. Each kind of refusal has its own text.
 */
#include "wycenix/core/Minisign.h"

#include "wycenix/core/Base64.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Limits.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sodium.h>
#include <vector>

namespace wycenix {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Two algorithm bytes, eight of key id and 32 of public key make 42; a signature line ends in 64
// signature bytes instead and makes 74.
constexpr std::size_t kKeyLineBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureLineBytes = 2 + 8 + 64;

std::string refusing(std::string_view what)
{
    return std::string(what) + " — aktualizacja nie zostanie zainstalowana.";
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // For " ab\n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The lines of a minisign file, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // A final line end adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives
        // three with an empty one between.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Copies exactly N bytes without looking at the length, so callers must have checked the decoded
// size first.
template <std::size_t N> void copyInto(std::array<unsigned char, N>& target, std::string_view bytes)
{
    std::copy_n(bytes.begin(), N, target.begin());
}

// A key line decoded: "Ed", the key id and the key.
std::optional<MinisignKey> keyFromLine(std::string_view line)
{
    const auto bytes = decodeBase64(trimmed(line));
    if (!bytes || bytes.value().size() != kKeyLineBytes || !bytes.value().starts_with("Ed"))
        return std::nullopt;
    MinisignKey key;
    copyInto(key.id, std::string_view(bytes.value()).substr(2, 8));
    copyInto(key.key, std::string_view(bytes.value()).substr(10));
    return key;
}

bool initialiseSodium()
{
    // A local static is initialised once, even when several threads arrive together, and later
    // calls reuse the outcome.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

bool verifyDetached(const std::array<unsigned char, 64>& signature, std::string_view message,
                    const MinisignKey& key)
{
    return crypto_sign_verify_detached(signature.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.key.data()) == 0;
}

// The BLAKE2b-512 hash of the file, read a piece at a time.
Result<std::string> fileHash(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{"Nie można odczytać pliku " + file.string()};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<char> buffer(1u << 16);
    // The last read usually comes up short and ends the loop, but its bytes still count through
    // gcount: 70,000 bytes are hashed as 65,536 and then 4,464.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    // Reaching the end sets eof and fail but not bad, so this catches real read errors, after
    // which the hash would cover only part of the file.
    if (in.bad())
        return Error{"Nie można odczytać pliku " + file.string()};
    std::string hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(hash.data()), hash.size());
    return hash;
}

} // namespace

namespace refusal {
std::string missingSignature()
{
    return refusing("Brak podpisu aktualizacji");
}
std::string invalidSignature()
{
    return refusing("Niepoprawny podpis aktualizacji");
}
std::string otherKey()
{
    return refusing("Podpisano innym kluczem niż klucz tej instalacji");
}
std::string packageMismatch()
{
    return refusing("Podpis nie zgadza się z pobranym pakietem");
}
} // namespace refusal

Result<MinisignKey> readUpdatePublicKey(std::string_view setting)
{
    const std::string_view given = trimmed(setting);
    if (given.empty())
        return Error{"Brak klucza publicznego aktualizacji w ustawieniach instalacji."};
    // The setting may be the bare key line, which is tried first, or a whole key file encoded once
    // more.
    if (auto key = keyFromLine(given))
        return *key;
    // Base64 of the whole file: its key line is the first one that is not a comment.
    if (const auto file = decodeBase64(given)) {
        for (const std::string_view line : linesOf(file.value())) {
            if (trimmed(line).empty() || line.starts_with(kUntrustedPrefix))
                continue;
            if (auto key = keyFromLine(line))
                return *key;
            // Only the first line that is neither blank nor a comment is tried; later lines cannot
            // supply a key.
            break;
        }
    }
    return Error{"Niepoprawny klucz publiczny aktualizacji w ustawieniach instalacji."};
}

Result<MinisignSignature> readMinisignSignature(std::string_view text)
{
    if (trimmed(text).empty())
        return Error{refusal::missingSignature()};
    const auto lines = linesOf(text);
    // The order is fixed: untrusted comment, signature, trusted comment, global signature. Further
    // lines are ignored.
    if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix))
        return Error{refusal::invalidSignature()};
    const auto signatureLine = decodeBase64(trimmed(lines[1]));
    const auto globalLine = decodeBase64(trimmed(lines[3]));
    if (!signatureLine || signatureLine.value().size() != kSignatureLineBytes || !globalLine ||
        globalLine.value().size() != 64)
        return Error{refusal::invalidSignature()};
    const std::string_view bytes = signatureLine.value();
    const std::string_view algorithm = bytes.substr(0, 2);
    if (algorithm != "Ed" && algorithm != "ED")
        return Error{refusal::invalidSignature()};
    MinisignSignature signature;
    // "ED" signs the BLAKE2b-512 hash of the content and "Ed" the content itself, which decides
    // how the file is read in verification.
    signature.prehashed = algorithm == "ED";
    copyInto(signature.keyId, bytes.substr(2, 8));
    copyInto(signature.signature, bytes.substr(10));
    // Kept untrimmed, because the global signature covers these exact bytes and a lost trailing
    // space would make it fail.
    signature.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
    copyInto(signature.globalSignature, globalLine.value());
    return signature;
}

std::string minisignKeyIdText(const MinisignKeyId& id)
{
    std::string text;
    // The id is written from its last byte to its first: bytes 01 02 03 04 05 06 07 08 read
    // "0807060504030201".
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
        // Two hexadecimal digits and the terminator.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", *byte);
        text += digits;
    }
    return text;
}

Result<void> verifyMinisignFile(const std::filesystem::path& file, const MinisignSignature& signature,
                                const MinisignKey& key)
{
    if (signature.keyId != key.id)
        return Error{refusal::otherKey()};
    if (!initialiseSodium())
        return Error{refusal::invalidSignature()};
    // The global signature covers the 64 raw signature bytes followed directly by the trusted
    // comment, which binds the comment to this signature.
    std::string global(signature.signature.begin(), signature.signature.end());
    global += signature.trustedComment;
    if (!verifyDetached(signature.globalSignature, global, key))
        return Error{refusal::invalidSignature()};
    // A prehashed file is read in pieces and leaves just 64 bytes to verify; otherwise the whole
    // content is held in memory.
    auto message = signature.prehashed ? fileHash(file) : readFileBytes(file);
    if (!message)
        return Error{message.error()};
    if (!verifyDetached(signature.signature, message.value(), key))
        return Error{refusal::packageMismatch()};
    return {};
}

} // namespace wycenix
