/*
 * Checks how a reply of the AI analysis becomes part of an offer component. The reply is read
 * against its schema first, which gives either a typed reply or the first defect, and is then
 * applied to a component with the names looked up in the catalogs of the settings. Most tests
 * start from emptyAnswer, replace a few keys and apply the result to pricedPart, so whatever
 * differs afterwards comes from those keys. The clock and the random source are fixed, which makes
 * the identifiers repeatable.
 */
#include "wycenix/domain/AiAnalysis.h"

#include <gtest/gtest.h>
#include <memory>

using namespace wycenix;

namespace {

// A reply that fits the schema, filling nothing.
Json emptyAnswer()
{
    // Every key is present, because a missing one is a defect while a null value is not.
    return Json::parse(R"({"material_name":null,"material_shape":null,"length_mm":null,"width_mm":null,
        "height_mm":null,"diameter_mm":null,"quantity":null,"operations":[],"external_services":[],
        "summary":{"tolerances":null,"surface_finish":null,"risks":null,"time_rationale":null}})");
}

AnalysisReply replyOf(const Json& answer)
{
    const AnalysisReplyReading reading = readAnalysisReply(answer);
    // An expectation and not an assertion, as the function returns a value; a defect is reported
    // and the caller goes on with an empty reply.
    EXPECT_TRUE(reading.reply) << reading.defect;
    return reading.reply.value_or(AnalysisReply{});
}

// The empty answer with the top-level keys of `changes` replaced (null values included).
Json answerWith(const Json& changes)
{
    Json answer = emptyAnswer();
    // Called with {}, the changes are a JSON null and not an empty object, and the answer stays as
    // it is.
    if (changes.is_object()) {
        for (const auto& [key, value] : changes.items())
            answer[key] = value;
    }
    return answer;
}

AnalysisReply replyWith(const Json& changes)
{
    return replyOf(answerWith(changes));
}

// Identifiers that differ from one call to the next.
Sources countingSources()
{
    // The clock stands still, so identifiers can differ only through the second source, which
    // gives 0.001, 0.002 and so on. The counter is shared, so copies of the function go on
    // counting together.
    auto counter = std::make_shared<int>(0);
    return {[] { return std::int64_t{1'700'000'000'000}; }, [counter] { return ++*counter / 1000.0; }};
}

// A component with something in each place an analysis may touch. The dimensions all differ, so a
// value put into the wrong field shows. One service is off and one is on, and the notes of an
// earlier analysis are there to be replaced.
OfferComponent pricedPart()
{
    OfferComponent component;
    component.id = "C1";
    component.title = "Tuleja";
    component.quantity = 5;
    component.material = {.name = "Aluminium 6082",
                          .shape = "block",
                          .length = 10,
                          .width = 20,
                          .height = 30,
                          .diameter = 40,
                          .density = 2.7,
                          .pricePerKg = 25};
    MachiningStep step;
    step.id = "s1";
    step.name = "Ręczna operacja";
    component.machining = {step};
    component.postProcessing = {{.id = "svc6", .costPerPart = 3, .enabled = false},
                                {.id = "svc1", .costPerPart = 4, .enabled = true}};
    component.aiSummary = "stare uwagi";
    component.aiFilled = AiFilled{.material = true};
    component.aiUnmatched = AiUnmatched{.material = "stary"};
    return component;
}

// The whole way from changed keys to the component. The settings are the defaults, so the prices
// and rates the tests expect are those of the default catalog.
OfferComponent applied(const Json& changes, bool hasStepModel = false,
                       OfferComponent component = pricedPart())
{
    return applyAnalysisReply(component, replyWith(changes), defaultSettings(), hasStepModel,
                              countingSources());
}

} // namespace

