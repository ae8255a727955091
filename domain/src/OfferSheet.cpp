/*
 * Prepares the content of a printed offer as ready-made text: company and client blocks, component
 * rows, totals and terms. offerSheet gathers these from small helpers, and amounts pass through
 * formatMoney in the offer's currency, so whatever lays out the sheet needs no calculation. A
 * separate check tells whether a generated PDF lags behind its offer.
 */
#include "wycenix/domain/OfferSheet.h"

#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferTotals.h"

namespace wycenix {
namespace {

// The parts that are set, joined by `separator`.
std::string joinSet(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    std::string joined;
    for (std::string_view part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += separator;
        joined += part;
    }
    return joined;
}

// Keeps unset details from leaving blank lines on the sheet.
void addWhenSet(std::vector<std::string>& lines, std::string line)
{
    if (!line.empty())
        lines.push_back(std::move(line));
}

// Accepts only an image embedded as a data URL; a file path or web address gives an empty logo.
std::string logoOf(const CompanyInfo& company)
{
    const std::string logo = company.logo();
    return logo.starts_with("data:image/") ? logo : std::string();
}

std::vector<std::string> companyLines(const CompanyInfo& company)
{
    std::vector<std::string> lines;
    addWhenSet(lines, company.address.value_or(""));
    // The views passed to joinSet point at temporary strings that live until the end of this
    // statement, which is enough because joinSet returns its own string. With no postal code the
    // city stands alone, without a leading space.
    addWhenSet(lines, joinSet({company.postalCode.value_or(""), company.city.value_or("")}, " "));
    const std::string nip = company.nip.value_or("");
    if (!nip.empty())
        lines.push_back("NIP: " + nip);
    addWhenSet(lines, joinSet({company.phone.value_or(""), company.email.value_or("")}, " · "));
    return lines;
}

void describeClient(OfferSheet& sheet, const Client& client)
{
    sheet.clientCompany = client.company;
    addWhenSet(sheet.clientLines, client.address);
    addWhenSet(sheet.clientLines, joinSet({client.postalCode, client.city}, " "));
    addWhenSet(sheet.clientLines, client.country);
    if (!client.nip.empty())
        sheet.clientLines.push_back("NIP: " + client.nip);
    // The pairs hold pointers to the client's strings, so only values that are set get copied.
    // Their order here is the order on the sheet.
    for (const auto& [label, value] :
         {std::pair{"Kontakt:", &client.contactName}, std::pair{"E-mail:", &client.email},
          std::pair{"Tel.:", &client.phone}})
        if (!value->empty())
            sheet.clientContacts.push_back({label, *value});
}

std::vector<SheetRow> rowsOf(const Offer& offer, double rate)
{
    std::vector<SheetRow> rows;
    rows.reserve(offer.components.size());
    for (const OfferComponent& component : offer.components) {
        const CostBreakdown cost = computeComponentCost(component);
        // The row number is taken before the row is added, so counting starts at 1.
        rows.push_back({std::to_string(rows.size() + 1), baseName(component.pdf), component.material.name,
                        formatNumber(component.quantity), formatMoney(cost.unitPrice / rate, offer.currency),
                        formatMoney(cost.totalPrice / rate, offer.currency)});
    }
    return rows;
}

// The order here is the order on the sheet. Transport and discount rows appear only when their
// offer values are not zero.
std::vector<SheetTotal> totalsOf(const Offer& offer, std::string_view baseCurrency)
{
    const auto money = [&](double amount) { return formatMoney(amount, offer.currency); };
    const double net = netTotal(offer, baseCurrency);
    std::vector<SheetTotal> totals{{"Suma komponentów", money(shownSubtotal(offer, baseCurrency))}};
    if (offer.shippingFlat != 0)
        totals.push_back({"Transport", money(shownTransport(offer, baseCurrency))});
    // The minus sign is written as text, so the discount amount itself is expected to be positive.
    if (offer.discountPct != 0)
        totals.push_back({"Rabat " + formatNumber(offer.discountPct) + "%",
                          "− " + money(discountAmount(offer, baseCurrency)), SheetTotalKind::Discount});
    totals.push_back({"Razem netto", money(net), SheetTotalKind::Net});
    // The 23 in the label is fixed text while the amount uses kVatRate, so the two must be changed
    // together. Tax and gross are both worked out from the unrounded net, not from the printed
    // figures.
    totals.push_back({"VAT 23%", money(net * kVatRate)});
    totals.push_back({"Razem brutto", money(net * (1 + kVatRate)), SheetTotalKind::Gross});
    return totals;
}

// The delivery and payment terms are listed even when the payment text is empty; the bank account
// only when it is set.
std::vector<LabelledText> termsOf(const Offer& offer, const CompanyInfo& company)
{
    std::vector<LabelledText> terms{
        {"Termin realizacji", formatNumber(offer.deliveryDays) + " dni roboczych"},
        {"Warunki płatności", offer.paymentConditions},
    };
    const std::string account = company.bankAccount.value_or("");
    if (!account.empty())
        terms.push_back({"Konto bankowe", account});
    return terms;
}

} // namespace

OfferSheet offerSheet(const Offer& offer, const CompanyInfo& company, const std::optional<Client>& client,
                      std::string_view baseCurrency)
{
    OfferSheet sheet;
    sheet.logoDataUrl = logoOf(company);
    // An unset name and an empty one both lead to the default company name.
    const std::string name = company.name.value_or("");
    sheet.companyName = name.empty() ? std::string(kDefaultCompanyName) : name;
    sheet.companyLines = companyLines(company);
    sheet.number = offer.number;
    sheet.issuedLine = "Data: " + formatDate(offer.createdAt);
    sheet.validLine = "Ważna do: " + formatDate(offer.validUntil);
    // Without a client the sheet's client fields stay as they were constructed.
    if (client)
        describeClient(sheet, *client);
    sheet.title = offer.title;
    // The rows need the rate itself, while totalsOf passes the base currency on to the shared
    // totals functions.
    sheet.rows = rowsOf(offer, rateFor(offer, baseCurrency));
    sheet.totals = totalsOf(offer, baseCurrency);
    sheet.terms = termsOf(offer, company);
    sheet.notes = offer.notes;
    sheet.preparedBy = offer.preparedBy;
    return sheet;
}

// A missing or unreadable generation time counts as stale, but an unreadable update time does not.
bool pdfStale(const Offer& offer)
{
    if (!offer.pdfGeneratedAt || offer.pdfGeneratedAt->empty())
        return true;
    const auto generated = parseDateText(*offer.pdfGeneratedAt);
    const auto updated = parseDateText(offer.updatedAt);
    if (!generated)
        return true;
    // Allows one second between the two timestamps: an update 1000 ms after generation still
    // counts as current, one after 1001 ms does not.
    return updated && *updated - *generated > 1000;
}

} // namespace wycenix
