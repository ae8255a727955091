/*
 * Runs the command line program's measure verb on STEP files and checks its exit code, its JSON on
 * standard output and its Polish messages on standard error. The fixture points the mesh cache at
 * a fresh temporary folder through the environment before a test and removes the variable
 * afterwards. A run ends with 0 for a measurement, 1 for a file that cannot be measured and 2 for
 * wrong arguments.
 */
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::readFile;
using wycenix::test::runCli;
using wycenix::test::writeFile;

namespace {

fs::path fixture(const std::string& name)
{
    return fs::path(WYCENIX_FIXTURES_DIR) / name;
}

// Every run measures with its own mesh cache in a temporary folder.
class MeasureVerb : public ::testing::Test {
protected:
    void SetUp() override { setenv("WYCENIX_CACHE_DIR", m_cache.string().c_str(), 1); }
    void TearDown() override { unsetenv("WYCENIX_CACHE_DIR"); }

    wycenix::test::TemporaryFolder m_folder;
    // Must stay below m_folder: members are initialised in the order declared, and this path is
    // built from that one.
    const fs::path m_cache = m_folder.path() / "cache";
};

} // namespace

// The cube of the AP203 file is measured without the open face and the wire beside it.
TEST_F(MeasureVerb, PrintsTheMeasurementOfTheClosedBodies)
{
    const auto measured = runCli({"measure", fixture("trj6_c1-ct-203.stp").string()});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_EQ(measured.err, "");
    // Comparing parsed JSON ignores key order and spacing. The figures agree with each other: 40 x
    // 40 x 40 mm is 64000 mm³ or 64 cm³, and six sides of 1600 mm² make 9600 mm² or 96 cm², so the
    // open face adds nothing to the area.
    EXPECT_EQ(json::parse(measured.out),
              (json{{"bounds", {{"x", 40}, {"y", 40}, {"z", 40}}},
                    {"guess", {{"shape", "block"}, {"length", 40}, {"width", 40}, {"height", 40}}},
                    {"volumeCm3", 64},
                    {"surfaceAreaCm2", 96},
                    {"name", "Part"},
                    {"solids", 1},
                    {"faces", 7},
                    {"warnings",
                     {"Pominięto w pomiarze powierzchnie, które nie tworzą zamkniętej bryły (1)",
                      "Pominięto krzywe i linie bez powierzchni (1)"}}}));
    // Proves that the run used the folder set in SetUp, not a cache shared with other runs.
    EXPECT_FALSE(wycenix::test::namesIn(m_cache / "step").empty());
}

// The cache knows content, not names: a file replaced under its old name is measured anew.
TEST_F(MeasureVerb, NewContentUnderAnOldNameIsMeasuredAnew)
{
    const fs::path model = m_folder.path() / "detal.step";
    writeFile(model, readFile(fixture("bug3883_xr2-ct-214_rod.stp")));
    const auto rod = runCli({"measure", model.string()});
    ASSERT_EQ(rod.exitCode, 0) << rod.err;
    EXPECT_EQ(json::parse(rod.out)["guess"], (json{{"shape", "round"}, {"length", 200}, {"diameter", 10}}));

    // Same path, other bytes: a cache keyed by path would answer with the rod again.
    writeFile(model, readFile(fixture("bug3883_xr2-ct-214_l-bracket.stp")));
    const auto bracket = runCli({"measure", model.string()});
    ASSERT_EQ(bracket.exitCode, 0) << bracket.err;
    EXPECT_EQ(json::parse(bracket.out)["guess"],
              (json{{"shape", "block"}, {"length", 100}, {"width", 60}, {"height", 50}}));
    // The path is detal.step in both runs, so this name can only come from the file's content.
    EXPECT_EQ(json::parse(bracket.out)["name"], "l-bracket");
}

TEST_F(MeasureVerb, FailuresAreToldOnStandardErrorWithExitCodeOne)
{
    const fs::path pointOnly = m_folder.path() / "punkt.step";
    // A complete STEP file whose only entity is a point: it can be read but has nothing to
    // measure, so its message differs from the one for the truncated file.
    writeFile(pointOnly, "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                         "FILE_NAME('a','2024-01-01T00:00:00',(''),(''),'','','');\n"
                         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
                         "#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
    const struct {
        fs::path file;
        std::string err;
    } cases[] = {
        {fixture("truncated-P0019_REV_B.step"),
         "Nie udało się odczytać gabarytu: plik STEP jest niekompletny lub nieczytelny\n"},
        {pointOnly, "Nie udało się obliczyć gabarytu z tego pliku STEP.\n"},
        {m_folder.path() / "brak.step",
         "Nie udało się odczytać gabarytu: No such file or directory (os error 2)\n"},
    };
    for (const auto& c : cases) {
        const auto measured = runCli({"measure", c.file.string()});
        // EXPECT rather than ASSERT, so one failing case does not hide the rest; the file name
        // tells which one it was.
        EXPECT_EQ(measured.exitCode, 1) << c.file;
        EXPECT_EQ(measured.out, "") << c.file;
        EXPECT_EQ(measured.err, c.err) << c.file;
    }
}

TEST_F(MeasureVerb, WrongArgumentsShowTheUsageWithExitCodeTwo)
{
    // One argument too few, then one too many. The element type is deduced from the first vector,
    // which is why only that one is spelled out.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"measure"}, {"measure", "a.step", "b.step"}}) {
        const auto measured = runCli(arguments);
        EXPECT_EQ(measured.exitCode, 2);
        EXPECT_NE(measured.err.find("wycenix-cli measure <plik.step>"), std::string::npos);
    }
}

// STEP files that once broke the reader (kept by `fuzz/run.sh step`) are measured or refused.
TEST_F(MeasureVerb, KeptFuzzFindingsAreMeasuredOrRefused)
{
    // A sibling of the fixtures folder. With a trailing slash in the macro, parent_path() would
    // only drop the slash and the path would be wrong.
    const fs::path kept = fs::path(WYCENIX_FIXTURES_DIR).parent_path() / "fuzz-regressions" / "step";
    if (!fs::is_directory(kept))
        GTEST_SKIP() << "No STEP file was kept by the fuzzing yet.";
    for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
        if (entry.path().extension() != ".step")
            continue;
        const auto measured = runCli({"measure", entry.path().string()});
        // The figures are not checked here, only that the run ends in one of the two orderly ways;
        // any other exit code, or a 1 without this message, fails.
        EXPECT_TRUE(measured.exitCode == 0 ||
                    (measured.exitCode == 1 && measured.err.starts_with("Nie udało się ")))
            << entry.path() << ": " << measured.exitCode << " " << measured.err;
    }
}