TEST(MatchCatalogName, FindsTheCatalogEntryTheAiMeant)
{
    const AppSettings settings = defaultSettings();
    // A name may be part of a catalog name or contain one, as "Cynkowanie galwaniczne Fe/Zn8"
    // does. An exact match wins over a partial one, so "ANODOWANIE TWARDE" does not end at
    // "Anodowanie". "Zn" is too short for a partial match, and a name all in brackets has nothing
    // left to compare.
    const std::vector<std::pair<std::string, const char*>> services{
        {"anodowanie", "Anodowanie"},
        {"ANODOWANIE TWARDE", "Anodowanie twarde"},
        {"oksydowanie", "Oksydowanie (czernienie)"},
        {"Zn", nullptr},
        {"(czernienie)", nullptr},
        {"", nullptr},
        {"śrutowanie", "Śrutowanie / piaskowanie"},
        {"Cynkowanie galwaniczne Fe/Zn8", "Cynkowanie galwaniczne"},
    };
    for (const auto& [name, expected] : services) {
        const CatalogService* found = matchCatalogName(settings.externalServices, name);
        // Both sides become text, so a missing entry is compared like any other and a failure
        // prints the names.
        EXPECT_EQ(found ? found->name.c_str() : "<none>", std::string(expected ? expected : "<none>"))
            << name;
    }
    // "Frezowanie" fits the 3-axis and the 5-axis entry alike and must give the 3-axis one; the
    // full name still reaches the other.
    const std::vector<std::pair<std::string, const char*>> operations{
        {"Frezowanie", "Frezowanie 3-osiowe"},
        {"Toczenie", "Toczenie CNC"},
        {"toczenie-frezowanie", "Toczenie-frezowanie"},
        {"Frezowanie 5-osiowe", "Frezowanie 5-osiowe"},
        {"EDM", nullptr},
    };
    for (const auto& [name, expected] : operations) {
        const CatalogOperation* found = matchCatalogName(settings.operations, name);
        EXPECT_EQ(found ? found->name.c_str() : "<none>", std::string(expected ? expected : "<none>"))
            << name;
    }
    // "Zn" equals the second entry once case is ignored, so its length does not matter, and the
    // first entry, which merely begins with it, is passed over.
    const std::vector<CatalogService> twoLetters{{"z1", "Znakowanie"}, {"z2", "ZN"}, {"z3", "Żółcenie"}};
    const CatalogService* zinc = matchCatalogName(twoLetters, "Zn");
    EXPECT_EQ(zinc ? zinc->id : "<none>", "z2");
    // Two Polish letters are two characters, however many bytes they take.
    EXPECT_EQ(matchCatalogName(twoLetters, "żó"), nullptr);
}

