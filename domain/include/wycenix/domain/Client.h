#pragma once

#include "wycenix/domain/DocumentText.h"

#include <string>

namespace wycenix {

// A customer. A new client has an empty `id`, `createdAt` and `updatedAt` until it is first
// saved; offers refer to it by `id`.
struct Client {
    std::string id;
    std::string company; // required; the name shown wherever the client is named
    std::string nip;
    std::string address;
    std::string postalCode;
    std::string city;
    std::string country = "Polska";
    std::string contactName;
    std::string email;
    std::string phone;
    std::string notes;
    std::string defaultPaymentConditions = "Przelew 14 dni"; // taken by new offers for the client
    std::string createdAt;
    std::string updatedAt;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    // Keys missing from a stored client read as empty texts.
    static Client fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const Client&) const = default;
};

} // namespace wycenix
