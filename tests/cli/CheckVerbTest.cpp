/*
 * Builds workspaces file by file, runs the check verb on them and compares its JSON report and its
 * exit code: 0 for no findings, 1 for findings, 2 for a workspace that cannot be read or a wrong
 * call. Snapshots taken before and after a run show that the verb only reads. The fixture's
 * helpers write the files, so a test can place damaged documents that the program itself would not
 * be asked to write.
 */
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::readFile;
using wycenix::test::runCli;
using wycenix::test::snapshot;
using wycenix::test::writeFile;

namespace {

// JSON allows no comma after the last member, so this fails to parse although everything before it
// is well formed.
constexpr const char* kStrayComma = "{\n  \"number\": \"OF-2025-0003\",\n  \"status\": \"sent\",\n}";

class CheckVerb : public ::testing::Test {
protected:
    // Relies on writeFile to make missing folders, as nothing else here creates the workspace or
    // the folders in it.
    void put(const std::string& relative, const std::string& bytes)
    {
        writeFile(m_workspace / relative, bytes);
    }

    // An object with a number is all that the verb needs to take a document as being in order.
    static std::string numbered(const std::string& number) { return json{{"number", number}}.dump(2); }

    wycenix::test::TemporaryFolder m_folder;
    // The space in the name makes each run pass a path with a space as one argument.
    const fs::path m_workspace = m_folder.path() / "obszar roboczy";
};

} // namespace

