/*
 * Checks that stored records survive reading and writing without a change in their text. A seeded
 * generator builds random offers and production orders; the first two tests write each record,
 * read the text back, write it again and compare both texts, so a different key order or number
 * form fails as well as a lost value. The other tests start from handwritten documents: one
 * follows absent, null and unknown members through an offer, the other sends a table of record
 * types through a common rewrite function. The generator's helpers share one engine, so an added
 * or moved draw changes the records after it.
 */
#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/OfferParsing.h"
#include "wycenix/domain/ProductionOrder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>

using namespace wycenix;

namespace {

// Varied records from a seeded generator: texts with quotes, escapes and Polish letters, numbers of
// every written form, optional fields present or absent, nullable fields null or set, and keys of a
// newer version at every level.
class RecordGenerator {
public:
    // One seed gives the same records on each run with the same standard library. The engine's
    // output is fixed by the standard but that of the distributions is not, so another library may
    // build other records from it.
    explicit RecordGenerator(unsigned seed) : m_engine(seed) {}

    // Fills every member that an offer writes, without making the values agree: a draft may carry
    // a production order number, the history need not end in the current status, and a creation
    // time may be any text. Reading and writing must keep such offers too.
    Offer offer()
    {
        Offer o;
        o.id = text();
        // The number is not padded, so a draw of 7 gives OF-2025-7. The folder gets the same text
        // and later goes to parseOffer beside the written document.
        o.number = "OF-2025-" + std::to_string(integer(1, 9999));
        o.folder = o.number;
        // When empty, this member is written as null, because an offer writes the key in either
        // case. An empty stepFile of a component or an empty by of a status change is left out
        // instead.
        o.clientId = maybe(text());
        o.title = text();
        // Components in base-name order with their drawings, as reconciliation leaves them.
        const int count = integer(0, 4);
        for (int i = 0; i < count; ++i)
            o.components.push_back(component(i));
        o.status = pick({"draft", "sent", "accepted", "rejected", "archived"});
        // At least one entry, so no generated offer has an empty history; the production items
        // below may have one.
        const int entries = integer(1, 3);
        for (int i = 0; i < entries; ++i)
            o.statusHistory.push_back(statusChange());
        o.validUntil = maybe(pick({"2025-06-30", "2025-06-30T10:00:00.000Z"}));
        o.paymentConditions = text();
        // Amounts, rates and days come from the same number source, so negative, fractional and
        // huge values occur in each of them. Only their written form matters here, not whether
        // they make sense.
        o.deliveryDays = number();
        o.notes = text();
        o.preparedBy = text();
        o.currency = pick({"PLN", "EUR", "USD"});
        o.exchangeRate = number();
        o.shippingFlat = number();
        o.discountPct = number();
        o.pdfGeneratedAt = maybe(text());
        o.productionOrderId = maybe(text());
        o.productionOrderNumber = maybe(text());
        o.createdAt = text();
        o.updatedAt = text();
        o.extra = extra();
        return o;
    }

