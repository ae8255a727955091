#include "wycenix/domain/CompanyInfo.h"

#include "wycenix/domain/JsonFields.h"

#include <array>
#include <utility>

namespace wycenix {
namespace {

using TextMember = std::optional<std::string> CompanyInfo::*;

constexpr std::array<std::pair<const char*, TextMember>, 8> kTexts = {{
    {"name", &CompanyInfo::name},
    {"nip", &CompanyInfo::nip},
    {"address", &CompanyInfo::address},
    {"postalCode", &CompanyInfo::postalCode},
    {"city", &CompanyInfo::city},
    {"phone", &CompanyInfo::phone},
    {"email", &CompanyInfo::email},
    {"bankAccount", &CompanyInfo::bankAccount},
}};

} // namespace

CompanyInfo CompanyInfo::fromJson(const Json& stored)
{
    CompanyInfo company;
    for (const auto& [key, member] : kTexts) {
        const auto value = presentValue(stored, key);
        company.*member = value ? std::optional<std::string>(textOr(stored, key, "")) : std::nullopt;
    }
    const auto logo = presentValue(stored, "logoDataUrl");
    if (!logo)
        company.logoDataUrl = std::nullopt;
    else if (logo->is_string())
        company.logoDataUrl = std::optional<std::string>(logo->get<std::string>());
    else
        company.logoDataUrl = std::optional<std::string>();
    company.extra = unknownMembers(stored, {"name", "nip", "address", "postalCode", "city", "phone", "email",
                                            "bankAccount", "logoDataUrl"});
    return company;
}

Json CompanyInfo::toJson() const
{
    Json out = Json::object();
    for (const auto& [key, member] : kTexts) {
        if (this->*member)
            out[key] = *(this->*member);
    }
    if (logoDataUrl)
        out["logoDataUrl"] = *logoDataUrl ? Json(**logoDataUrl) : Json(nullptr);
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
