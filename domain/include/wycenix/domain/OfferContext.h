#pragma once

#include "wycenix/domain/Identifiers.h"

#include <functional>
#include <string>

namespace wycenix {

// Orders two texts for display; the stores pass the workstation's collation.
using TextLess = std::function<bool(const std::string&, const std::string&)>;

// What the offer rules take from the world: time and chance, the settings they read and the
// person at the workstation.
struct OfferContext {
    Sources sources;
    std::string baseCurrency = "PLN"; // AppSettings defaultCurrency
    double defaultMarginPct = 25;     // AppSettings defaultMarginPct
    std::string activeUserName;       // "" when no user is active
    TextLess textLess = std::less<std::string>();
};

} // namespace wycenix