    // File names and ids of the items are free texts in no order, unlike those of offer
    // components. That is enough because parseProductionOrder gets the text alone and no list of
    // drawings to compare it with.
    ProductionOrder order()
    {
        ProductionOrder o;
        o.id = text();
        o.number = text();
        o.folder = text();
        o.offerId = text();
        o.offerNumber = text();
        o.clientId = maybe(text());
        const int count = integer(0, 3);
        for (int i = 0; i < count; ++i) {
            // Declared inside the loop so that each item starts from its defaults; one reused item
            // would carry its status history over into the next.
            ProductionItem item;
            item.id = text();
            item.sourceComponentId = text();
            item.title = text();
            item.quantity = number();
            item.materialName = text();
            item.materialSummary = pick({"", "⌀25×120 mm", "100×50,5×20 mm"});
            item.operations = texts();
            item.externalServices = texts();
            item.pdf = text();
            item.stepFile = maybe(text());
            item.status = pick({"queued", "in_progress", "external", "done"});
            const int entries = integer(0, 3);
            for (int j = 0; j < entries; ++j)
                item.statusHistory.push_back(statusChange());
            item.extra = extra();
            o.components.push_back(item);
        }
        o.createdAt = text();
        o.createdBy = text();
        o.extra = extra();
        return o;
    }

private:
    // The index goes into the file name, which makes the names unique within an offer and puts
    // them in the base-name order that offer() needs. Indexes 0 to 4 give the prefixes 00_ to 04_,
    // whichever word follows.
    OfferComponent component(int index)
    {
        OfferComponent c;
        // Takes three characters and the terminator for the indexes in use. The size passed to
        // snprintf would cut a longer prefix instead of writing past the array.
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d_", index);
        const std::string base = prefix + pick({"wałek", "korpus", "płyta"});
        // A component known only by its STEP file has that name in pdf and no stepFile, for
        // example 02_korpus.step. With a PDF, the optional STEP file shares the base name and ends
        // in small or capital letters.
        const bool stepOnly = chance();
        c.pdf = base + (stepOnly ? ".step" : ".pdf");
        // The coin is tossed only for a component with a PDF, so a STEP-only component can't name
        // its file twice.
        if (!stepOnly && chance())
            c.stepFile = base + pick({".step", ".STP"});
        c.id = text();
        c.title = text();
        c.quantity = number();
        // Braces evaluate their values from left to right, so each draw reaches the same member
        // with every compiler; arguments in parentheses have no such fixed order. The values are
        // matched by position, so this list has to follow the order in which the members are
        // declared.
        c.material = MaterialSpec{text(),   pick({"block", "round", "hex"}),
                                  number(), number(),
                                  number(), number(),
                                  number(), number(),
                                  number(), extra()};
        // The number of steps is drawn once, in the initializer, and counted down. A draw in the
        // loop condition would be repeated on each pass and favour short lists.
        for (int i = integer(0, 2); i > 0; --i)
            c.machining.push_back(MachiningStep{text(), text(), number(), number(), number(), number(),
                                                number(), number(), number(), number(), extra()});
        for (int i = integer(0, 4); i > 0; --i)
            c.postProcessing.push_back(
                PostProcessingItem{text(), text(), number(), number(), chance(), extra()});
        for (int i = integer(0, 2); i > 0; --i)
            c.otherCosts.push_back(OtherCost{text(), text(), number(), number(), extra()});
        c.commercial = Commercial{number(), number(), pick({"PLN", "EUR"}), extra()};
        c.status = pick({"draft", "quoted"});
        c.createdAt = text();
        c.updatedAt = text();
        // Here the number is drawn only if the member is to be set, while maybe() draws its value
        // in both cases.
        if (chance())
            c.stepNetVolumeCm3 = number();
        if (chance())
            c.stepNetSurfaceAreaCm2 = number();
        if (chance())
            c.stepNetMassKg = number();
        c.aiSummary = maybe(text());
        // Each flag may be missing, and only the second can be false. With all flags missing and
        // no extra keys the member is still present as an empty object, which must not turn into
        // an absent aiFilled.
        if (chance())
            c.aiFilled = AiFilled{maybe(true), maybe(chance()), maybe(true), extra()};
        // A missing list and an empty one are different states, and maybe(texts()) yields both;
        // neither may be written as the other.
        if (chance())
            c.aiUnmatched = AiUnmatched{maybe(text()), maybe(texts()), maybe(texts()), extra()};
        c.extra = extra();
        return c;
    }

    StatusChange statusChange()
    {
        return StatusChange{pick({"draft", "sent", "done"}), text(), maybe(text()), extra()};
    }

    bool chance() { return std::bernoulli_distribution(0.5)(m_engine); }
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }

    // The value is drawn as the argument, before the coin is tossed, so the engine advances
    // equally whether the value is kept or dropped.
    template <class T> std::optional<T> maybe(T value)
    {
        return chance() ? std::optional<T>(std::move(value)) : std::nullopt;
    }

    // Both ends of integer() are included, hence the size minus one. The list must have at least
    // one entry, since an empty one would give the range 0 to -1.
    std::string pick(std::initializer_list<const char*> choices)
    {
        return *(choices.begin() + integer(0, static_cast<int>(choices.size()) - 1));
    }

