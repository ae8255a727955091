#pragma once

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/Result.h"

#include <string>

namespace wycenix {

// The National Bank of Poland's current average rate (table A) of `currency`, in złoty for one
// unit, fetched from the NBP service at `nbpServiceUrl`. Only EUR and USD are asked for (compared
// trimmed and in any case); every other code is refused without a request. Failures are the Polish
// texts users see ("NBP zwrócił błąd (404 Not Found).", ...).
Result<double> fetchExchangeRate(const std::string& nbpServiceUrl, const std::string& currency,
                                 const RequestControl& control);

} // namespace wycenix
