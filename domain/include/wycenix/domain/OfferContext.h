#pragma once

#include "wycenix/domain/Identifiers.h"

#include <string>

namespace wycenix {

// What the offer rules take from the world: time and chance, the settings they read and the
// person at the workstation.
struct OfferContext {
    Sources sources;
    std::string baseCurrency = "PLN"; // AppSettings defaultCurrency
    double defaultMarginPct = 25;     // AppSettings defaultMarginPct
    std::string activeUserName;       // "" when no user is active
};

} // namespace wycenix
