/*
 * Exercises the field tables that map a record to and from a JSON document, and the lookup helpers
 * for single values. A probe record is read from stored text, written back and compared as text
 * with the expected document. Reading is lenient, so missing, null or wrongly typed values become
 * fallbacks instead of errors. Members the table does not know travel in the record's extra member
 * and come out after the known keys.
 */
#include "wycenix/domain/JsonFields.h"

#include "wycenix/domain/AppUser.h"

#include <gtest/gtest.h>

using namespace wycenix;

namespace {

// One field of every kind the tables offer, with fallbacks other than the empty values.
struct Probe {
    std::string title;
    double count = 0;
    bool active = false;
    std::vector<std::string> tags;
    AppUser owner;
    std::vector<AppUser> users;
    // The two whenHeld fields leave their key out when they hold nothing, which is why neither
    // note nor mass appears in the defaults.
    std::optional<std::string> note;
    std::optional<double> mass;
    // Unlike the fields above, an unset value here is still written, as an explicit null.
    std::optional<std::string> clientId;
    // Holds the members that no table entry claims, so that reading and writing a document does
    // not lose them.
    Json extra;
};

using namespace fields;

// The order of the entries is the order of the written keys, so moving one changes the output and
// the expected texts below.
constexpr auto kProbe =
    table(text("title", &Probe::title, "bez tytułu"), number("count", &Probe::count, 1),
          flag("active", &Probe::active, true), texts("tags", &Probe::tags), nested("owner", &Probe::owner),
          records("users", &Probe::users), whenHeld<Text>("note", &Probe::note),
          whenHeld<Number>("mass", &Probe::mass), orNull<Text>("clientId", &Probe::clientId));

// Compares by text and not by value, which makes the order of the keys part of each expectation.
std::string written(const Probe& probe)
{
    return toDocumentText(kProbe.write(probe));
}

// Parsing and printing the expected literal removes differences in spacing, so the literals can be
// laid out freely.
std::string canonical(const char* json)
{
    return toDocumentText(Json::parse(json));
}

// What a document with none of the keys reads as, written back.
constexpr const char* kDefaults = R"({"title":"bez tytułu","count":1,"active":true,"tags":[],)"
                                  R"("owner":{"id":"","name":""},"users":[],"clientId":null})";

} // namespace

