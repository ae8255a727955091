/*
 * Makes minisign keys and signatures with libsodium, and the update manifest that carries a
 * signature, so tests can sign their own packages. Each signer draws a new key pair and key id,
 * and writes the same id into its public key and its signatures so that they can be matched.
 * Base64 is nested: the key file contains an encoded line, and installationKey encodes that whole
 * file again, as updateManifest does with the signature file.
 */
#include "UpdateSigning.h"

#include "wycenix/core/Base64.h"
#include "wycenix/core/Json.h"

#include <sodium.h>
#include <stdexcept>

namespace wycenix::test {
namespace {

std::string bytesOf(const unsigned char* data, std::size_t size)
{
    // The size is given because key and signature bytes may include zeros, at which a string made
    // from the pointer alone would end.
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string detached(std::string_view message, const std::array<unsigned char, 64>& secretKey)
{
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secretKey.data());
    return bytesOf(signature, sizeof signature);
}

} // namespace

UpdateSigner::UpdateSigner()
{
    // A repeated call returns 1, so only a negative result is a failure and several signers can
    // exist in one process.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium");
    crypto_sign_keypair(m_publicKey.data(), m_secretKey.data());
    randombytes_buf(m_keyId.data(), m_keyId.size());
}

std::string UpdateSigner::publicKeyLine() const
{
    // 2 + 8 + 32 bytes make 42, which encode to 56 characters without padding.
    return encodeBase64("Ed" + bytesOf(m_keyId.data(), m_keyId.size()) +
                        bytesOf(m_publicKey.data(), m_publicKey.size()));
}

std::string UpdateSigner::publicKeyFile() const
{
    return "untrusted comment: minisign public key\n" + publicKeyLine() + "\n";
}

std::string UpdateSigner::installationKey() const
{
    return encodeBase64(publicKeyFile());
}

std::string UpdateSigner::sign(std::string_view content, bool prehashed,
                               std::string_view trustedComment) const
{
    std::string message(content);
    if (prehashed) {
        unsigned char hash[crypto_generichash_BYTES_MAX];
        // Prehashed signatures cover the 64-byte BLAKE2b hash of the content in place of the
        // content itself.
        crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(content.data()),
                           content.size(), nullptr, 0);
        message = bytesOf(hash, sizeof hash);
    }
    const std::string signature = detached(message, m_secretKey);
    // The second signature covers the raw bytes of the first plus the trusted comment, so a
    // changed comment no longer verifies. The untrusted comment is covered by neither.
    const std::string global = detached(signature + std::string(trustedComment), m_secretKey);
    return "untrusted comment: signature from minisign secret key\n" +
           encodeBase64(std::string(prehashed ? "ED" : "Ed") + bytesOf(m_keyId.data(), m_keyId.size()) +
                        signature) +
           "\ntrusted comment: " + std::string(trustedComment) + "\n" + encodeBase64(global) + "\n";
}

std::string updateManifest(std::string_view version, std::string_view url, std::string_view signatureFile)
{
    return Json{{"version", version},
                {"notes", "Poprawki wyceny.\nNowy raport."},
                {"pub_date", "2026-12-01T10:00:00Z"},
                {"url", url},
                {"signature", encodeBase64(signatureFile)}}
        .dump();
}

} // namespace wycenix::test
