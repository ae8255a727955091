#pragma once

#include "wycenix/domain/AppUser.h"
#include "wycenix/domain/CatalogEntries.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/Identifiers.h"

#include <type_traits>

namespace wycenix {

// The entries that "+ Dodaj" appends, each with a new id.
CatalogMaterial newMaterial(const Sources& sources);
CatalogOperation newOperation(const Sources& sources);
CatalogService newService(const Sources& sources);
AppUser newUser(const Sources& sources);
// A client row of the onboarding: everything empty but the country and the payment terms.
Client newClient(const Sources& sources);

template <class Record> Record newRecord(const Sources& sources)
{
    if constexpr (std::is_same_v<Record, CatalogMaterial>)
        return newMaterial(sources);
    else if constexpr (std::is_same_v<Record, CatalogOperation>)
        return newOperation(sources);
    else if constexpr (std::is_same_v<Record, CatalogService>)
        return newService(sources);
    else if constexpr (std::is_same_v<Record, AppUser>)
        return newUser(sources);
    else
        return newClient(sources);
}

} // namespace wycenix
