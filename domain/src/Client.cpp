#include "wycenix/domain/Client.h"

#include "wycenix/domain/JsonFields.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace wycenix {
namespace {

// Every member of a client is a text; the stored keys in their order.
constexpr std::array<std::pair<std::string_view, std::string Client::*>, 14> kFields = {{
    {"id", &Client::id},
    {"company", &Client::company},
    {"nip", &Client::nip},
    {"address", &Client::address},
    {"postalCode", &Client::postalCode},
    {"city", &Client::city},
    {"country", &Client::country},
    {"contactName", &Client::contactName},
    {"email", &Client::email},
    {"phone", &Client::phone},
    {"notes", &Client::notes},
    {"defaultPaymentConditions", &Client::defaultPaymentConditions},
    {"createdAt", &Client::createdAt},
    {"updatedAt", &Client::updatedAt},
}};

bool isClientKey(std::string_view key)
{
    return std::any_of(kFields.begin(), kFields.end(), [&](const auto& field) { return field.first == key; });
}

} // namespace

Client Client::fromJson(const Json& stored)
{
    Client client;
    for (const auto& [key, member] : kFields)
        client.*member = textOr(stored, key, "");
    if (!stored.is_object())
        return client;
    for (const auto& [key, value] : stored.items()) {
        if (!isClientKey(key))
            client.extra[key] = value;
    }
    return client;
}

Json Client::toJson() const
{
    Json out = Json::object();
    for (const auto& [key, member] : kFields)
        out[std::string(key)] = this->*member;
    appendMembers(out, extra);
    return out;
}

} // namespace wycenix
