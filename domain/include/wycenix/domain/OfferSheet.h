#pragma once

#include "wycenix/domain/Client.h"
#include "wycenix/domain/CompanyInfo.h"
#include "wycenix/domain/Offer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// A label and its value, shown as one line or one cell pair.
struct LabelledText {
    std::string label;
    std::string value;
    bool operator==(const LabelledText&) const = default;
};

// One component row of the offer document's table; every amount already in the offer currency.
struct SheetRow {
    std::string position; // "1", "2", …
    std::string name;     // the drawing's base name
    std::string material; // "" when the component has none
    std::string quantity;
    std::string unitPrice;
    std::string lineValue;
    bool operator==(const SheetRow&) const = default;
};

enum class SheetTotalKind { Plain, Discount, Net, Gross };

struct SheetTotal {
    std::string label;
    std::string amount;
    SheetTotalKind kind = SheetTotalKind::Plain;
    bool operator==(const SheetTotal&) const = default;
};

// Everything the customer-facing offer document says, in reading order, as finished texts. The
// painter only lays these out, so the screen and the PDF cannot say different things.
struct OfferSheet {
    std::string logoDataUrl;               // an image data URL, or "" (nothing is fetched)
    std::string companyName;               // never empty
    std::vector<std::string> companyLines; // address, "code city", "NIP: …", "phone · mail"
    std::string number;
    std::string issuedLine;                   // "Data: dd.mm.yyyy"
    std::string validLine;                    // "Ważna do: dd.mm.yyyy"
    std::optional<std::string> clientCompany; // nullopt: no client assigned
    std::vector<std::string> clientLines;     // address, "code city", country, "NIP: …"
    std::vector<LabelledText> clientContacts; // "Kontakt:", "E-mail:", "Tel.:" when set
    std::string title;
    std::vector<SheetRow> rows;
    std::vector<SheetTotal> totals;
    std::vector<LabelledText> terms;
    std::string notes;
    std::string preparedBy;
};

inline constexpr std::string_view kNoClientText = "— brak przypisanego klienta —";
inline constexpr std::string_view kDefaultCompanyName = "Twoja Firma Sp. z o.o.";
inline constexpr double kVatRate = 0.23;

OfferSheet offerSheet(const Offer& offer, const CompanyInfo& company, const std::optional<Client>& client,
                      std::string_view baseCurrency);

// True while the offer's PDF must be written again: never exported, or saved more than a second
// after the export (the save that records the export itself lands within that second).
bool pdfStale(const Offer& offer);

} // namespace wycenix