TEST(NormaliseCatalogName, KeepsLettersDigitsAndPolishLettersOnly)
{
    // A closed bracket goes with its content, while an unclosed one loses only the sign. Other
    // characters become a single space, so "1.4301" turns into "1 4301". Polish letters are
    // lowercased and kept, but "é" and "ü" are not among them and split the word: "Müller" gives
    // "m ller".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Stal nierdzewna 1.4301 (AISI 304)", "stal nierdzewna 1 4301"},
        {"Oksydowanie (czernienie)", "oksydowanie"},
        {"  ŚRUTOWANIE / Piaskowanie  ", "śrutowanie piaskowanie"},
        {"ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż", "ąćęłńóśźż ąćęłńóśźż"},
        {"Café Müller", "caf m ller"},
        {"a (b) c (d", "a c d"},
        {"(tylko nawias)", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(normaliseCatalogName(given), expected) << given;
}

TEST(ReadAnalysisReply, NamesTheFirstDefectInTheSchemasOrder)
{
    const std::string prefix = "Odpowiedź AI nie ma oczekiwanego formatu (cnc_analysis): ";
    // Two keys are missing, and the message must name the shape, which comes before the summary in
    // the schema.
    Json withoutShape = emptyAnswer();
    withoutShape.erase("material_shape");
    withoutShape.erase("summary");
    // Several cases hold more than one defect to fix the order: a wrong quantity is named before
    // wrong operations, and the risks before the time rationale that is absent. Operations and
    // services are counted from 1, so the second entry is "operacja 2".
    const std::vector<std::pair<Json, std::string>> cases{
        {Json::array(), "oczekiwano obiektu JSON, podano array"},
        {withoutShape, "brak klucza `material_shape`"},
        {answerWith({{"quantity", "2"}, {"operations", 5}}),
         "klucz `quantity`: oczekiwano liczby lub null, podano string"},
        {answerWith({{"operations", Json::array({{{"name", "A"},
                                                  {"setup_time_min", 1},
                                                  {"programming_time_min", 1},
                                                  {"run_time_min_per_part", 1}},
                                                 {{"setup_time_min", 1}}})}}),
         "operacja 2: brak klucza `name`"},
        {answerWith({{"operations", Json::array({"Frezowanie"})}}),
         "operacja 1: oczekiwano obiektu JSON, podano string"},
        {answerWith({{"operations", Json::array({{{"name", "A"},
                                                  {"setup_time_min", "10"},
                                                  {"programming_time_min", 1},
                                                  {"run_time_min_per_part", 1}}})}}),
         "operacja 1: klucz `setup_time_min`: oczekiwano liczby lub null, podano string"},
        {answerWith({{"external_services", Json::array({"Hartowanie", 7})}}),
         "usługa 2: oczekiwano tekstu, podano number"},
        {answerWith({{"summary", {{"tolerances", nullptr}, {"surface_finish", "Ra 3.2"}, {"risks", 1}}}}),
         "podsumowanie: klucz `risks`: oczekiwano tekstu lub null, podano number"},
        {answerWith({{"external_services", nullptr}}),
         "klucz `external_services`: oczekiwano listy, podano null"},
    };
    for (const auto& [answer, defect] : cases) {
        const AnalysisReplyReading reading = readAnalysisReply(answer);
        EXPECT_FALSE(reading.reply) << answer.dump();
        // The defect is the complete message for the user, prefix included.
        EXPECT_EQ(reading.defect, prefix + defect) << answer.dump();
    }
}

TEST(ReadAnalysisReply, TakesNullTimesAndSummaryAndAnyQuantity)
{
    // Reading is lenient where applying can cope: a fractional quantity is kept unrounded, a null
    // summary or time stays empty, and a key unknown to the schema is ignored.
    const AnalysisReply reply = replyWith({{"quantity", 2.5},
                                           {"summary", nullptr},
                                           {"extra_key", true},
                                           {"operations", Json::array({{{"name", "Toczenie"},
                                                                        {"setup_time_min", nullptr},
                                                                        {"programming_time_min", 12},
                                                                        {"run_time_min_per_part", 3.5}}})}});
    EXPECT_EQ(reply.quantity, 2.5);
    EXPECT_FALSE(reply.summary);
    // Checked with an assertion, as the lines below index into the list.
    ASSERT_EQ(reply.operations.size(), 1u);
    EXPECT_FALSE(reply.operations[0].setupTimeMin);
    EXPECT_EQ(reply.operations[0].runTimeMinPerPart, 3.5);
}

TEST(ApplyAnalysisReply, MaterialFromTheCatalogOrNotedAsUnmatched)
{
    // "S355J2" is found inside "Stal S355J2", so the full catalog name is taken over together with
    // its price and density, in place of 25 and 2.7.
    const OfferComponent matched = applied({{"material_name", "S355J2"}});
    EXPECT_EQ(matched.material.name, "Stal S355J2");
    EXPECT_EQ(matched.material.pricePerKg, 8);
    EXPECT_EQ(matched.material.density, 7.85);
    EXPECT_EQ(matched.aiFilled, (AiFilled{.material = true}));
    EXPECT_FALSE(matched.aiUnmatched);

    // "S355" alone is contained in "Stal S355J2"; a catalog without it leaves the name unmatched.
    AppSettings withoutS355 = defaultSettings();
    std::erase_if(withoutS355.materials,
                  [](const CatalogMaterial& entry) { return entry.name == "Stal S355J2"; });
    const OfferComponent unknown = applyAnalysisReply(pricedPart(), replyWith({{"material_name", "S355"}}),
                                                      withoutS355, false, countingSources());
    // An unknown material still gives the component its name, but the price and density stay, as
    // there is no entry to take them from. It counts as filled and as unmatched at once.
    EXPECT_EQ(unknown.material.name, "S355");
    EXPECT_EQ(unknown.material.pricePerKg, 25);
    EXPECT_EQ(unknown.material.density, 2.7);
    EXPECT_EQ(unknown.aiFilled, (AiFilled{.material = true}));
    EXPECT_EQ(unknown.aiUnmatched, (AiUnmatched{.material = "S355"}));
}

TEST(ApplyAnalysisReply, StockDimensionsFollowTheShapeAndNeverOverrideAStepModel)
{
    // All four sizes are given although a round bar has only a length and a diameter. Width and
    // height must therefore keep the 20 and 30 of the component.
    const Json dimensions{{"material_shape", "round"},
                          {"length_mm", 120},
                          {"width_mm", 50},
                          {"height_mm", 60},
                          {"diameter_mm", 40}};
    const OfferComponent round = applied(dimensions);
    EXPECT_EQ(round.material.shape, "round");
    EXPECT_EQ(round.material.length, 120);
    EXPECT_EQ(round.material.diameter, 40);
    EXPECT_EQ(round.material.width, 20);
    EXPECT_EQ(round.material.height, 30);
    EXPECT_EQ(round.aiFilled, (AiFilled{.material = true}));

    // Without a shape the component's own decides which dimensions belong to it.
    const OfferComponent block = applied({{"width_mm", 50}, {"diameter_mm", 45}});
    EXPECT_EQ(block.material.width, 50);
    EXPECT_EQ(block.material.diameter, 40);

    OfferComponent measured = pricedPart();
    // 100 cm³ at 2.7 g/cm³ is 270 g, the 0.27 kg below, so the part starts out consistent.
    measured.stepNetVolumeCm3 = 100;
    measured.stepNetMassKg = 0.27;
    // With a step model the measured sizes win over all those in the reply. Nothing was changed,
    // so nothing is marked as filled.
    const OfferComponent withModel = applied(dimensions, true, measured);
    EXPECT_EQ(withModel.material, measured.material);
    EXPECT_FALSE(withModel.aiFilled);

    // The measured mass follows a density the analysis set.
    const OfferComponent steel = applied({{"material_name", "Stal C45"}}, true, measured);
    // 100 cm³ at 7.85 g/cm³ is 785 g. The volume is measured and stays; only the mass is worked
    // out again.
    EXPECT_EQ(steel.stepNetMassKg, 0.785);
}

TEST(ApplyAnalysisReply, QuantityIsRoundedHalfUpAndNeverToNone)
{
    // 0.3 rounds to 0, and like zero, a negative number or null it leaves the component's own 5 in
    // place.
    const std::vector<std::pair<Json, double>> cases{
        {2.5, 3}, {2.4, 2}, {0, 5}, {nullptr, 5}, {0.3, 5}, {-2, 5}, {7, 7},
    };
    for (const auto& [quantity, expected] : cases) {
        const OfferComponent part = applied({{"quantity", quantity}});
        EXPECT_EQ(part.quantity, expected) << quantity.dump();
        // A quantity taken from the reply is not marked as filled, not even when it changed.
        EXPECT_FALSE(part.aiFilled) << quantity.dump();
    }
}

TEST(ApplyAnalysisReply, OperationsReplaceTheStepsWithCatalogRates)
{
    // One operation is in the catalog and one is not, the latter with null times, so both ways to
    // get rates and times meet in one list.
    const OfferComponent part = applied({{"operations", Json::array({{{"name", "Frezowanie 5-osiowe"},
                                                                      {"setup_time_min", 30},
                                                                      {"programming_time_min", 45},
                                                                      {"run_time_min_per_part", 12.5}},
                                                                     {{"name", "Honowanie"},
                                                                      {"setup_time_min", nullptr},
                                                                      {"programming_time_min", nullptr},
                                                                      {"run_time_min_per_part", 4}}})}});
    ASSERT_EQ(part.machining.size(), 2u);
    const MachiningStep& fiveAxis = part.machining[0];
    EXPECT_EQ(fiveAxis.name, "Frezowanie 5-osiowe");
    EXPECT_EQ(std::tie(fiveAxis.setupTimeMin, fiveAxis.programmingTimeMin, fiveAxis.runTimeMinPerPart),
              std::make_tuple(30.0, 45.0, 12.5));
    // The rates come from the catalog entry, since the reply has only names and times.
    EXPECT_EQ(std::tie(fiveAxis.programmingRate, fiveAxis.setupRate, fiveAxis.millRate),
              std::make_tuple(220.0, 200.0, 280.0));
    const MachiningStep& honing = part.machining[1];
    EXPECT_EQ(honing.name, "Honowanie");
    // A null time becomes zero in the step.
    EXPECT_EQ(std::tie(honing.setupTimeMin, honing.programmingTimeMin), std::make_tuple(0.0, 0.0));
    // An operation that is not in the catalog gets the rates 150, 140 and 180, and its name goes
    // to the unmatched list for the user to see.
    EXPECT_EQ(std::tie(honing.programmingRate, honing.setupRate, honing.millRate),
              std::make_tuple(150.0, 140.0, 180.0));
    // The clock gives the same time for both steps, so the identifier has to use the second source
    // as well.
    EXPECT_NE(fiveAxis.id, honing.id);
    EXPECT_FALSE(fiveAxis.id.empty());
    EXPECT_EQ(part.aiFilled, (AiFilled{.operations = true}));
    EXPECT_EQ(part.aiUnmatched, (AiUnmatched{.operations = std::vector<std::string>{"Honowanie"}}));

    AppSettings noOperations = defaultSettings();
    // An empty catalog must give the same default rates, so they cannot depend on finding an entry
    // in it.
    noOperations.operations.clear();
    const OfferComponent bare =
        applyAnalysisReply(pricedPart(),
                           replyWith({{"operations", Json::array({{{"name", "X"},
                                                                   {"setup_time_min", 1},
                                                                   {"programming_time_min", 1},
                                                                   {"run_time_min_per_part", 1}}})}}),
                           noOperations, false, countingSources());
    EXPECT_EQ(
        std::tie(bare.machining[0].programmingRate, bare.machining[0].setupRate, bare.machining[0].millRate),
        std::make_tuple(150.0, 140.0, 180.0));

    const OfferComponent none = applied({{"operations", Json::array()}});
    // An empty list means that the analysis proposed nothing, so the existing steps stay instead
    // of being cleared.
    EXPECT_EQ(none.machining, pricedPart().machining);
}

TEST(ApplyAnalysisReply, ServicesAreSwitchedOnAtTheCatalogRateAndUnknownOnesNoted)
{
    // Three paths in one reply: a service the component has switched off, one that it lacks, and
    // one that the catalog lacks, named twice.
    const OfferComponent part = applied(
        {{"external_services", Json::array({"anodowanie", "Kulowanie", "oksydowanie", "Kulowanie"})}});
    ASSERT_EQ(part.postProcessing.size(), 3u);
    // Switched on in its old place, with the price going from 3 to the catalog's 12.
    EXPECT_EQ(part.postProcessing[0], (PostProcessingItem{.id = "svc6", .costPerPart = 12, .enabled = true}));
    // Not named in the reply, so it stays on at its own price; an analysis adds services but turns
    // none off.
    EXPECT_EQ(part.postProcessing[1], pricedPart().postProcessing[1]);
    // A service the component did not have is added at the end, already enabled.
    EXPECT_EQ(part.postProcessing[2],
              (PostProcessingItem{.id = "svc12", .costPerPart = 10, .enabled = true}));
    EXPECT_EQ(part.aiFilled, (AiFilled{.externalServices = true}));
    // Unknown names are noted as often as the reply gives them, without removing repeats.
    EXPECT_EQ(part.aiUnmatched,
              (AiUnmatched{.externalServices = std::vector<std::string>{"Kulowanie", "Kulowanie"}}));
}

TEST(ApplyAnalysisReply, EachAnalysisReplacesTheNotesOfTheLastOneAndKeepsTheRest)
{
    // A reply that fills nothing still clears the old marks and replaces the old summary with the
    // standard sentence.
    const OfferComponent part = applied({});
    EXPECT_EQ(part.aiSummary, "Analiza zakończona — brak dodatkowych uwag.");
    EXPECT_FALSE(part.aiFilled);
    EXPECT_FALSE(part.aiUnmatched);
    // Comparing the whole component, not single fields, also catches a change in a field that no
    // other test looks at.
    OfferComponent expected = pricedPart();
    expected.aiSummary = part.aiSummary;
    expected.aiFilled.reset();
    expected.aiUnmatched.reset();
    EXPECT_EQ(part, expected);
}

TEST(BuildAiSummary, OneLinePerFieldWithContent)
{
    EXPECT_EQ(buildAiSummary(std::nullopt), "Analiza zakończona — brak dodatkowych uwag.");
    // A summary without any content reads the same as no summary at all.
    EXPECT_EQ(buildAiSummary(AnalysisSummary{}), "Analiza zakończona — brak dodatkowych uwag.");
    // The text is trimmed, and a blank field is left out just like an absent one, so no label
    // stands without content.
    EXPECT_EQ(buildAiSummary(AnalysisSummary{.tolerances = " Ø12H7 ",
                                             .surfaceFinish = "  ",
                                             .risks = std::nullopt,
                                             .timeRationale = "3 ustawienia"}),
              "Tolerancje: Ø12H7\nCzasy: 3 ustawienia");
    EXPECT_EQ(buildAiSummary(AnalysisSummary{
                  .tolerances = "a", .surfaceFinish = "Ra 1.6", .risks = "b", .timeRationale = "c"}),
              "Tolerancje: a\nChropowatość: Ra 1.6\nRyzyka: b\nCzasy: c");
}
