/*
 * Seals texts with libsodium's secretbox under a random key kept in a file in the user's data
 * folder. Sealing creates the key file when no usable one exists, while opening only reads it. The
 * nonce travels at the front of the sealed bytes, so opening needs nothing else but the key. An
 * empty optional from opening means that the value cannot be opened with the present key; an error
 * means that the key file itself could not be used.
 */
#include "wycenix/core/FileContent.h"
#include "wycenix/core/KeyProtection.h"
#include "wycenix/core/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wycenix {
namespace {

// The per-user secret: 32 random bytes, created on first use with the owner's permissions only.
constexpr const char* kSecretFile = "key-protection.secret";

class SodiumKeyProtection : public KeyProtection {
public:
    explicit SodiumKeyProtection(std::filesystem::path userDataDir) : m_secretPath(userDataDir / kSecretFile)
    {}

    Result<std::string> protect(std::string_view plain) const override
    {
        auto secret = readOrCreateSecret();
        if (!secret)
            return Error{secret.error()};
        // The layout is 24 nonce bytes, 16 tag bytes, then as many bytes as the text has: a
        // 10-byte text gives 50.
        std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
        auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
        // Each call draws a new nonce, because repeating one under the same key would break the
        // secrecy; equal texts therefore seal to different bytes.
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                              reinterpret_cast<const unsigned char*>(secret.value().data()));
        sodium_memzero(secret.value().data(), secret.value().size());
        return sealed;
    }

    Result<std::optional<std::string>> unprotect(std::string_view sealed) const override
    {
        // Too short for even a nonce and a tag: without this test the unsigned subtractions below
        // would wrap around.
        if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
            return std::optional<std::string>();
        auto secret = readSecret();
        if (!secret)
            return Error{"Nie udało się odczytać sekretu klucza API " + m_secretPath.string() + ": " +
                         secret.error()};
        if (!secret.value())
            return std::optional<std::string>();
        const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
        const std::size_t cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
        std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
        const int opened = crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES, cipherSize,
            nonce, reinterpret_cast<const unsigned char*>(secret.value()->data()));
        // Wiped before the outcome is looked at, so that the failure path clears the key too.
        sodium_memzero(secret.value()->data(), secret.value()->size());
        // The tag did not match: the bytes were altered or sealed under another key, for instance
        // one since replaced.
        if (opened != 0)
            return std::optional<std::string>();
        return std::optional<std::string>(std::move(plain));
    }

private:
    // The secret; nothing when there is none. A secret that others could read protects nothing,
    // so such a file is not used: it fails saying why, like one that cannot be read.
    Result<std::optional<std::string>> readSecret() const
    {
        struct stat info {};
        // lstat looks at the name itself, so a symbolic link here fails the regular-file test
        // instead of being followed.
        if (::lstat(m_secretPath.c_str(), &info) != 0)
            return errno == ENOENT ? Result<std::optional<std::string>>(std::nullopt)
                                   : Error{systemErrorText(errno)};
        if (!S_ISREG(info.st_mode))
            return Error{"to nie jest zwykły plik"};
        if (info.st_uid != ::geteuid())
            return Error{"plik należy do innego użytkownika"};
        // The mask covers every group and other permission bit: 0600 passes, while 0640 leaves 040
        // and is refused.
        if ((info.st_mode & 077) != 0)
            return Error{"inni użytkownicy mogą odczytać plik"};
        auto bytes = readFileBytes(m_secretPath);
        if (!bytes)
            return Error{bytes.error()};
        if (bytes.value().size() != crypto_secretbox_KEYBYTES)
            return Error{"plik ma niepoprawną długość"};
        return std::optional<std::string>(std::move(bytes).value());
    }

    Result<std::string> readOrCreateSecret() const
    {
        if (auto existing = readSecret(); existing && existing.value())
            return std::move(*existing.value());
        if (auto created = createFolders(m_secretPath.parent_path()); !created)
            return Error{created.error()};
        // A missing or unusable secret is replaced; keys sealed with an unusable one could not be
        // opened anyway. Two programs creating it at once agree on the first one linked in place.
        std::string secret(crypto_secretbox_KEYBYTES, '\0');
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(secret.data()));
        // The process id keeps two running programs off each other's temporary file. It lies
        // beside the secret because link and rename work only within one file system.
        const std::filesystem::path fresh = m_secretPath.string() + "." + std::to_string(::getpid()) + ".new";
        if (auto written = writeOwnerOnly(fresh, secret); !written)
            return Error{written.error()};
        int error = 0;
        // link fails with EEXIST when the name is taken, where rename would silently replace a
        // secret that another program may already have sealed with.
        if (::link(fresh.c_str(), m_secretPath.c_str()) != 0) {
            error = errno;
            if (error == EEXIST) {
                // The name is taken, so look again: a usable secret is adopted and ours dropped,
                // and only an unusable one is overwritten.
                if (auto theirs = readSecret(); theirs && theirs.value()) {
                    ::unlink(fresh.c_str());
                    return std::move(*theirs.value());
                }
                error = ::rename(fresh.c_str(), m_secretPath.c_str()) == 0 ? 0 : errno;
            }
        }
        ::unlink(fresh.c_str());
        if (error != 0)
            return Error{systemErrorText(error)};
        return secret;
    }

    static Result<void> writeOwnerOnly(const std::filesystem::path& path, const std::string& bytes)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Error{systemErrorText(errno)};
        // The mode given to open applies only to a new file, so fchmod also narrows a leftover one
        // before any secret byte goes in. fsync comes before the caller gives the file its final
        // name.
        const bool written = ::fchmod(fd, 0600) == 0 &&
                             ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fsync(fd) == 0;
        // Saved at once, since close and unlink may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (!written) {
            ::unlink(path.c_str());
            return Error{systemErrorText(error)};
        }
        return {};
    }

    std::filesystem::path m_secretPath;
};

} // namespace

std::unique_ptr<KeyProtection> userKeyProtection(const std::filesystem::path& userDataDir)
{
    // A repeated initialisation returns 1, so only a negative result is a failure; the caller then
    // gets a null pointer.
    if (sodium_init() < 0)
        return nullptr;
    return std::make_unique<SodiumKeyProtection>(userDataDir);
}

} // namespace wycenix
