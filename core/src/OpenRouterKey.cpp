#include "wycenix/core/OpenRouterKey.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/KeyProtection.h"
#include "wycenix/core/Utf8.h"

namespace wycenix {
namespace {

constexpr const char* kKeyFile = "openrouter.json";
constexpr const char* kNoUserDataDir = "Nie można ustalić folderu danych użytkownika";

std::string openProtected(const std::filesystem::path& userDataDir, const std::string& encoded)
{
    if (encoded.empty())
        return {};
    auto sealed = decodeBase64(encoded);
    const auto protection = userKeyProtection(userDataDir);
    if (!sealed || !protection)
        return {};
    return protection->unprotect(sealed.value()).value_or(std::string());
}

} // namespace

std::string readOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir)
{
    if (!userDataDir)
        return {};
    auto text = readFileBytes(*userDataDir / kKeyFile);
    if (!text)
        return {};
    const Json document = Json::parse(text.value(), nullptr, false);
    if (!document.is_object())
        return {};
    if (const auto found = document.find("api_key_protected"); found != document.end())
        return found->is_string() ? openProtected(*userDataDir, found->get<std::string>()) : std::string();
    if (const auto plain = document.find("api_key"); plain != document.end() && plain->is_string())
        return plain->get<std::string>();
    return {};
}

Result<void> storeOpenRouterKey(const std::optional<std::filesystem::path>& userDataDir, std::string_view key)
{
    if (!userDataDir)
        return Error{kNoUserDataDir};
    if (auto created = createFolders(*userDataDir); !created)
        return created;
    const std::string trimmed = trimUnicodeWhitespace(toValidUtf8(key));
    std::string stored;
    if (!trimmed.empty()) {
        const auto protection = userKeyProtection(*userDataDir);
        if (!protection)
            return Error{"Nie udało się zabezpieczyć klucza API"};
        auto sealed = protection->protect(trimmed);
        if (!sealed)
            return Error{sealed.error()};
        stored = encodeBase64(sealed.value());
    }
    return replaceFileAtomically(*userDataDir / kKeyFile, Json{{"api_key_protected", stored}}.dump(2));
}

} // namespace wycenix
