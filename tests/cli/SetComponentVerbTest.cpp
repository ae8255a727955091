/*
 * Tests the set-component verb, which reads a JSON patch from standard input, merges it into one
 * component of a stored offer and prints the new quote. SetUp creates a real offer with new-offer
 * and remembers its number, its component's id and the path of its document. A test then sends
 * patches and compares what was printed with what oferta.json holds on disk. Accepted patches are
 * checked for filled-in catalog values, ids and dropped measurements; refused ones must give an
 * exact message and leave the document untouched.
 */
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::runCli;

namespace {

const fs::path kFixtures = WYCENIX_FIXTURES_DIR;

// One draft offer with one component made from a drawing, as new-offer makes it.
class SetComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "drop");
        setenv("WYCENIX_USER_DATA_DIR", (m_root / "user").c_str(), 1);
        fs::copy_file(kFixtures / "P0011_REV_E.pdf", m_root / "drop" / "plate.pdf");
        const auto created =
            runCli({"new-offer", m_workspace.string(), (m_root / "drop" / "plate.pdf").string()});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty number or id.
        ASSERT_EQ(created.exitCode, 0) << created.err;
        m_offer = json::parse(created.out);
        m_number = m_offer["number"];
        m_componentId = m_offer["components"][0]["id"];
        // The folder of a new offer has the name of its number. A test that renames the folder
        // must update this path too.
        m_document = m_workspace / m_number / "oferta.json";
    }
    void TearDown() override { unsetenv("WYCENIX_USER_DATA_DIR"); }

    // Overwrites the same file at each call, so a patch has to be used before the next one is
    // written.
    fs::path writePatch(const std::string& patch) const
    {
        wycenix::test::writeFile(m_root / "patch.json", patch);
        return m_root / "patch.json";
    }
    // An empty component means the fixture's own one, so this helper cannot send an empty id. It
    // addresses the offer by number; tests that need another offer or folder name call runCli
    // themselves.
    wycenix::test::CliOutcome set(const std::string& patch, const std::string& component = {})
    {
        return runCli(
            {"set-component", m_workspace.string(), m_number, component.empty() ? m_componentId : component},
            writePatch(patch));
    }
    // Reads the file again at each call, so the result is what the last run stored, not what it
    // printed.
    json storedComponent() const { return json::parse(wycenix::test::readFile(m_document))["components"][0]; }

    wycenix::test::TemporaryFolder m_folder;
    const fs::path& m_root = m_folder.path();
    const fs::path m_workspace = m_root / "workspace";
    json m_offer;
    std::string m_number;
    std::string m_componentId;
    fs::path m_document;
};

TEST_F(SetComponent, PricesTheComponentWithTheEditorsRulesAndPrintsTheQuote)
{
    // The patch leaves out price, density and shape, two of the first step's rates and all ids, to
    // show where each of them comes from. The second step's name is not in the catalog.
    const auto done = set(R"({
        "quantity": 4,
        "material": {"name": "Stal C45", "length": 100, "width": 50, "height": 20},
        "machining": [{"name": "Frezowanie 3-osiowe", "runTimeMinPerPart": 30, "millRate": 200},
                      {"name": "Operacja spoza cennika", "runTimeMinPerPart": 5}],
        "otherCosts": [{"name": "Kontrola", "costFlat": 40}],
        "commercial": {"marginPct": 20}
    })");
    ASSERT_EQ(done.exitCode, 0) << done.err;
    const json quote = json::parse(done.out);
    ASSERT_EQ(quote["components"].size(), 1u);
    EXPECT_EQ(quote["components"][0]["status"], "quoted");

    const json stored = storedComponent();
    EXPECT_EQ(stored["status"], "quoted");
    // An accepted patch also stamps the component with a new time.
    EXPECT_NE(stored["updatedAt"], m_offer["components"][0]["updatedAt"]);
    EXPECT_EQ(stored["quantity"], 4);
    // The catalog fills price and density; the other material keys merge over the stored ones.
    EXPECT_EQ(stored["material"]["pricePerKg"], 9);
    EXPECT_EQ(stored["material"]["density"], 7.85);
    EXPECT_EQ(stored["material"]["shape"], "block");
    // A catalog step takes the rates it does not give; a step outside the catalog keeps zeros.
    const json& first = stored["machining"][0];
    // The given 200 wins over the catalog, while the two rates below, absent from the patch, are
    // filled in.
    EXPECT_EQ(first["millRate"], 200);
    EXPECT_EQ(first["setupRate"], 140);
    EXPECT_EQ(first["programmingRate"], 150);
    EXPECT_EQ(stored["machining"][1]["millRate"], 0);
    // Steps and costs without an id get their own.
    EXPECT_FALSE(first["id"].get<std::string>().empty());
    EXPECT_NE(first["id"], stored["machining"][1]["id"]);
    EXPECT_FALSE(stored["otherCosts"][0]["id"].get<std::string>().empty());
    EXPECT_EQ(stored["commercial"]["marginPct"], 20);
    // The printed quote is the quote of the stored offer.
    EXPECT_EQ(runCli({"quote", m_workspace.string(), m_number}).out, done.out);
}

