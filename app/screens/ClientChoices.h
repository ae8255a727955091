#pragma once

#include "wycenix/domain/Client.h"

#include <QVariantList>
#include <vector>

namespace wycenix {

// The entries of a client picker: "— wybierz —" for no client (id ""), then every client by
// company, as maps id, company.
QVariantList clientChoices(const std::vector<Client>& clients);

} // namespace wycenix
