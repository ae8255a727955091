#include "wycenix/domain/CompanyInfo.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// A company text once stored: any value that is not a text reads as "".
struct StoredText : Text {
    static bool fits(const Json&) { return true; }
    static Value from(const Json& value) { return value.is_string() ? value.get<std::string>() : Value(); }
};

// The logo once stored: a data URL, or null for anything else.
struct StoredLogo {
    using Value = std::optional<std::string>;
    static bool fits(const Json&) { return true; }
    static Value from(const Json& value)
    {
        return value.is_string() ? Value(value.get<std::string>()) : std::nullopt;
    }
    static Json to(const Value& logo) { return logo ? Json(*logo) : Json(nullptr); }
};

constexpr auto kFields = table(
    whenHeld<StoredText>("name", &CompanyInfo::name), whenHeld<StoredText>("nip", &CompanyInfo::nip),
    whenHeld<StoredText>("address", &CompanyInfo::address),
    whenHeld<StoredText>("postalCode", &CompanyInfo::postalCode),
    whenHeld<StoredText>("city", &CompanyInfo::city), whenHeld<StoredText>("phone", &CompanyInfo::phone),
    whenHeld<StoredText>("email", &CompanyInfo::email),
    whenHeld<StoredText>("bankAccount", &CompanyInfo::bankAccount),
    whenHeld<StoredLogo>("logoDataUrl", &CompanyInfo::logoDataUrl));

} // namespace

CompanyInfo CompanyInfo::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json CompanyInfo::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