    // The samples cover the separate paths of writing a string: no characters, quotes and
    // backslashes, line break and tab, a control character without a short escape, and letters and
    // signs of two, three and four bytes in UTF-8.
    std::string text()
    {
        return pick({"", "Wspornik", "Zażółć gęślą jaźń", "cudzysłów \" i \\ ukośnik", "linia\nnowa\ttab",
                     "\x01 sterujący", "2025-01-01T12:00:00.000Z", "€ 1 234,50", "emoji 😀"});
    }

    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (int i = integer(0, 3); i > 0; --i)
            out.push_back(text());
        return out;
    }

    // Mixes plain values with those at the edges of number formatting. The sum 0.1 + 0.2 is
    // 0.30000000000000004 and needs 17 digits to read back equal; 1e21 and 1.5e-7 need an
    // exponent. Infinity and NaN are left out because JSON has no form for them.
    double number()
    {
        switch (integer(0, 7)) {
        case 0:
            return 0;
        case 1:
            // A whole number held in a double. The handwritten documents expect such values
            // without a decimal point, such as 120 for a length.
            return integer(-1000, 100000);
        case 2:
            return std::uniform_real_distribution<double>(-1e4, 1e4)(m_engine);
        case 3:
            return 0.1 + 0.2;
        case 4:
            return 1e21;
        case 5:
            return 1.5e-7;
        case 6:
            // Beyond the range in which a double holds every integer: 17 significant digits
            // followed by four zeros.
            return 123456789012345680000.0;
        default:
            return std::uniform_real_distribution<double>(0, 1)(m_engine);
        }
    }

    // Builds a JSON value of a random kind, nested to a limited depth. From depth 2 on the draw
    // ends at case 5, so filled lists and objects are out of reach and the recursion stops.
    // Started at 0 by extra(), it can put at most two containers around a plain value.
    Json value(int depth)
    {
        switch (integer(0, depth > 1 ? 5 : 7)) {
        case 0:
            return nullptr;
        case 1:
            return chance();
        case 2:
            return number();
        case 3:
            return text();
        case 4:
            // Stored as an integer, while number() gives a double; members unknown to a record
            // must keep either kind as it was.
            return integer(-5, 5);
        case 5:
            return Json::array();
        case 6: {
            Json list = Json::array();
            for (int i = integer(1, 3); i > 0; --i)
                list.push_back(value(depth + 1));
            return list;
        }
        default: {
            Json object = Json::object();
            // Up to three passes, but a digit drawn twice replaces the earlier value, so the
            // object may end with fewer keys, though never with none. The right side of the
            // assignment is evaluated first, so the value is drawn before the digit.
            for (int i = integer(1, 3); i > 0; --i)
                object["k" + std::to_string(integer(0, 9))] = value(depth + 1);
            return object;
        }
        }
    }

    // Half of the results are empty. The others hold one or two members under a name that none of
    // the records knows, so reading has to carry them along and writing has to put them back. A
    // repeated digit leaves a single member.
    Json extra()
    {
        Json members = Json::object();
        if (chance())
            return members;
        for (int i = integer(1, 2); i > 0; --i)
            members["zNowszejWersji" + std::to_string(integer(0, 3))] = value(0);
        return members;
    }

    std::mt19937 m_engine;
};

// Lists the files that the components name, with a STEP-only component giving its file through
// pdf. As the list comes from the offer itself, reconciliation meets neither a drawing without a
// component nor a component without its drawing.
std::vector<std::string> drawingsOf(const Offer& offer)
{
    std::vector<std::string> names;
    for (const OfferComponent& c : offer.components) {
        names.push_back(c.pdf);
        if (c.stepFile)
            names.push_back(*c.stepFile);
    }
    return names;
}

} // namespace

