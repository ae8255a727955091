#pragma once

#include "wycenix/domain/DocumentText.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace wycenix {

// ---- Reading stored documents ----
// Documents come from other workstations and older versions, so a missing key or a value of the
// wrong type reads as the fallback. The readers look values up in place; only what they return
// is copied.

// The value under `key`, or nullptr when `object` has no such key (or is no object): for keys
// whose absence differs from null.
const Json* presentValue(const Json& object, std::string_view key);
// The value under `key`, or null when `object` has no such key (or is no object).
const Json& memberOrNull(const Json& object, std::string_view key);

std::string textOr(const Json& object, std::string_view key, std::string_view fallback);
bool boolOr(const Json& object, std::string_view key, bool fallback);

// The texts of a stored list; elements that are not texts are left out, anything but a list
// reads as empty.
std::vector<std::string> textsOf(const Json& list);

// A stored list of records: anything but a list reads as empty, and elements that are not
// objects are left out (they cannot be a record).
template <class Record> std::vector<Record> recordsFromJson(const Json& stored)
{
    std::vector<Record> records;
    if (!stored.is_array())
        return records;
    records.reserve(stored.size());
    for (const Json& element : stored) {
        if (element.is_object())
            records.push_back(Record::fromJson(element));
    }
    return records;
}

template <class Record> Json recordsToJson(const std::vector<Record>& records)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(record.toJson());
    return list;
}

// The members of `object` whose keys are not among `known`, in their stored order. Records keep
// them so that a document written by a newer version survives a round trip unchanged. Null when
// there are none.
Json unknownMembers(const Json& object, std::span<const std::string_view> known);

// Appends the kept unknown members after the record's own keys.
void appendMembers(Json& out, const Json& members);

