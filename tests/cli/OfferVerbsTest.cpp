/*
 * Drives the offer verbs of the command line program from end to end: new-offer creates an offer
 * from drawings, quote prices it and export-offer writes it to a PDF with its drawings. Every test
 * has its own temporary root with a user data folder, a drop folder for the source files and a
 * workspace. The verbs share state only through the oferta.json documents on disk, so a test can
 * edit such a file between two runs. Exit codes are part of the contract: 0 for success, 1 for a
 * refusal, 2 for wrong usage and 3 for an export that left something out.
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

class OfferVerbs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The workspace itself is not created here: new-offer has to make it, and a test that
        // needs an empty one creates it first.
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "drop");
        // The verbs must never touch the real user's remembered workspace.
        setenv("WYCENIX_USER_DATA_DIR", (m_root / "user").c_str(), 1);
    }
    void TearDown() override { unsetenv("WYCENIX_USER_DATA_DIR"); }

    // A new offer of the given fixtures (stored under the given names), every component quoted.
    std::string quotedOffer(const std::vector<std::pair<const char*, const char*>>& drawings)
    {
        std::vector<std::string> arguments{"new-offer", m_workspace.string()};
        for (const auto& [fixture, name] : drawings) {
            // copy_file throws when the target exists, so the stored names must differ within one
            // test.
            fs::copy_file(kFixtures / fixture, m_root / "drop" / name);
            arguments.push_back((m_root / "drop" / name).string());
        }
        const auto created = runCli(arguments);
        // The ASSERT macros work only in functions returning void. If the verb fails, parsing its
        // output below is what stops the test.
        EXPECT_EQ(created.exitCode, 0) << created.err;
        const json offer = json::parse(created.out);
        // One patch file serves all components, since each run only reads it. Setting the quantity
        // is enough to turn a draft component into a quoted one.
        wycenix::test::writeFile(m_root / "patch.json", R"({"quantity": 3})");
        for (const json& component : offer["components"]) {
            const auto set = runCli({"set-component", m_workspace.string(), offer["number"], component["id"]},
                                    m_root / "patch.json");
            EXPECT_EQ(set.exitCode, 0) << set.err;
        }
        return offer["number"];
    }

    wycenix::test::TemporaryFolder m_folder;
    // Refers to the path held by m_folder, so it must be declared after it and before m_workspace,
    // which is built from it.
    const fs::path& m_root = m_folder.path();
    const fs::path m_workspace = m_root / "workspace";
};

json parsed(const std::string& text)
{
    return json::parse(text);
}

} // namespace

TEST_F(OfferVerbs, NewOfferImportsTheFilesAndPairsTheModelWithItsDrawing)
{
    fs::copy_file(kFixtures / "P0011_REV_E.pdf", m_root / "drop" / "P0011_REV_E.pdf");
    fs::copy_file(kFixtures / "P0011_REV_E.step", m_root / "drop" / "P0011_REV_E.step");
    // Stored as b.pdf to test the sorting: by plain character codes the capital P would come
    // before b, while in alphabetical order b comes first.
    fs::copy_file(kFixtures / "sizes.pdf", m_root / "drop" / "b.pdf");

    const auto created =
        runCli({"new-offer", m_workspace.string(), "--title", "Płyty bazowe",
                (m_root / "drop" / "P0011_REV_E.pdf").string(),
                (m_root / "drop" / "P0011_REV_E.step").string(), (m_root / "drop" / "b.pdf").string()});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    const json offer = parsed(created.out);
    const std::string number = offer["number"];
    EXPECT_EQ(number.substr(0, 3), "OF-");
    // The first offer of a new workspace gets the counter 0001.
    EXPECT_EQ(number.substr(number.size() - 5), "-0001");
    EXPECT_EQ(offer["title"], "Płyty bazowe");
    // Components follow the drawings' base names in Polish alphabetical order.
    ASSERT_EQ(offer["components"].size(), 2u);
    EXPECT_EQ(offer["components"][0]["pdf"], "b.pdf");
    // Three files give two components: the model joins the drawing with the same base name, and
    // b.pdf stays without one.
    EXPECT_FALSE(offer["components"][0].contains("stepFile"));
    EXPECT_EQ(offer["components"][1]["pdf"], "P0011_REV_E.pdf");
    // value() with a default turns a missing key into a failed comparison; operator[] on a const
    // object requires the key to exist.
    EXPECT_EQ(offer["components"][1].value("stepFile", ""), "P0011_REV_E.step");

    // The document on disk is the one printed, and the remembered workspace stays unset.
    EXPECT_EQ(json::parse(wycenix::test::readFile(m_workspace / number / "oferta.json")), offer);
    EXPECT_FALSE(fs::exists(m_root / "user" / "workspace.txt"));

    // An offer without any files is allowed. It takes the next counter and keeps the rest of the
    // number.
    const auto second = runCli({"new-offer", m_workspace.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(parsed(second.out)["number"], number.substr(0, number.size() - 4) + "0002");
}

TEST_F(OfferVerbs, QuotePricesEveryComponentInTheOffersCurrency)
{
    fs::copy_file(kFixtures / "P0011_REV_E.pdf", m_root / "drop" / "plate.pdf");
    const auto created =
        runCli({"new-offer", m_workspace.string(), (m_root / "drop" / "plate.pdf").string()});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    json offer = parsed(created.out);

    // One hour of machine time at 180 an hour, 25 % margin, two pieces, shown in EUR at 4.5.
    offer["currency"] = "EUR";
    // Costs are kept in złoty and divided by this rate for display: the flat shipping of 45 zł
    // below becomes 10 €.
    offer["exchangeRate"] = 4.5;
    offer["shippingFlat"] = 45;
    offer["components"][0]["quantity"] = 2;
    offer["components"][0]["machining"][0]["runTimeMinPerPart"] = 60;
    // Written straight into the document, not through set-component, so the component is still a
    // draft when it is quoted.
    wycenix::test::writeFile(m_workspace / offer["folder"].get<std::string>() / "oferta.json", offer.dump(2));

    const auto quoted = runCli({"quote", m_workspace.string(), offer["number"]});
    ASSERT_EQ(quoted.exitCode, 0) << quoted.err;
    const json quote = parsed(quoted.out);
    EXPECT_EQ(quote["currency"], "EUR");
    ASSERT_EQ(quote["components"].size(), 1u);
    const json& line = quote["components"][0];
    EXPECT_EQ(line["status"], "draft");
    // 60 minutes at 180 zł an hour cost 180 zł, and the 25 % margin makes 225 zł. Rate and margin
    // are the defaults of a new offer; the test sets neither.
    EXPECT_DOUBLE_EQ(line["cost"]["unitPrice"].get<double>(), 225);
    EXPECT_DOUBLE_EQ(line["cost"]["totalPrice"].get<double>(), 450);
    EXPECT_DOUBLE_EQ(line["unitPrice"]["value"].get<double>(), 50);
    // 225 / 4.5 = 50. The text has a decimal comma and a no-break space before the sign, so an
    // ordinary space would not match.
    EXPECT_EQ(line["unitPrice"]["text"], "50,00\u00a0€");
    EXPECT_EQ(line["lineValue"]["text"], "100,00\u00a0€");
    EXPECT_EQ(quote["totals"]["transport"]["text"], "10,00\u00a0€");
    // Two pieces at 50 € plus 10 € of transport. The list value below stays in złoty: 450 + 45 =
    // 495.
    EXPECT_EQ(quote["totals"]["netTotal"]["text"], "110,00\u00a0€");
    EXPECT_EQ(quote["totals"]["listValue"]["text"], "495,00\u00a0zł");

    // The folder name finds the same offer.
    EXPECT_EQ(runCli({"quote", m_workspace.string(), offer["folder"]}).out, quoted.out);
}

TEST_F(OfferVerbs, QuoteFailsClearlyForAnUnknownOfferOrWorkspace)
{
    // The workspace has to exist here, or the run would fail on the folder before it looked for
    // the offer.
    fs::create_directories(m_workspace);
    const auto missingOffer = runCli({"quote", m_workspace.string(), "OF-2020-0001"});
    EXPECT_EQ(missingOffer.exitCode, 1);
    EXPECT_EQ(missingOffer.err, "Nie znaleziono oferty: OF-2020-0001\n");

    const auto missingWorkspace = runCli({"quote", (m_root / "nowhere").string(), "OF-2020-0001"});
    EXPECT_EQ(missingWorkspace.exitCode, 1);
    EXPECT_EQ(missingWorkspace.err, "Folder roboczy nie istnieje: " + (m_root / "nowhere").string() + "\n");
    // A mistyped workspace path must not leave a new folder behind.
    EXPECT_FALSE(fs::exists(m_root / "nowhere"));
}

TEST_F(OfferVerbs, ExportOfferWritesTheSheetAndDrawingsAndTellsWhatWasLeftOut)
{
    const std::string number =
        quotedOffer({{"sizes.pdf", "a.pdf"}, {"pr6531_1.pdf", "b.pdf"}, {"P0011_REV_E.pdf", "c.pdf"}});
    // Taken after the offer is complete, so that only changes made by the export would show. The
    // PDF goes outside the workspace for the same reason.
    const auto before = wycenix::test::snapshot(m_workspace);
    const fs::path out = m_root / "oferta.pdf";
    const auto exported = runCli({"export-offer", m_workspace.string(), number, out.string()});
    // The file is written although b.pdf could not be included; 3 lets a script tell this from a
    // complete export and from a refusal.
    EXPECT_EQ(exported.exitCode, 3) << exported.err;
    EXPECT_NE(exported.err.find("Pominięto rysunek b.pdf: plik chroniony hasłem\n"), std::string::npos)
        << exported.err;
    const json report = json::parse(exported.out);
    EXPECT_EQ(report["file"], out.string());
    // One offer page, three pages of a.pdf and one of c.pdf; the skipped drawing adds none.
    EXPECT_EQ(report["pages"], 5);
    EXPECT_EQ(report["offerPages"], 1);
    EXPECT_EQ(report["drawings"],
              json::parse(R"([{"file": "a.pdf", "pages": 3}, {"file": "c.pdf", "pages": 1}])"));
    EXPECT_EQ(report["skipped"], json::parse(R"([{"file": "b.pdf", "reason": "plik chroniony hasłem"}])"));
    EXPECT_TRUE(fs::is_regular_file(out));
    EXPECT_EQ(wycenix::test::snapshot(m_workspace), before) << "the workspace is only read";
}

TEST_F(OfferVerbs, ExportOfferCompleteExportAndRefusals)
{
    const std::string number = quotedOffer({{"sizes.pdf", "a.pdf"}});
    const fs::path out = m_root / "oferta.pdf";
    const auto exported = runCli({"export-offer", m_workspace.string(), number, out.string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // One offer page and the three pages of the only drawing.
    EXPECT_EQ(json::parse(exported.out)["pages"], 4);

    const auto unknown = runCli({"export-offer", m_workspace.string(), "OF-1999-0001", out.string()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("Nie znaleziono oferty: OF-1999-0001\n"), std::string::npos) << unknown.err;
    const auto noWorkspace = runCli({"export-offer", (m_root / "brak").string(), number, out.string()});
    EXPECT_EQ(noWorkspace.exitCode, 1);
    EXPECT_NE(noWorkspace.err.find("Folder roboczy nie istnieje: " + (m_root / "brak").string() + "\n"),
              std::string::npos);
    // Without the output path the call is a usage error, not a refusal.
    EXPECT_EQ(runCli({"export-offer", m_workspace.string(), number}).exitCode, 2);
}
