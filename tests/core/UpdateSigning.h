#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wycenix::test {

// A minisign key pair made for one test, writing what the minisign tool writes.
class UpdateSigner {
public:
    UpdateSigner();

    // The public key file ("untrusted comment: …" and the key line) and its key line alone.
    std::string publicKeyFile() const;
    std::string publicKeyLine() const;
    // The installation's `updatePublicKey`: Base64 of the public key file.
    std::string installationKey() const;

    // A signature file of `content`: prehashed ("ED") or of the content itself ("Ed").
    std::string sign(std::string_view content, bool prehashed = true,
                     std::string_view trustedComment = "timestamp:1765800000\tfile:pakiet") const;

private:
    std::array<unsigned char, 8> m_keyId{};
    std::array<unsigned char, 32> m_publicKey{};
    std::array<unsigned char, 64> m_secretKey{};
};

// The manifest of an update to `version` whose package is at `url` and signed by `signatureFile`
// (Base64 of it goes into `signature`).
std::string updateManifest(std::string_view version, std::string_view url, std::string_view signatureFile);

} // namespace wycenix::test
