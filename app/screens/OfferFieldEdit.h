#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/Offer.h"

#include <QString>
#include <string>

namespace wycenix {

// One editable field of an offer's header or summary: its label and the kind of input it takes
// ("text", "date", "number", "client", "user", "currency").
struct OfferField {
    const char* key;
    const char* label;
    const char* input;
};

// The field of that key; nullptr for a key that is not editable.
const OfferField* offerField(const QString& key);

// The current value of a field as the editor's draft text: numbers as JavaScript writes them
// ("4.2763", "21"), dates as their first ten characters, a missing client as "".
QString offerFieldText(const Offer& offer, const OfferField& field);

// A number typed into a numeric field: a decimal point or comma; empty or unreadable text is 0.
double readNumber(const QString& text);

// The number as the editor's draft text: the shortest text that reads back as the same number.
QString numberText(double value);

// `offer` with `draft` saved into the field, or the message that keeps the editor open (a discount
// outside 0–100 %). A new currency equal to the base currency sets the rate to 1; any other keeps it.
Result<Offer> withFieldSaved(Offer offer, const OfferField& field, const QString& draft,
                             const std::string& baseCurrency);

} // namespace wycenix