TEST(JsonFields, TableReadsEachKindAndWritesItsKeysInOrderThenTheUnknownOnes)
{
    // The first member only labels the case in a failure message; the other two are the input and
    // the text expected after one read and write.
    struct Case {
        const char* what;
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {"no document", "null", kDefaults},
        {"a list", "[1, 2]", kDefaults},
        {"no keys", "{}", kDefaults},
        {"every key, stored out of order",
         R"({"clientId":"K1","mass":2.5,"note":"","users":[{"id":"u1","name":"Ala"}],"owner":{"id":"u2"},)"
         R"("tags":["a","b"],"active":false,"count":0,"title":"Wałek"})",
         R"({"title":"Wałek","count":0,"active":false,"tags":["a","b"],"owner":{"id":"u2","name":""},)"
         R"("users":[{"id":"u1","name":"Ala"}],"note":"","mass":2.5,"clientId":"K1"})"},
        {"values of the wrong type read as the fallbacks",
         R"({"title":7,"count":"7","active":"true","tags":{"a":1},"owner":[1],"users":{"id":"u"},)"
         R"("note":5,"mass":"2","clientId":false})",
         kDefaults},
        {"null reads as the fallback too",
         R"({"title":null,"count":null,"active":null,"tags":null,"owner":null,"users":null,)"
         R"("note":null,"mass":null,"clientId":null})",
         kDefaults},
        {"list elements of the wrong type are left out",
         R"({"tags":["a",1,null,"b",["c"]],"users":[{"id":"u1"},"u2",null,[],{"name":"Ola"}]})",
         R"({"title":"bez tytułu","count":1,"active":true,"tags":["a","b"],"owner":{"id":"","name":""},)"
         R"("users":[{"id":"u1","name":""},{"id":"","name":"Ola"}],"clientId":null})"},
        {"unknown members keep their stored order after the known keys, nested ones in their record",
         R"({"z":1,"title":"T","a":{"b":[null]},"owner":{"x":true,"id":"u"},"m":"last"})",
         R"({"title":"T","count":1,"active":true,"tags":[],"owner":{"id":"u","name":"","x":true},)"
         R"("users":[],"clientId":null,"z":1,"a":{"b":[null]},"m":"last"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Probe probe = kProbe.read(Json::parse(c.stored));
        EXPECT_EQ(written(probe), canonical(c.written));
        // A second pass must change nothing: defaults filled in by the first read, and unknown
        // members moved to the end, have to read back as the same record.
        EXPECT_EQ(written(kProbe.read(kProbe.write(probe))), written(probe));
    }
}

TEST(JsonFields, TableKnowsItsKeysAndKeepsNoExtraWhenThereIsNone)
{
    const std::vector<std::string_view> keys(kProbe.keys().begin(), kProbe.keys().end());
    EXPECT_EQ(keys, (std::vector<std::string_view>{"title", "count", "active", "tags", "owner", "users",
                                                   "note", "mass", "clientId"}));
    // No unknown member, no allocation: `extra` stays null rather than an empty object.
    EXPECT_TRUE(kProbe.read(Json::parse(R"({"title":"T","note":"n"})")).extra.is_null());
    // Only the unclaimed key ends up in extra; title has its own field and must not be stored
    // twice.
    EXPECT_EQ(kProbe.read(Json::parse(R"({"title":"T","q":[]})")).extra, Json::parse(R"({"q":[]})"));
}

TEST(JsonFields, ReadersLookValuesUpInPlace)
{
    const Json document =
        Json::parse(R"({"text":"a","flag":true,"none":null,"list":["x",2,"y"],"sub":{"k":1}})");
    // Found values are the document's own, not copies.
    EXPECT_EQ(presentValue(document, "sub"), &document["sub"]);
    EXPECT_EQ(&memberOrNull(document, "list"), &document["list"]);
    // A member stored as null is present and yields a pointer to that null, whereas a missing key
    // yields no pointer. Callers that need to tell the two apart depend on this.
    ASSERT_NE(presentValue(document, "none"), nullptr);
    EXPECT_TRUE(presentValue(document, "none")->is_null());
    EXPECT_EQ(presentValue(document, "missing"), nullptr);
    EXPECT_EQ(presentValue(Json::array({1}), "text"), nullptr);
    // A missing key, or a value that is not an object, gives a null value to refer to, so the
    // result can be used without a pointer check.
    EXPECT_TRUE(memberOrNull(document, "missing").is_null());
    EXPECT_TRUE(memberOrNull(Json("text"), "text").is_null());

    EXPECT_EQ(textOr(document, "text", "f"), "a");
    // A value of another type is not converted: the boolean flag read as text gives the fallback,
    // just as a missing key does.
    EXPECT_EQ(textOr(document, "flag", "f"), "f");
    EXPECT_EQ(textOr(document, "missing", "f"), "f");
    EXPECT_EQ(textOr(Json(nullptr), "text", "f"), "f");
    EXPECT_TRUE(boolOr(document, "flag", false));
    EXPECT_FALSE(boolOr(document, "text", false));
    // The number 2 is skipped and the order of the remaining texts is kept; a value that is not a
    // list gives no texts at all.
    EXPECT_EQ(textsOf(document["list"]), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(textsOf(document["sub"]).empty());

    // These names are the ones to leave out, and the rest must keep their document order, with the
    // null member included.
    const std::string_view known[] = {"text", "list"};
    EXPECT_EQ(unknownMembers(document, known).dump(), R"({"flag":true,"none":null,"sub":{"k":1}})");
    EXPECT_TRUE(unknownMembers(Json::array({1}), known).is_null());
}