TEST_F(CheckVerb, AWorkspaceInOrderFindsNothingAndExitsZero)
{
    put("settings.json", "{\"onboardingDone\": true}");
    put("OF-2025-0001/oferta.json", numbered("OF-2025-0001"));
    put("OF-2025-0001/a.pdf", "%PDF");
    // Ending in .tmp is not enough: a file counts as temporary when its name starts with that of a
    // document, as in oferta.json.….tmp.
    put("OF-2025-0001/notatki.tmp", "not a document's temporary file");
    put("OF-2025-0002/oferta.json", numbered("OF-2025-0002"));
    // A damaged document that was replaced: its kept copy alone is no finding.
    put("OF-2025-0002/oferta.json.damaged-20250101-120000", kStrayComma);
    put("_production/ZP-2025-0001/zlecenie.json", numbered("ZP-2025-0001"));
    const auto before = snapshot(m_workspace);

    const auto checked = runCli({"check", m_workspace.string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    // The whole report is compared, so each list has to be present even when it is empty.
    EXPECT_EQ(json::parse(checked.out), (json{{"workspace", m_workspace.string()},
                                              {"damaged", json::array()},
                                              {"temporaryFiles", json::array()},
                                              {"refusedEntries", json::array()},
                                              {"foldersWithoutDocument", json::array()},
                                              {"duplicateNumbers", json::array()}}));
    EXPECT_EQ(snapshot(m_workspace), before);

    // An empty folder, without even settings.json, is in order too.
    fs::create_directories(m_folder.path() / "pusty");
    EXPECT_EQ(runCli({"check", (m_folder.path() / "pusty").string()}).exitCode, 0);
}

TEST_F(CheckVerb, ReportsEveryKindOfFindingWithoutTouchingTheWorkspace)
{
    put("settings.json", "{ \"theme\": \"dark\", }");
    put("settings.json.damaged-20250101-120000", "{ \"theme\": \"dark\", }");
    put("settings.json.tmp", "{}");
    put("OF-2025-0001/oferta.json", numbered("OF-2025-0001"));
    // Both forms of temporary name must be found: the plain "settings.json.tmp" and this one with
    // a part in between.
    put("OF-2025-0001/oferta.json.1234-7-0123456789abcdef.tmp", "{}");
    // A copied folder keeps the number inside its document, which is what makes it a duplicate;
    // the folder's own name plays no part.
    put("OF-2025-0001 kopia/oferta.json", numbered("OF-2025-0001"));
    put("OF-2025-0003/oferta.json", kStrayComma);
    put("Nowy folder/a.pdf", "%PDF");
    put("_production/ZP-2025-0001/zlecenie.json", numbered("ZP-2025-0001"));
    put("_production/ZP-2025-0001/zlecenie.json.tmp", "{}");
    // Valid JSON, but an array: a document has to be an object, so it is reported as damaged with
    // a message of its own.
    put("_production/ZP-2025-0002/zlecenie.json", "[1, 2]");
    put("_production/ZP-2025-0003/karta.pdf", "%PDF");
    put("_production/ZP-2025-0004/zlecenie.json", numbered("ZP-2025-0001"));
    // A link is not followed (its target would otherwise count twice), but reported.
    fs::create_directory_symlink(m_workspace / "OF-2025-0001", m_workspace / "skrot");
    fs::create_symlink("/etc/passwd", m_workspace / "OF-2025-0001" / "rysunek.pdf");
    const auto before = snapshot(m_workspace);

    const auto checked = runCli({"check", m_workspace.string()});
    ASSERT_EQ(checked.exitCode, 1) << checked.err;
    const json report = json::parse(checked.out);
    EXPECT_EQ(report["workspace"], m_workspace.string());

    // Fatal, because the three entries are indexed below.
    ASSERT_EQ(report["damaged"].size(), 3u) << report.dump(2);
    // Paths come in byte order: "O" (79), then "_" (95), then "s" (115), so settings.json is last
    // although it lies at the top of the workspace.
    EXPECT_EQ(report["damaged"][0]["path"], "OF-2025-0003/oferta.json");
    EXPECT_EQ(report["damaged"][0]["keptCopies"], json::array());
    // Only the start is compared; the rest is the parser's own description.
    EXPECT_TRUE(report["damaged"][0]["error"].get<std::string>().starts_with("Niepoprawny JSON: "));
    EXPECT_EQ(report["damaged"][1]["path"], "_production/ZP-2025-0002/zlecenie.json");
    EXPECT_EQ(report["damaged"][1]["error"], "Dokument JSON nie jest obiektem");
    EXPECT_EQ(report["damaged"][2]["path"], "settings.json");
    EXPECT_EQ(report["damaged"][2]["keptCopies"], json::array({"settings.json.damaged-20250101-120000"}));

    EXPECT_EQ(report["temporaryFiles"],
              json::array({"OF-2025-0001/oferta.json.1234-7-0123456789abcdef.tmp",
                           "_production/ZP-2025-0001/zlecenie.json.tmp", "settings.json.tmp"}));
    EXPECT_EQ(report["refusedEntries"], json::array({"OF-2025-0001/rysunek.pdf", "skrot"}));
    // OF-2025-0003 and _production/ZP-2025-0002 are absent here: their documents exist and are
    // already listed as damaged.
    EXPECT_EQ(report["foldersWithoutDocument"], json::array({"Nowy folder", "_production/ZP-2025-0003"}));
    // The link "skrot" leads to a folder with the number OF-2025-0001 but is not among the
    // folders, as it was not followed.
    EXPECT_EQ(report["duplicateNumbers"],
              json::parse(R"([{"number": "OF-2025-0001", "folders": ["OF-2025-0001", "OF-2025-0001 kopia"]},
                              {"number": "ZP-2025-0001",
                               "folders": ["_production/ZP-2025-0001", "_production/ZP-2025-0004"]}])"));
    EXPECT_EQ(snapshot(m_workspace), before);
    EXPECT_EQ(readFile(m_workspace / "OF-2025-0003/oferta.json"), kStrayComma);
}

TEST_F(CheckVerb, AWorkspaceThatCannotBeReadOrAWrongCallExitsTwo)
{
    put("plik.txt", "to nie folder");
    // A missing folder and a plain file in a folder's place are both refused with 2, so that a
    // script does not take them for findings, which give 1.
    for (const fs::path& workspace : {m_workspace / "brak", m_workspace / "plik.txt"}) {
        const auto checked = runCli({"check", workspace.string()});
        EXPECT_EQ(checked.exitCode, 2);
        EXPECT_TRUE(checked.out.empty()) << checked.out;
        EXPECT_TRUE(
            checked.err.starts_with("Nie można odczytać folderu roboczego " + workspace.string() + ": "))
            << checked.err;
    }
    // One argument too few, then one too many.
    EXPECT_EQ(runCli({"check"}).exitCode, 2);
    EXPECT_EQ(runCli({"check", m_workspace.string(), "nadmiar"}).exitCode, 2);

    const auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("wycenix-cli check <folder-roboczy>"), std::string::npos);
}
