/*
 * Turns an offer's editable fields into editor text and back, driven by one table of field
 * descriptions. A caller looks a field up by key, shows its value as a draft, and gives the edited
 * draft back to get a changed copy of the offer or an error. Reading and saving share the lookups
 * from field to offer member, so a new number or text field in the table needs its line there as
 * well.
 */
#include "OfferFieldEdit.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace wycenix {

namespace {

constexpr std::array<OfferField, 10> kFields{{
    {"title", "Tytuł oferty", "text"},
    {"clientId", "Klient", "client"},
    {"validUntil", "Data ważności", "date"},
    {"deliveryDays", "Czas realizacji", "number"},
    {"preparedBy", "Przygotował", "user"},
    {"paymentConditions", "Warunki płatności", "text"},
    {"currency", "Waluta", "currency"},
    {"exchangeRate", "Kurs waluty", "number"},
    {"shippingFlat", "Koszt transportu", "number"},
    {"discountPct", "Rabat", "number"},
}};

bool is(const OfferField& field, const char* key)
{
    return QLatin1String(field.key) == QLatin1String(key);
}

// Null means the field is not a number, and callers then try the next kind. The pointer goes into
// the offer passed in and lives only as long as it.
double* numberOf(Offer& offer, const OfferField& field)
{
    if (is(field, "deliveryDays"))
        return &offer.deliveryDays;
    if (is(field, "exchangeRate"))
        return &offer.exchangeRate;
    if (is(field, "shippingFlat"))
        return &offer.shippingFlat;
    if (is(field, "discountPct"))
        return &offer.discountPct;
    return nullptr;
}

std::string* textOf(Offer& offer, const OfferField& field)
{
    if (is(field, "title"))
        return &offer.title;
    if (is(field, "preparedBy"))
        return &offer.preparedBy;
    if (is(field, "paymentConditions"))
        return &offer.paymentConditions;
    if (is(field, "currency"))
        return &offer.currency;
    return nullptr;
}

// What a date input can hold: nothing, or a real calendar day as YYYY-MM-DD.
bool isDateText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern fixes the shape and QDate the calendar: 2025-02-30 matches the pattern but is no
    // real day, so it is refused.
    return text.isEmpty() ||
           (form.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid());
}

} // namespace

const OfferField* offerField(const QString& key)
{
    for (const OfferField& field : kFields) {
        if (key == QLatin1String(field.key))
            return &field;
    }
    return nullptr;
}

QString offerFieldText(const Offer& offer, const OfferField& field)
{
    // The lookups return pointers to change through, so a const offer is read by way of a copy.
    Offer copy = offer;
    if (const double* number = numberOf(copy, field))
        return numberText(*number);
    if (const std::string* text = textOf(copy, field))
        return QString::fromStdString(*text);
    if (is(field, "clientId"))
        return QString::fromStdString(offer.clientId.value_or(""));
    if (is(field, "validUntil"))
        return QString::fromStdString(offer.validUntil.value_or("")).left(10);
    return {};
}

double readNumber(const QString& text)
{
    bool ok = false;
    const double value = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

Result<Offer> withFieldSaved(Offer offer, const OfferField& field, const QString& draft,
                             const std::string& baseCurrency)
{
    if (double* number = numberOf(offer, field)) {
        const double value = readNumber(draft);
        // readNumber has already turned unreadable and non-finite input into 0, so a finite number
        // is compared; 0 and 100 themselves pass.
        if (is(field, "discountPct") && (value < 0 || value > 100))
            return Error{"Rabat musi być w zakresie 0–100%."};
        *number = value;
    } else if (is(field, "title")) {
        // The title has its own branch ahead of textOf, which knows it too, because it is trimmed
        // here.
        offer.title = draft.trimmed().toStdString();
    } else if (is(field, "clientId")) {
        offer.clientId = draft.toStdString();
    } else if (is(field, "validUntil")) {
        if (!isDateText(draft))
            return Error{"Podaj datę w postaci dd.mm.rrrr."};
        offer.validUntil = draft.toStdString();
    } else if (is(field, "currency")) {
        offer.currency = draft.toStdString();
        if (offer.currency == baseCurrency)
            offer.exchangeRate = 1;
    } else if (std::string* text = textOf(offer, field)) {
        *text = draft.toStdString();
    }
    return offer;
}

} // namespace wycenix
