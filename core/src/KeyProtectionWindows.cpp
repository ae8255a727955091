/*
 * Seals and opens texts with the Windows data-protection API, which ties them to the user's
 * account, so no secret file is kept and the data folder is ignored. Both directions pass a blob
 * that points at the caller's bytes and copy the result out of a blob the API allocates, which has
 * to be released with LocalFree.
 */
#include "wycenix/core/KeyProtection.h"
#include "wycenix/core/SystemError.h"

#include <dpapi.h>
#include <windows.h>

namespace wycenix {
namespace {

// The current user's data-protection interface, without extra entropy.
class DpapiKeyProtection : public KeyProtection {
public:
    Result<std::string> protect(std::string_view plain) const override
    {
        DATA_BLOB in{static_cast<DWORD>(plain.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
        DATA_BLOB out{};
        if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            return Error{systemErrorText(static_cast<int>(GetLastError()))};
        std::string sealed(reinterpret_cast<const char*>(out.pbData), out.cbData);
        LocalFree(out.pbData);
        return sealed;
    }

    Result<std::optional<std::string>> unprotect(std::string_view sealed) const override
    {
        DATA_BLOB in{static_cast<DWORD>(sealed.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
        DATA_BLOB out{};
        // A refusal is reported as nothing to open, not as an error, whatever its cause.
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            return std::optional<std::string>();
        std::string plain(reinterpret_cast<const char*>(out.pbData), out.cbData);
        // Wiped before release, or the freed block would still hold the plain text.
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
        return std::optional<std::string>(std::move(plain));
    }
};

} // namespace

std::unique_ptr<KeyProtection> userKeyProtection(const std::filesystem::path&)
{
    return std::make_unique<DpapiKeyProtection>();
}

} // namespace wycenix
