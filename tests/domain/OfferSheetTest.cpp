/*
 * Checks how an offer is turned into the finished text of a printable sheet: rows, totals, company
 * and client blocks, and terms. The sheet tests start from pricedOffer(), change the fields they
 * are about, and pass the offer to offerSheet() with a company, an optional client and the base
 * currency. Results are compared as complete strings, so the Polish number and date format is
 * fixed here too. pdfStale() is tested apart, on the two timestamps of an otherwise default offer.
 */
#include "wycenix/domain/OfferSheet.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// Stands between thousands and before the currency sign in the expected amounts. An ordinary space
// looks the same in an editor but makes the comparison fail.
const std::string nbsp = "\u00A0";

// A component priced at exactly `unitPrice` a piece in the base currency.
OfferComponent component(std::string pdf, double quantity, double unitPrice, std::string material = "")
{
    OfferComponent c;
    c.pdf = std::move(pdf);
    c.quantity = quantity;
    c.material.name = std::move(material);
    // One cost per part is the only price set, so the unit price is that number and the line value
    // is quantity times it.
    c.otherCosts = {OtherCost{.costPerPart = unitPrice}};
    return c;
}

Offer pricedOffer()
{
    Offer offer;
    offer.number = "OF-2026-0007";
    offer.title = "Korpusy pomp";
    offer.currency = "PLN";
    offer.createdAt = "2026-03-05T10:00:00.000Z";
    offer.validUntil = "2026-04-04";
    offer.deliveryDays = 14;
    offer.paymentConditions = "Przelew 14 dni";
    // Worth 2 × 1500 + 1 × 200 = 3 200 PLN net; the totals expected below are worked out from this
    // sum.
    offer.components = {component("korpus.pdf", 2, 1500, "Stal S355"), component("03_tuleja.step", 1, 200)};
    return offer;
}

std::vector<std::string> labels(const std::vector<SheetTotal>& totals)
{
    std::vector<std::string> out;
    for (const SheetTotal& total : totals)
        out.push_back(total.label);
    return out;
}

} // namespace

TEST(OfferSheet, RowsListEveryComponentInOrderWithPricesAndMaterial)
{
    const OfferSheet sheet = offerSheet(pricedOffer(), CompanyInfo{}, std::nullopt, "PLN");
    ASSERT_EQ(sheet.rows.size(), 2u);
    // The fields are position, file name without extension, material, quantity, unit price and
    // line value (2 × 1500 = 3000).
    EXPECT_EQ(sheet.rows[0], (SheetRow{"1", "korpus", "Stal S355", "2", "1" + nbsp + "500,00" + nbsp + "zł",
                                       "3" + nbsp + "000,00" + nbsp + "zł"}));
    // Only the extension is cut from the file name, the leading "03_" stays; a component without a
    // material leaves that cell empty.
    EXPECT_EQ(sheet.rows[1],
              (SheetRow{"2", "03_tuleja", "", "1", "200,00" + nbsp + "zł", "200,00" + nbsp + "zł"}));
    EXPECT_EQ(sheet.number, "OF-2026-0007");
    EXPECT_EQ(sheet.issuedLine, "Data: 05.03.2026");
    EXPECT_EQ(sheet.validLine, "Ważna do: 04.04.2026");
}

TEST(OfferSheet, TotalsRowsFollowTransportAndDiscount)
{
    Offer plain = pricedOffer();
    const OfferSheet bare = offerSheet(plain, CompanyInfo{}, std::nullopt, "PLN");
    // Transport and discount get no row when they are not set, so the index of a total depends on
    // the offer: net is 1 here and 3 in the full offer below.
    EXPECT_EQ(labels(bare.totals),
              (std::vector<std::string>{"Suma komponentów", "Razem netto", "VAT 23%", "Razem brutto"}));
    // 23% of 3 200 is 736, which makes 3 936 gross.
    EXPECT_EQ(bare.totals[2].amount, "736,00" + nbsp + "zł");
    EXPECT_EQ(bare.totals[3].amount, "3" + nbsp + "936,00" + nbsp + "zł");

    Offer full = pricedOffer();
    full.shippingFlat = 100;
    full.discountPct = 7.5;
    const OfferSheet sheet = offerSheet(full, CompanyInfo{}, std::nullopt, "PLN");
    EXPECT_EQ(labels(sheet.totals), (std::vector<std::string>{"Suma komponentów", "Transport", "Rabat 7,5%",
                                                              "Razem netto", "VAT 23%", "Razem brutto"}));
    EXPECT_EQ(sheet.totals[1].amount, "100,00" + nbsp + "zł");
    // The discount is taken after transport is added, so it lowers the transport charge as well: 3
    // 200 + 100 = 3 300, less 247,50 gives 3 052,50 net.
    EXPECT_EQ(sheet.totals[2].amount, "− 247,50" + nbsp + "zł"); // 7,5% of 3 300
    EXPECT_EQ(sheet.totals[2].kind, SheetTotalKind::Discount);
    EXPECT_EQ(sheet.totals[3].amount, "3" + nbsp + "052,50" + nbsp + "zł");
    EXPECT_EQ(sheet.totals[5].kind, SheetTotalKind::Gross);
}