// ---- Field tables ----
// A record declares each stored field once, in the order its document writes them: the key, the
// member, how the value reads and writes (its kind) and what a missing or mistyped value reads as.
// The table is the record's fromJson and toJson and knows its keys; members of other keys are kept
// in the record's `extra` and written after its own.
namespace fields {

// The kinds of stored values: which JSON values fit, how one reads and how it is written.
struct Text {
    using Value = std::string;
    using Fallback = std::string_view;
    static bool fits(const Json& value) { return value.is_string(); }
    static Value from(const Json& value) { return value.get<std::string>(); }
    static Value fallbackValue(Fallback fallback) { return Value(fallback); }
    static const Value& to(const Value& value) { return value; }
};

struct Number {
    using Value = double;
    using Fallback = double;
    static bool fits(const Json& value) { return value.is_number(); }
    static Value from(const Json& value) { return value.get<double>(); }
    static Value fallbackValue(Fallback fallback) { return fallback; }
    static Value to(Value value) { return value; }
};

struct Flag {
    using Value = bool;
    using Fallback = bool;
    static bool fits(const Json& value) { return value.is_boolean(); }
    static Value from(const Json& value) { return value.get<bool>(); }
    static Value fallbackValue(Fallback fallback) { return fallback; }
    static Value to(Value value) { return value; }
};

// Kinds whose fallback is always their empty value.
struct Empty {};

struct Texts {
    using Value = std::vector<std::string>;
    using Fallback = Empty;
    static bool fits(const Json& value) { return value.is_array(); }
    static Value from(const Json& value) { return textsOf(value); }
    static Value fallbackValue(Empty) { return {}; }
    static Json to(const Value& value) { return value; }
};

// A record inside the record; anything but an object reads as a fresh one.
template <class Record> struct Nested {
    using Value = Record;
    using Fallback = Empty;
    static bool fits(const Json& value) { return value.is_object(); }
    static Value from(const Json& value) { return Record::fromJson(value); }
    static Value fallbackValue(Empty) { return {}; }
    static Json to(const Value& value) { return value.toJson(); }
};

template <class Record> struct Records {
    using Value = std::vector<Record>;
    using Fallback = Empty;
    static bool fits(const Json& value) { return value.is_array(); }
    static Value from(const Json& value) { return recordsFromJson<Record>(value); }
    static Value fallbackValue(Empty) { return {}; }
    static Json to(const Value& value) { return recordsToJson(value); }
};

// A field always written; absent or mistyped, it reads as the fallback.
template <class Record, class Kind> struct Always {
    using Owner = Record;
    std::string_view key;
    typename Kind::Value Record::*member;
    typename Kind::Fallback fallback;

    void read(const Json& object, Record& record) const
    {
        const Json* value = presentValue(object, key);
        record.*member = value && Kind::fits(*value) ? Kind::from(*value) : Kind::fallbackValue(fallback);
    }
    void write(Json& out, const Record& record) const { out[key] = Kind::to(record.*member); }
};

// An optional field: a value its kind does not take (absent, null, mistyped) reads as nothing,
// which `nullable` fields write as null and the others leave out.
template <class Record, class Kind, bool nullable> struct Held {
    using Owner = Record;
    std::string_view key;
    std::optional<typename Kind::Value> Record::*member;

    void read(const Json& object, Record& record) const
    {
        const Json* value = presentValue(object, key);
        if (value && Kind::fits(*value))
            record.*member = Kind::from(*value);
        else
            record.*member = std::nullopt;
    }
    void write(Json& out, const Record& record) const
    {
        if (const auto& held = record.*member)
            out[key] = Kind::to(*held);
        else if constexpr (nullable)
            out[key] = nullptr;
    }
};

template <class Record>
constexpr Always<Record, Text> text(std::string_view key, std::string Record::*member,
                                    std::string_view fallback = "")
{
    return {key, member, fallback};
}

template <class Record>
constexpr Always<Record, Number> number(std::string_view key, double Record::*member, double fallback = 0)
{
    return {key, member, fallback};
}

template <class Record>
constexpr Always<Record, Flag> flag(std::string_view key, bool Record::*member, bool fallback = false)
{
    return {key, member, fallback};
}

template <class Record>
constexpr Always<Record, Texts> texts(std::string_view key, std::vector<std::string> Record::*member)
{
    return {key, member, {}};
}

template <class Record, class Inner>
constexpr Always<Record, Nested<Inner>> nested(std::string_view key, Inner Record::*member)
{
    return {key, member, {}};
}

template <class Record, class Inner>
constexpr Always<Record, Records<Inner>> records(std::string_view key, std::vector<Inner> Record::*member)
{
    return {key, member, {}};
}

// Written only when it holds a value.
template <class Kind, class Record>
constexpr Held<Record, Kind, false> whenHeld(std::string_view key,
                                             std::optional<typename Kind::Value> Record::*member)
{
    return {key, member};
}

// Written as null when it holds no value.
template <class Kind, class Record>
constexpr Held<Record, Kind, true> orNull(std::string_view key,
                                          std::optional<typename Kind::Value> Record::*member)
{
    return {key, member};
}

template <class Record, class... Fields> class Table {
public:
    constexpr explicit Table(Fields... fields) : m_fields(fields...), m_keys{fields.key...} {}

    // The record's keys in the order they are written.
    constexpr std::span<const std::string_view> keys() const { return m_keys; }

    Record read(const Json& stored) const
    {
        Record record;
        std::apply([&](const auto&... field) { (field.read(stored, record), ...); }, m_fields);
        record.extra = unknownMembers(stored, m_keys);
        return record;
    }

    Json write(const Record& record) const
    {
        Json out = Json::object();
        std::apply([&](const auto&... field) { (field.write(out, record), ...); }, m_fields);
        appendMembers(out, record.extra);
        return out;
    }

private:
    std::tuple<Fields...> m_fields;
    std::array<std::string_view, sizeof...(Fields)> m_keys;
};

template <class First, class... Fields> constexpr auto table(First first, Fields... fields)
{
    return Table<typename First::Owner, First, Fields...>(first, fields...);
}

} // namespace fields
} // namespace wycenix
