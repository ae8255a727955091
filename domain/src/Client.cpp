#include "wycenix/domain/Client.h"

#include "wycenix/domain/JsonFields.h"

namespace wycenix {
namespace {

using namespace fields;

// Every member of a client is a text, and a missing one reads as "", not as a new client's value.
constexpr auto kFields = table(
    text("id", &Client::id), text("company", &Client::company), text("nip", &Client::nip),
    text("address", &Client::address), text("postalCode", &Client::postalCode), text("city", &Client::city),
    text("country", &Client::country), text("contactName", &Client::contactName),
    text("email", &Client::email), text("phone", &Client::phone), text("notes", &Client::notes),
    text("defaultPaymentConditions", &Client::defaultPaymentConditions),
    text("createdAt", &Client::createdAt), text("updatedAt", &Client::updatedAt));

} // namespace

Client Client::fromJson(const Json& stored)
{
    return kFields.read(stored);
}

Json Client::toJson() const
{
    return kFields.write(*this);
}

} // namespace wycenix
