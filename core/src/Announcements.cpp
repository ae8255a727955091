/*
 * Fetches announcements from the configured service and turns the reply into a list of records of
 * one fixed shape. The body passes from fetchAnnouncements through readAnnouncements and
 * readRecords to readRecord, which checks each object against kFields. One bad record fails the
 * whole reply. Its error names the record and, for a bad value, the key; readAnnouncements then
 * puts the service in front.
 */
#include "wycenix/core/Announcements.h"

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/JsonText.h"

namespace wycenix {
namespace {

constexpr const char* kMessagesQuery =
    "/rest/v1/messages?select=id,message,level,created_at,dismissible,button_text,button_url,lang"
    "&active=eq.true&lang=eq.pl&order=created_at.desc";

// textOrNull also makes a key optional: readRecord fills an absent one with null, while an absent
// key of the other kinds is an error.
enum class Kind { text, boolean, textOrNull };

struct Field {
    const char* key;
    Kind kind;
};

// The record's keys in the order they are answered.
constexpr Field kFields[] = {
    {"id", Kind::text},
    {"message", Kind::text},
    {"level", Kind::text},
    {"created_at", Kind::text},
    {"dismissible", Kind::boolean},
    {"button_text", Kind::textOrNull},
    {"button_url", Kind::textOrNull},
    {"lang", Kind::text},
};

bool hasKind(const Json& value, Kind kind)
{
    switch (kind) {
    case Kind::text:
        return value.is_string();
    case Kind::boolean:
        return value.is_boolean();
    case Kind::textOrNull:
        return value.is_string() || value.is_null();
    }
    return false;
}

// Genitive forms, because they follow "oczekiwano" in readRecord's message.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return "tekstu";
    case Kind::boolean:
        return "wartości logicznej";
    case Kind::textOrNull:
        return "tekstu lub null";
    }
    return "";
}

Result<Json> readRecord(const Json& given, std::size_t number)
{
    const std::string where = "ogłoszenie " + std::to_string(number);
    if (!given.is_object())
        return Error{where + ": oczekiwano obiektu, podano " + given.type_name()};
    // Built afresh instead of copied, so keys outside kFields are dropped and an accepted record
    // has exactly the eight listed keys.
    Json record = Json::object();
    for (const Field& field : kFields) {
        const auto found = given.find(field.key);
        if (found == given.end()) {
            if (field.kind != Kind::textOrNull)
                return Error{where + ": brak klucza `" + field.key + "`"};
            record[field.key] = nullptr;
        } else if (!hasKind(*found, field.kind)) {
            return Error{where + ": klucz `" + field.key + "`: oczekiwano " + kindName(field.kind) +
                         ", podano " + found->type_name()};
        } else {
            record[field.key] = *found;
        }
    }
    return record;
}

Result<Json> readRecords(std::string_view body)
{
    auto parsed = parseJsonText(body);
    if (!parsed)
        return Error{parsed.error()};
    const Json& reply = parsed.value();
    if (!reply.is_array())
        return Error{std::string("oczekiwano listy ogłoszeń, podano ") + reply.type_name()};
    Json records = Json::array();
    for (const Json& given : reply) {
        // Counts from 1: when the first element was accepted and the second is bad, the error
        // begins "ogłoszenie 2".
        auto record = readRecord(given, records.size() + 1);
        if (!record)
            return Error{record.error()};
        records.push_back(std::move(record).value());
    }
    return records;
}

Result<Json> readAnnouncements(std::string_view body)
{
    auto records = readRecords(body);
    if (!records)
        return Error{"Niepoprawna odpowiedź usługi ogłoszeń: " + records.error()};
    return records;
}

} // namespace

Result<Json> fetchAnnouncements(const InstallationSettings& installation, const RequestControl& control)
{
    // Without a service address nothing is requested, and the answer is an empty list, not an
    // error.
    if (installation.configServiceUrl.empty())
        return Json::array();
    const std::string& key = installation.configServiceKey;
    // The status is not examined: an error reply is not a list and fails below.
    const auto reply = httpGet(installation.configServiceUrl + kMessagesQuery,
                               {{"apikey", key}, {"Authorization", "Bearer " + key}}, control,
                               limits::kAnnouncementsReplyBytes);
    if (!reply)
        return Error{reply.error()};
    // Tested before parsing, so that a failure of the body is told by its own text and not as a
    // malformed reply.
    if (reply.value().bodyFailure)
        return Error{*reply.value().bodyFailure};
    return readAnnouncements(reply.value().body);
}

} // namespace wycenix
