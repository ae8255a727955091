/*
 * Keeps an API key in a JSON file in the user data folder. Storing trims the key, seals it and
 * writes it as Base64; reading undoes those steps. A missing, unreadable or malformed file reads
 * as an empty key, while a failure reported by the unsealing itself is passed on as an error.
 */
#include "wycenix/core/OpenRouterKey.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/KeyProtection.h"
#include "wycenix/core/Utf8.h"

namespace wycenix {
namespace {

constexpr const char* kKeyFile = "openrouter.json";
constexpr const char* kNoUserDataDir = "Nie można ustalić folderu danych użytkownika";

Result<std::string> openProtected(const std::filesystem::path& userDataDir, const std::string& encoded)
{
    if (encoded.empty())
        return std::string();
    auto sealed = decodeBase64(encoded);
    const auto protection = userKeyProtection(userDataDir);
    // Text that does not decode, or no protection to open it with, reads as no key; only unprotect
    // can turn into an error here.
    if (!sealed || !protection)
        return std::string();
    auto opened = protection->unprotect(sealed.value());
    if (!opened)
        return Error{opened.error()};
    return opened.value().value_or(std::string());
}

} // namespace

Result<std::string> readOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir)
{
    if (!userDataDir)
        return std::string();
    auto text = readFileBytes(*userDataDir / kKeyFile);
    if (!text)
        return std::string();
    const auto document = parseJsonText(text.value());
    if (!document || !document.value().is_object())
        return std::string();
    const Json& stored = document.value();
    // Once the sealed member exists it decides alone: even when it is not a string or opens to
    // nothing, a plain api_key beside it is not consulted.
    if (const auto found = stored.find("api_key_protected"); found != stored.end())
        return found->is_string() ? openProtected(*userDataDir, found->get<std::string>()) : std::string();
    if (const auto plain = stored.find("api_key"); plain != stored.end() && plain->is_string())
        return plain->get<std::string>();
    return std::string();
}

Result<void> storeOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir, std::string_view key)
{
    if (!userDataDir)
        return Error{kNoUserDataDir};
    if (auto created = createFolders(*userDataDir); !created)
        return created;
    const std::string trimmed = trimUnicodeWhitespace(toValidUtf8(key));
    std::string stored;
    // A key of nothing but whitespace trims to empty and skips sealing; openProtected reads the
    // empty text back as no key.
    if (!trimmed.empty()) {
        const auto protection = userKeyProtection(*userDataDir);
        if (!protection)
            return Error{"Nie udało się zabezpieczyć klucza API"};
        auto sealed = protection->protect(trimmed);
        if (!sealed)
            return Error{sealed.error()};
        stored = encodeBase64(sealed.value());
    }
    // The whole file is replaced, so a plain api_key still in it goes away with this write.
    return replaceFileAtomically(*userDataDir / kKeyFile, Json{{"api_key_protected", stored}}.dump(2));
}

} // namespace wycenix