TEST_F(SetComponent, AComponentTakenWholeFromTheDocumentCanBeGivenBack)
{
    json whole = storedComponent();
    whole["stepNetVolumeCm3"] = 12.5; // a figure outside the pricing: refused below
    EXPECT_EQ(set(whole.dump()).exitCode, 1);

    // Read afresh to get rid of the refused figure. The component still carries keys outside the
    // pricing, such as its id and drawing; they are accepted because their values are unchanged.
    whole = storedComponent();
    whole["quantity"] = 7;
    // A price given in the patch is kept and not replaced by the catalog's.
    whole["material"]["pricePerKg"] = 31;
    ASSERT_EQ(set(whole.dump()).exitCode, 0);
    const json stored = storedComponent();
    EXPECT_EQ(stored["quantity"], 7);
    EXPECT_EQ(stored["material"]["pricePerKg"], 31);
    EXPECT_EQ(stored["machining"], whole["machining"]); // ids given stay
}

TEST_F(SetComponent, AMaterialPatchDropsTheFiguresMeasuredFromTheModel)
{
    // A measured component, as the editor leaves it after the measurement.
    json document = json::parse(wycenix::test::readFile(m_document));
    // The three figures are written by hand into the document, because the verb itself refuses to
    // set them, as the test above shows for the volume.
    document["components"][0]["stepNetVolumeCm3"] = 52.1;
    document["components"][0]["stepNetSurfaceAreaCm2"] = 88.4;
    document["components"][0]["stepNetMassKg"] = 0.409;
    wycenix::test::writeFile(m_document, document.dump(2));

    // A patch without material must keep the figures; this shows that the later loss comes from
    // the material key and not from saving as such.
    ASSERT_EQ(set(R"({"quantity": 3})").exitCode, 0);
    EXPECT_TRUE(storedComponent().contains("stepNetVolumeCm3"));
    // One material key is enough to drop all three figures, even one that leaves the dimensions
    // alone.
    ASSERT_EQ(set(R"({"material": {"scrapFactor": 10}})").exitCode, 0);
    const json stored = storedComponent();
    EXPECT_FALSE(stored.contains("stepNetVolumeCm3"));
    EXPECT_FALSE(stored.contains("stepNetSurfaceAreaCm2"));
    EXPECT_FALSE(stored.contains("stepNetMassKg"));
    EXPECT_EQ(stored["material"]["scrapFactor"], 10);
}

