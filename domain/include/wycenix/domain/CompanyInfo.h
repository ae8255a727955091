#pragma once

#include "wycenix/domain/DocumentText.h"

#include <optional>
#include <string>

namespace wycenix {

// The shop's own data, printed on offers. A stored company replaces the default one whole, so a
// key it leaves out stays out (nullopt) rather than becoming "".
struct CompanyInfo {
    std::optional<std::string> name = "";
    std::optional<std::string> nip = "";
    std::optional<std::string> address = "";
    std::optional<std::string> postalCode = "";
    std::optional<std::string> city = "";
    std::optional<std::string> phone = "";
    std::optional<std::string> email = "";
    std::optional<std::string> bankAccount = "";
    // Outer nullopt: the key is absent; inner nullopt: null (no logo); else a data URL.
    std::optional<std::optional<std::string>> logoDataUrl = std::optional<std::string>();
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    // The logo's data URL, or "" when there is none.
    std::string logo() const { return logoDataUrl && *logoDataUrl ? **logoDataUrl : std::string(); }

    static CompanyInfo fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const CompanyInfo&) const = default;
};

} // namespace wycenix