TEST(RecordRoundTrip, OfferDocumentsWrittenByThisProgramReadBackUnchanged)
{
    RecordGenerator generate(20250101);
    // Created once outside the loop, so all 300 offers are parsed with the same fixed sources.
    const OfferContext context{Sources::fixed(1735732800000)};
    for (int i = 0; i < 300; ++i) {
        const Offer offer = generate.offer();
        const std::string written = toDocumentText(offer.toJson());
        const Json document = Json::parse(written);
        // The plain way through fromJson comes first. If it holds and the comparison after
        // parseOffer fails, the difference arose in migration or reconciliation and not in reading
        // the members. The failing document is printed, so it can be studied without the
        // generator.
        ASSERT_EQ(toDocumentText(Offer::fromJson(document).toJson()), written) << written;
        // The offer list reads documents through parseOffer: migration and reconciliation leave a
        // document of this program as it is.
        const Offer loaded = parseOffer(offer.folder, written, drawingsOf(offer), context);
        ASSERT_EQ(toDocumentText(loaded.toJson()), written) << written;
    }
}

// Orders have a single way in: parseProductionOrder takes the text and does its own JSON parsing,
// so there is no separate fromJson step as for offers.
TEST(RecordRoundTrip, OrderDocumentsWrittenByThisProgramReadBackUnchanged)
{
    RecordGenerator generate(7);
    for (int i = 0; i < 300; ++i) {
        const std::string written = toDocumentText(generate.order().toJson());
        const std::optional<ProductionOrder> order = parseProductionOrder(written);
        // Stops the test on a refused document, since the next line dereferences the optional.
        ASSERT_TRUE(order);
        ASSERT_EQ(toDocumentText(order->toJson()), written) << written;
    }
}

TEST(RecordRoundTrip, AbsentStaysAbsentNullStaysNullUnknownKeysStay)
{
    const std::string stored = R"({
  "id": "O1",
  "number": "OF-2025-0001",
  "folder": "OF-2025-0001",
  "clientId": null,
  "title": "T",
  "components": [
    {
      "id": "K1",
      "pdf": "a.pdf",
      "title": "A",
      "quantity": 2.5,
      "material": {
        "name": "Stal C45",
        "shape": "round",
        "length": 120,
        "width": 0,
        "height": 0,
        "diameter": 25,
        "density": 7.85,
        "pricePerKg": 9,
        "scrapFactor": 10,
        "supplier": "Huta"
      },
      "machining": [],
      "postProcessing": [],
      "otherCosts": [],
      "commercial": {
        "marginPct": 25,
        "shippingFlat": 0,
        "currency": "PLN"
      },
      "status": "quoted",
      "createdAt": "C",
      "updatedAt": "U",
      "aiFilled": {
        "material": true
      },
      "aiUnmatched": {},
      "futureComponentKey": [
        1,
        {
          "x": null
        }
      ]
    }
  ],
  "status": "sent",
  "statusHistory": [
    {
      "status": "draft",
      "at": "C"
    },
    {
      "status": "sent",
      "at": "U",
      "by": ""
    }
  ],
  "validUntil": null,
  "paymentConditions": "Przelew 14 dni",
  "deliveryDays": 21,
  "notes": "",
  "preparedBy": "",
  "currency": "PLN",
  "exchangeRate": 1,
  "shippingFlat": 0,
  "discountPct": 0,
  "pdfGeneratedAt": null,
  "productionOrderId": null,
  "productionOrderNumber": null,
  "createdAt": "C",
  "updatedAt": "U",
  "futureOfferKey": {
    "nested": [
      1e+21,
      1.5e-7,
      0.30000000000000004
    ]
  }
})";
    const Offer offer = Offer::fromJson(Json::parse(stored));
    // These three checks look at the record itself, so that a failure shows whether a distinction
    // was lost in reading or only in writing.
    EXPECT_EQ(offer.components.at(0).stepFile, std::nullopt);
    EXPECT_EQ(offer.statusHistory.at(0).by, std::nullopt);
    // Holds only for an optional that contains an empty text; an empty optional is not equal to
    // it. The stored entry has the key by with no characters, and the one before it has no such
    // key.
    EXPECT_EQ(offer.statusHistory.at(1).by, "");
    EXPECT_EQ(toDocumentText(offer.toJson()), stored);
}