TEST(OfferSheet, EuroOfferDividesEveryAmountByTheRate)
{
    Offer offer = pricedOffer();
    offer.currency = "EUR";
    offer.exchangeRate = 4.3;
    // Component prices and transport are entered in PLN even on a euro offer: 430 / 4.3 = 100 € a
    // piece, times 5 is 500 €, and 43 / 4.3 = 10 € transport.
    offer.components = {component("a.pdf", 5, 430)};
    offer.shippingFlat = 43;
    const OfferSheet sheet = offerSheet(offer, CompanyInfo{}, std::nullopt, "PLN");
    EXPECT_EQ(sheet.rows[0].unitPrice, "100,00" + nbsp + "€");
    EXPECT_EQ(sheet.rows[0].lineValue, "500,00" + nbsp + "€");
    EXPECT_EQ(sheet.totals[0].amount, "500,00" + nbsp + "€");
    EXPECT_EQ(sheet.totals[1].amount, "10,00" + nbsp + "€");
    EXPECT_EQ(sheet.totals[2].amount, "510,00" + nbsp + "€");
}

TEST(OfferSheet, CompanyAndClientBlocksShowOnlyWhatIsSet)
{
    const OfferSheet anonymous = offerSheet(pricedOffer(), CompanyInfo{}, std::nullopt, "PLN");
    EXPECT_EQ(anonymous.companyName, "Twoja Firma Sp. z o.o.");
    EXPECT_TRUE(anonymous.companyLines.empty());
    EXPECT_FALSE(anonymous.clientCompany);
    EXPECT_EQ(anonymous.logoDataUrl, "");
    // Two terms come from the offer itself, which sets a delivery time and payment conditions; a
    // bank account adds another one at the end.
    EXPECT_EQ(anonymous.terms.size(), 2u);
    EXPECT_EQ(anonymous.terms[0].value, "14 dni roboczych");

    CompanyInfo company;
    company.name = "Frezpol";
    company.address = "ul. Polna 1";
    company.city = "Łódź";
    company.nip = "123";
    company.email = "biuro@frezpol.pl";
    company.bankAccount = "PL 11 2222";
    company.logoDataUrl = std::optional<std::string>("https://example.com/logo.png");
    Client client;
    client.company = "Odbiorca S.A.";
    // A postal code without a city stands alone on its line, and the emptied country gives no line
    // at all.
    client.postalCode = "00-001";
    client.country = "";
    client.email = "zakupy@odbiorca.pl";
    const OfferSheet sheet = offerSheet(pricedOffer(), company, client, "PLN");
    EXPECT_EQ(sheet.companyName, "Frezpol");
    // The bank account is not among the company lines; it appears as the last of the terms.
    EXPECT_EQ(sheet.companyLines,
              (std::vector<std::string>{"ul. Polna 1", "Łódź", "NIP: 123", "biuro@frezpol.pl"}));
    EXPECT_EQ(sheet.logoDataUrl, "") << "a logo that is no image data URL is never fetched";
    EXPECT_EQ(sheet.clientCompany, "Odbiorca S.A.");
    EXPECT_EQ(sheet.clientLines, (std::vector<std::string>{"00-001"}));
    EXPECT_EQ(sheet.clientContacts, (std::vector<LabelledText>{{"E-mail:", "zakupy@odbiorca.pl"}}));
    EXPECT_EQ(sheet.terms.back(), (LabelledText{"Konto bankowe", "PL 11 2222"}));
}

TEST(OfferSheet, PdfIsStaleWhenNeverExportedOrSavedMoreThanASecondLater)
{
    // The PDF may be up to one second older than the last save: a gap of 1.000 s is still current,
    // 1.500 s is stale. An export time that is absent, empty or unreadable counts as never
    // exported.
    const struct {
        std::optional<std::string> generated;
        const char* updated;
        bool stale;
    } cases[] = {
        {std::nullopt, "2026-03-05T10:00:00.000Z", true},
        {"", "2026-03-05T10:00:00.000Z", true},
        {"2026-03-05T10:00:00.000Z", "2026-03-05T10:00:01.000Z", false},
        {"2026-03-05T10:00:00.000Z", "2026-03-05T10:00:01.500Z", true},
        {"2026-03-05T10:00:05.000Z", "2026-03-05T10:00:00.000Z", false},
        {"nie data", "2026-03-05T10:00:00.000Z", true},
    };
    for (const auto& c : cases) {
        Offer offer;
        offer.pdfGeneratedAt = c.generated;
        offer.updatedAt = c.updated;
        EXPECT_EQ(pdfStale(offer), c.stale) << c.generated.value_or("(none)") << " / " << c.updated;
    }
}