TEST_F(SetComponent, RefusalsLeaveTheDocumentByteIdentical)
{
    struct Case {
        const char* patch;
        const char* error;
    };
    // Messages name the offending key by its path, with list positions counted from 0: the second
    // step is machining[1]. A patch is taken whole or not at all, so the valid quantity beside the
    // forbidden status is not stored either. In the otherCosts case the entry [1] is no object,
    // yet it counts as position 0, and the infinite number after it is what gets reported. A bare
    // 1e999 has no key to name and gets the general message.
    const Case cases[] = {
        {"[1, 2]", "Oczekiwano obiektu JSON ze zmianami komponentu.\n"},
        {"{\"quantity\": ", "Standardowe wejście nie jest poprawnym dokumentem JSON.\n"},
        {R"({"title": "Inna nazwa"})", "„title” nie należy do wyceny i nie może zostać zmienione.\n"},
        {R"({"status": "quoted", "quantity": 2})",
         "„status” nie należy do wyceny i nie może zostać zmienione.\n"},
        {R"({"quantity": -1})", "„quantity” nie może być ujemne.\n"},
        {R"({"quantity": "5"})", "„quantity” musi być liczbą.\n"},
        {R"({"material": {"length": "100"}})", "„material.length” musi być liczbą.\n"},
        {R"({"material": {"name": 45}})", "„material.name” musi być tekstem.\n"},
        {R"({"machining": [{"runTimeMinPerPart": 5}, {"setupTimeMin": -2}]})",
         "„machining[1].setupTimeMin” nie może być ujemne.\n"},
        {R"({"postProcessing": [{"id": "s1", "enabled": "tak"}]})",
         "„postProcessing[0].enabled” musi mieć wartość true albo false.\n"},
        {R"({"otherCosts": {"name": "x"}})", "„otherCosts” musi być listą.\n"},
        {R"({"commercial": {"marginPct": -5}})", "„commercial.marginPct” nie może być ujemne.\n"},
        // Numbers too large to be finite, which the JSON parser itself refuses, are named by key.
        {R"({"quantity": 1e999})", "„quantity” musi być skończoną liczbą.\n"},
        {R"({"material": {"name": "Stal C45", "length": 2E+400}})",
         "„material.length” musi być skończoną liczbą.\n"},
        {R"({"machining": [{"runTimeMinPerPart": 5}, {"name": "x", "setupTimeMin": -1e400}]})",
         "„machining[1].setupTimeMin” musi być skończoną liczbą.\n"},
        {R"({"otherCosts": [[1], {"costFlat": 1e999}]})",
         "„otherCosts[1].costFlat” musi być skończoną liczbą.\n"},
        {"1e999", "Standardowe wejście nie jest poprawnym dokumentem JSON.\n"},
    };
    const std::string before = wycenix::test::readFile(m_document);
    for (const Case& c : cases) {
        // Adds the patch to every failure message inside the loop, as all cases share the same
        // checks.
        SCOPED_TRACE(c.patch);
        const auto refused = set(c.patch);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, c.error);
        EXPECT_TRUE(refused.out.empty());
        // Compares raw text, not parsed JSON, so a mere rewrite with other spacing or a new time
        // stamp would be noticed.
        EXPECT_EQ(wycenix::test::readFile(m_document), before);
    }

    const auto unknownComponent = set(R"({"quantity": 2})", "BRAK");
    EXPECT_EQ(unknownComponent.exitCode, 1);
    EXPECT_EQ(unknownComponent.err, "Nie znaleziono komponentu: BRAK\n");

    // An empty patch changes nothing, which leaves the unknown offer as the reason for the
    // refusal.
    wycenix::test::writeFile(m_root / "patch.json", "{}");
    const auto unknownOffer =
        runCli({"set-component", m_workspace.string(), "OF-1999-0001", m_componentId}, m_root / "patch.json");
    EXPECT_EQ(unknownOffer.exitCode, 1);
    EXPECT_EQ(unknownOffer.err, "Nie znaleziono oferty: OF-1999-0001\n");
    EXPECT_EQ(wycenix::test::readFile(m_document), before);

    // Usage errors.
    EXPECT_EQ(runCli({"set-component", m_workspace.string(), m_number}).exitCode, 2);
}

TEST_F(SetComponent, TheOfferIsFoundByItsFolderName)
{
    // A folder named otherwise than its offer's number, as an older workspace may have.
    const fs::path folder = m_workspace / "Płyty Hydro-Tech";
    fs::rename(m_workspace / m_number, folder);
    // storedComponent() reads through this path, and the old one is gone after the rename.
    m_document = folder / "oferta.json";

    // Calls runCli directly, since set() would look the offer up by its number.
    const auto done = runCli({"set-component", m_workspace.string(), "Płyty Hydro-Tech", m_componentId},
                             writePatch("{\"quantity\": 6}"));
    ASSERT_EQ(done.exitCode, 0) << done.err;
    // The number comes from the document and does not follow the folder's name.
    EXPECT_EQ(json::parse(done.out)["number"], m_number);
    EXPECT_EQ(storedComponent()["quantity"], 6);
}

TEST_F(SetComponent, ASentOfferIsReadOnly)
{
    json document = json::parse(wycenix::test::readFile(m_document));
    // The status of the whole offer, not of the component; it is this one that locks the pricing.
    document["status"] = "sent";
    wycenix::test::writeFile(m_document, document.dump(2));
    // Read after the status was changed, so the comparison at the end covers the refused run
    // alone.
    const std::string before = wycenix::test::readFile(m_document);

    const auto refused = set(R"({"quantity": 2})");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Oferta " + m_number +
                  " jest tylko do odczytu — zmień jej status na „Szkic”, żeby edytować wycenę.\n");
    EXPECT_EQ(wycenix::test::readFile(m_document), before);
}

} // namespace