namespace {

// Each record type turns this template into a plain function with the same signature, so that the
// table below can keep it as a function pointer.
template <class Record> std::string rewritten(const Json& stored)
{
    return toDocumentText(Record::fromJson(stored).toJson());
}

// Settings are read by a free function instead of a static fromJson, so the template doesn't fit
// them; this wrapper gives them the signature that the table expects.
std::string rewrittenSettings(const Json& stored)
{
    return toDocumentText(settingsFromDocument(stored).toJson());
}

// The top-level members in the opposite order.
Json reversed(const Json& object)
{
    // Relies on Json keeping members in the order of insertion. The members id, name, x come out
    // as x, name, id, while objects nested in them keep their own order.
    Json out = Json::object();
    std::vector<std::pair<std::string, Json>> members;
    for (const auto& [key, value] : object.items())
        members.emplace_back(key, value);
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        out[it->first] = it->second;
    return out;
}

} // namespace

// Each row is checked in up to three ways: the full document comes back equal, the same document
// with its keys reversed comes back in the written order, and an empty object gets the defaults of
// the record.
TEST(RecordRoundTrip, EachRecordWritesItsKeysInOrderThenTheUnknownOnes)
{
    struct Case {
        const char* record;
        std::string (*rewrite)(const Json&);
        // Every key in the written order, then one member of a newer version.
        const char* document;
        // What a document without any key is written as; null where another test covers it.
        const char* empty;
    };
    // A document is both the input and the expected result, so its keys must stand in the order in
    // which the record writes them. The third text records the defaults, and not all are zero or
    // empty: quantity, exchange rate and both machining factors are 1, the shape is block,
    // delivery takes 21 days and the catalog density is 7.8. Keys missing from it, such as
    // stepFile or by, are those left out when unset; CompanyInfo writes no key at all.
    const Case cases[] = {
        {"MachiningStep", rewritten<MachiningStep>,
         R"({"id":"s1","name":"Frezowanie","setupTimeMin":30,"programmingTimeMin":15,"runTimeMinPerPart":2.5,)"
         R"("programmingRate":120,"setupRate":100,"millRate":150,"fineToleranceFactor":1.2,"complexityFactor":1.1,)"
         R"("zNowszejWersji":{"a":[1,null]}})",
         R"({"id":"","name":"","setupTimeMin":0,"programmingTimeMin":0,"runTimeMinPerPart":0,)"
         R"("programmingRate":0,"setupRate":0,"millRate":0,"fineToleranceFactor":1,"complexityFactor":1})"},
        {"OtherCost", rewritten<OtherCost>,
         R"({"id":"k1","name":"Pakowanie","costPerPart":1.5,"costFlat":20,"zNowszejWersji":true})",
         R"({"id":"","name":"","costPerPart":0,"costFlat":0})"},
        {"PostProcessingItem", rewritten<PostProcessingItem>,
         R"({"id":"svc1","name":"","costPerPart":3,"costFlat":0,"enabled":true,"zNowszejWersji":"x"})",
         R"({"id":"","name":"","costPerPart":0,"costFlat":0,"enabled":false})"},
        {"MaterialSpec", rewritten<MaterialSpec>,
         R"({"name":"Stal C45","shape":"round","length":120,"width":0,"height":0,"diameter":25,"density":7.85,)"
         R"("pricePerKg":9,"scrapFactor":10,"supplier":"Huta"})",
         R"({"name":"","shape":"block","length":0,"width":0,"height":0,"diameter":0,"density":0,)"
         R"("pricePerKg":0,"scrapFactor":0})"},
        {"StatusChange", rewritten<StatusChange>,
         R"({"status":"sent","at":"2025-01-02T10:00:00.000Z","by":"Jan","zNowszejWersji":1})",
         R"({"status":"","at":""})"},
        {"Commercial", rewritten<Commercial>,
         R"({"marginPct":25,"shippingFlat":0,"currency":"PLN","zNowszejWersji":null})",
         R"({"marginPct":0,"shippingFlat":0,"currency":""})"},
        {"AiFilled", rewritten<AiFilled>,
         R"({"material":true,"operations":false,"externalServices":true,"zNowszejWersji":0})", "{}"},
        {"AiUnmatched", rewritten<AiUnmatched>,
         R"({"material":"Brąz CuSn12","operations":["Honowanie"],"externalServices":[],"zNowszejWersji":[]})",
         "{}"},
        {"OfferComponent", rewritten<OfferComponent>,
         R"({"id":"c1","pdf":"01_wałek.pdf","stepFile":"01_wałek.step","title":"Wałek","quantity":10,)"
         R"("material":{"name":"Stal C45","shape":"round","length":120,"width":0,"height":0,"diameter":25,)"
         R"("density":7.85,"pricePerKg":9,"scrapFactor":10},)"
         R"("machining":[{"id":"s1","name":"Toczenie","setupTimeMin":30,"programmingTimeMin":15,)"
         R"("runTimeMinPerPart":2.5,"programmingRate":120,"setupRate":100,"millRate":150,)"
         R"("fineToleranceFactor":1,"complexityFactor":1}],)"
         R"("postProcessing":[{"id":"svc1","name":"","costPerPart":3,"costFlat":0,"enabled":true}],)"
         R"("otherCosts":[{"id":"k1","name":"Pakowanie","costPerPart":1.5,"costFlat":20}],)"
         R"("commercial":{"marginPct":25,"shippingFlat":0,"currency":"PLN"},"status":"quoted",)"
         R"("createdAt":"C","updatedAt":"U","stepNetVolumeCm3":12.5,"stepNetSurfaceAreaCm2":80,)"
         R"("stepNetMassKg":0.1,"aiSummary":"Wałek stopniowany","aiFilled":{"material":true},)"
         R"("aiUnmatched":{"operations":["Honowanie"]},"zNowszejWersji":{"k":1}})",
         R"({"id":"","pdf":"","title":"","quantity":1,)"
         R"("material":{"name":"","shape":"block","length":0,"width":0,"height":0,"diameter":0,"density":0,)"
         R"("pricePerKg":0,"scrapFactor":0},"machining":[],"postProcessing":[],"otherCosts":[],)"
         R"("commercial":{"marginPct":0,"shippingFlat":0,"currency":""},"status":"draft","createdAt":"",)"
         R"("updatedAt":""})"},
        {"Offer", rewritten<Offer>,
         R"({"id":"o1","number":"OF-2025-0001","folder":"OF-2025-0001","clientId":"k1","title":"T",)"
         R"("components":[],"status":"sent","statusHistory":[{"status":"draft","at":"C"}],)"
         R"("validUntil":"2025-06-30","paymentConditions":"Przelew 14 dni","deliveryDays":14,"notes":"",)"
         R"("preparedBy":"Jan","currency":"EUR","exchangeRate":4.3,"shippingFlat":100,"discountPct":5,)"
         R"("pdfGeneratedAt":null,"productionOrderId":"p1","productionOrderNumber":"ZP-2025-0001",)"
         R"("createdAt":"C","updatedAt":"U","zNowszejWersji":1})",
         R"({"id":"","number":"","folder":"","clientId":null,"title":"","components":[],"status":"draft",)"
         R"("statusHistory":[],"validUntil":null,"paymentConditions":"","deliveryDays":21,"notes":"",)"
         R"("preparedBy":"","currency":"","exchangeRate":1,"shippingFlat":0,"discountPct":0,)"
         R"("pdfGeneratedAt":null,"productionOrderId":null,"productionOrderNumber":null,"createdAt":"",)"
         R"("updatedAt":""})"},
        {"ProductionItem", rewritten<ProductionItem>,
         R"({"id":"l1","sourceComponentId":"c1","title":"Wałek","quantity":10,"materialName":"Stal C45",)"
         R"("materialSummary":"⌀25×120 mm","operations":["Toczenie"],"externalServices":["Hartowanie"],)"
         R"("pdf":"a.pdf","stepFile":"a.step","status":"done","statusHistory":[{"status":"queued","at":"C",)"
         R"("by":""}],"zNowszejWersji":2})",
         R"({"id":"","sourceComponentId":"","title":"","quantity":1,"materialName":"","materialSummary":"",)"
         R"("operations":[],"externalServices":[],"pdf":"","status":"queued","statusHistory":[]})"},
        {"ProductionOrder", rewritten<ProductionOrder>,
         R"({"id":"p1","number":"ZP-2025-0001","folder":"ZP-2025-0001","offerId":"o1",)"
         R"("offerNumber":"OF-2025-0001","clientId":null,"components":[],"createdAt":"C","createdBy":"Jan",)"
         R"("zNowszejWersji":3})",
         R"({"id":"","number":"","folder":"","offerId":"","offerNumber":"","clientId":null,"components":[],)"
         R"("createdAt":"","createdBy":""})"},
        {"AppUser", rewritten<AppUser>, R"({"id":"u1","name":"Jan","zNowszejWersji":4})",
         R"({"id":"","name":""})"},
        {"CatalogMaterial", rewritten<CatalogMaterial>,
         R"({"id":"m1","name":"Stal S235","pricePerKg":6.5,"density":0,"zNowszejWersji":5})",
         R"({"id":"","name":"","pricePerKg":0,"density":7.8})"},
        {"CatalogOperation", rewritten<CatalogOperation>,
         R"({"id":"op1","name":"Frezowanie","programmingRate":120,"setupRate":100,"millRate":150,)"
         R"("zNowszejWersji":6})",
         R"({"id":"","name":"","programmingRate":0,"setupRate":0,"millRate":0})"},
        {"CatalogService", rewritten<CatalogService>,
         R"({"id":"svc1","name":"Hartowanie","ratePerUnit":15,"unit":"szt","zNowszejWersji":7})",
         R"({"id":"","name":"","ratePerUnit":0,"unit":""})"},
        {"Client", rewritten<Client>,
         R"({"id":"k1","company":"Odlewnia","nip":"1234567890","address":"ul. Długa 1","postalCode":"00-001",)"
         R"("city":"Łódź","country":"Polska","contactName":"Anna","email":"a@b.pl","phone":"+48 1",)"
         R"("notes":"","defaultPaymentConditions":"Przelew 30 dni","createdAt":"C","updatedAt":"U",)"
         R"("zNowszejWersji":8})",
         R"({"id":"","company":"","nip":"","address":"","postalCode":"","city":"","country":"",)"
         R"("contactName":"","email":"","phone":"","notes":"","defaultPaymentConditions":"","createdAt":"",)"
         R"("updatedAt":""})"},
        {"CompanyInfo", rewritten<CompanyInfo>,
         R"({"name":"Firma","nip":"1234567890","address":"ul. Długa 1","postalCode":"00-001",)"
         R"("city":"Warszawa","phone":"+48 1","email":"a@b.pl","bankAccount":"PL00",)"
         R"("logoDataUrl":"data:image/png;base64,AA==","zNowszejWersji":9})",
         "{}"},
        {"AppSettings", rewrittenSettings,
         R"({"onboardingDone":true,"workspacePath":null,"theme":"light","defaultCurrency":"EUR",)"
         R"("defaultMarginPct":30,"users":[{"id":"u1","name":"Jan"}],"activeUserId":"u1","materials":[],)"
         R"("operations":[],"externalServices":[],"clients":[],"company":{"name":"Firma"},)"
         R"("zNowszejWersji":10})",
         nullptr},
    };
    for (const Case& c : cases) {
        // Names the record in each failure message; the lines below are the same for every row.
        SCOPED_TRACE(c.record);
        const Json document = Json::parse(c.document);
        // The expected text goes through the same parser and writer as the result, so the compact
        // spacing of the literals in the table has no effect on the comparison.
        const std::string written = toDocumentText(document);
        // An EXPECT lets the loop go on, so one run reports every record that differs.
        EXPECT_EQ(c.rewrite(document), written);
        // Stored in another order, the keys are written in theirs, the newer version's member last.
        EXPECT_EQ(c.rewrite(reversed(document)), written);
        if (c.empty) {
            EXPECT_EQ(c.rewrite(Json::object()), toDocumentText(Json::parse(c.empty)));
        }
    }
}
