/*
 * Runs the program's stats verb on a small workspace written to disk and compares its JSON answer,
 * or its exit code and error text, with fixed expectations. The fixture writes the settings and
 * three offers through put(), and stats() runs the program and parses what it printed. The TZ
 * variable decides which year and month an offer falls in, so tests that depend on it set it
 * before the run. The last test also plants temporary files and looks at which ones remain after a
 * run.
 */
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::runCli;
using wycenix::test::snapshot;
using wycenix::test::writeFile;

namespace {

// A workspace in euro with three offers: one won on New Year's Eve late in the evening UTC
// (already January in Warsaw), one won in 2024 of a deleted client, one rejected.
class StatsVerb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user data folder lies inside the temporary folder, so the developer's own settings
        // play no part. The variable has to be set before the first run.
        fs::create_directories(m_root / "user");
        setenv("WYCENIX_USER_DATA_DIR", (m_root / "user").c_str(), 1);
        writeFile(m_workspace / "settings.json", R"({"onboardingDone": true, "defaultCurrency": "EUR",
            "clients": [{"id": "k1", "company": "Hydro-Tech"}]})");
        // 23:30 UTC on 31 December is 00:30 on 1 January 2026 in Warsaw, so this offer changes
        // year with TZ. The spaces around the name check that the ranking shows it trimmed, as
        // "Ola".
        put("OF-2025-0001", "k1", "accepted", "2025-12-31T23:30:00.000Z", 1000.25, " Ola ");
        // No client in the settings has the id "gone", and the empty preparer belongs to nobody;
        // the rankings must still show both under a substitute label.
        put("OF-2024-0001", "gone", "accepted", "2024-05-05T10:00:00.000Z", 500, "");
        // A rejected offer counts as a decision but adds nothing to the won sum.
        put("OF-2024-0002", "k1", "rejected", "2024-05-06T10:00:00.000Z", 300, "Ola");
    }
    void TearDown() override
    {
        unsetenv("WYCENIX_USER_DATA_DIR");
        // TZ is process-wide, so a zone left set would carry over into the next test run by the
        // same process.
        unsetenv("TZ");
    }

    // Writes one offer whose number also serves as its id and folder name. The flat cost is the
    // only price in it, so worth is the value the tests expect back.
    void put(const std::string& number, const std::string& client, const std::string& status,
             const std::string& createdAt, double worth, const std::string& preparedBy)
    {
        // The triple braces matter: a list of name and value pairs becomes a JSON object, and one
        // more pair of braces wraps it into an array of one element.
        const json component{{"id", "C" + number},
                             {"pdf", "a.pdf"},
                             {"material", {{"name", "S235"}}},
                             {"machining", {{{"id", "m1"}, {"name", "Toczenie CNC"}}}},
                             {"otherCosts", {{{"costFlat", worth}}}}};
        // The 50 percent discount is there to be ignored: if it were applied, the won sum of
        // 1500.25 would come out halved.
        const json offer{{"id", number},       {"number", number},         {"folder", number},
                         {"clientId", client}, {"status", status},         {"createdAt", createdAt},
                         {"discountPct", 50},  {"preparedBy", preparedBy}, {"components", {component}}};
        writeFile(m_workspace / number / "oferta.json", offer.dump(2));
        writeFile(m_workspace / number / "a.pdf", "%PDF-1.4");
    }

    // Gives null when the run fails, because parsing the output of a failed run could throw and
    // hide the error text reported by the expectation above it.
    json stats(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments{"stats", m_workspace.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0 ? json::parse(run.out) : json();
    }

    // Members are initialised in the order they are declared, so the folder must come before the
    // root path taken from it, and the root before the workspace.
    wycenix::test::TemporaryFolder m_folder;
    const fs::path& m_root = m_folder.path();
    const fs::path m_workspace = m_root / "workspace";
};

} // namespace

TEST_F(StatsVerb, EveryYearWithoutOptionsAsTheScreenShowsIt)
{
    setenv("TZ", "Europe/Warsaw", 1);
    // The snapshots around the run show that computing statistics leaves the workspace files as
    // they were.
    const auto before = snapshot(m_workspace);
    const json all = stats({});
    EXPECT_EQ(snapshot(m_workspace), before);

    EXPECT_EQ(all["period"], (json{{"year", "all"}, {"month", nullptr}}));
    EXPECT_EQ(all["months"], json::array());
    EXPECT_EQ(all["emptyText"], nullptr);
    const json& years = all["yearChips"];
    // Guards the index below: with fewer than two chips, size() - 2 would wrap around to a huge
    // unsigned number.
    ASSERT_GE(years.size(), 2u);
    // Checked from the end, newest year first. 2026 stands directly before 2024 because the New
    // Year's Eve offer counts as January in Warsaw, which leaves 2025 without a chip.
    EXPECT_EQ(years[years.size() - 2], 2026);
    EXPECT_EQ(years.back(), 2024);

    // No discount: 1000.25 + 500 won, shown in the base currency.
    EXPECT_EQ(
        all["tiles"][0],
        (json{
            {"label", "Wygrane"}, {"value", 1500.25}, {"text", "1\u00a0500,25\u00a0€"}, {"sub", "2 ofert"}}));
    EXPECT_EQ(all["tiles"][1]["text"], "67%");
    // Two won out of three decided gives 66.67; the value stays unrounded while the text shows
    // 67%.
    EXPECT_DOUBLE_EQ(all["tiles"][1]["value"].get<double>(), 200.0 / 3);
    EXPECT_EQ(all["tiles"][1]["sub"], "3 decyzji");
    EXPECT_EQ(all["trend"]["title"], "Trend przychodu wg roku (wygrane)");
    // The bars run from the oldest year, the opposite of the chips.
    EXPECT_EQ(all["trend"]["bars"][0], (json{{"label", "2024"}, {"value", 500}, {"text", "500,00\u00a0€"}}));
    EXPECT_EQ(all["statuses"]["total"], 3);
    EXPECT_EQ(all["statuses"]["items"][2],
              (json{{"status", "accepted"}, {"label", "Zaakceptowane"}, {"color", "#19d3a2"}, {"count", 2}}));
    ASSERT_EQ(all["rankings"].size(), 4u);
    EXPECT_EQ(all["rankings"][0]["title"], "Najlepsi klienci (wygrane)");
    EXPECT_EQ(all["rankings"][0]["rows"][1],
              (json{{"label", "Bez klienta"}, {"value", 500}, {"text", "500,00\u00a0€"}}));
    EXPECT_EQ(all["rankings"][1]["rows"][0]["label"], "Ola");
    EXPECT_EQ(all["rankings"][1]["rows"][1]["label"], "Nieprzypisany");
    // put() gives both won offers the same material and machining, so their values add up in one
    // row: 1000.25 + 500.
    EXPECT_EQ(all["rankings"][2]["rows"][0]["value"], 1500.25);
}

TEST_F(StatsVerb, AYearAndAMonthFollowTheTimeZone)
{
    setenv("TZ", "Europe/Warsaw", 1);
    const json january = stats({"--year", "2026", "--month", "1"});
    EXPECT_EQ(january["period"], (json{{"year", 2026}, {"month", 1}}));
    EXPECT_EQ(january["emptyText"], nullptr);
    EXPECT_EQ(january["trend"]["title"], "Trend przychodu wg dni (wygrane)");
    // One bar for each day of January; the first holds the offer created at 00:30 local time on
    // the 1st.
    EXPECT_EQ(january["trend"]["bars"].size(), 31u);
    EXPECT_EQ(january["trend"]["bars"][0]["value"], 1000.25);
    EXPECT_EQ(january["months"][0], (json{{"label", "Sty"}, {"hasOffers", true}}));
    // December has no offers here, since the only one from that evening has moved to January.
    EXPECT_EQ(january["months"][11], (json{{"label", "Gru"}, {"hasOffers", false}}));

    // The same files read in UTC: the offer goes back to December 2025, so January 2026 is empty
    // and its text is filled in.
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(stats({"--year", "2026", "--month", "1"})["emptyText"], "Brak ofert w wybranym okresie.");
    // The month is given before the year on purpose: the order of the options must not matter.
    const json december = stats({"--month", "12", "--year", "2025"});
    EXPECT_EQ(december["tiles"][0]["value"], 1000.25);
    EXPECT_EQ(stats({"--year", "all"})["period"]["year"], "all");
}

TEST_F(StatsVerb, BadArgumentsAndAMissingWorkspaceFailInPolish)
{
    // The message is a fragment looked for in the error output, so a case may give just the
    // telling part.
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::string workspace = m_workspace.string();
    for (const Case& c : {
             Case{{"stats", workspace, "--month", "3"},
                  "Miesiąc (--month) wymaga wybranego roku (--year RRRR)"},
             Case{{"stats", workspace, "--year", "all", "--month", "3"}, "wymaga wybranego roku"},
             Case{{"stats", workspace, "--year", "25"}, "Niepoprawny rok: 25"},
             Case{{"stats", workspace, "--year", "2025x"}, "Niepoprawny rok: 2025x"},
             Case{{"stats", workspace, "--year", "2025", "--month", "13"}, "Niepoprawny miesiąc: 13"},
             Case{{"stats", workspace, "--year"}, "Brak wartości opcji --year"},
             Case{{"stats", workspace, "--rok", "2025"}, "Nieznana opcja: --rok"},
             Case{{"stats", (m_root / "nowhere").string()}, "Folder roboczy nie istnieje"},
         }) {
        const auto run = runCli(c.arguments);
        SCOPED_TRACE(c.message);
        EXPECT_NE(run.exitCode, 0);
        // A failed run prints nothing on standard output, so a caller cannot take part of an
        // answer for a result.
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The run on a missing workspace must not create the folder.
    EXPECT_FALSE(fs::exists(m_root / "nowhere"));
}

// Every load of the workspace clears what writers that died left behind an hour ago or earlier;
// a younger temporary file may be a write still running elsewhere, and other files are not ours.
TEST_F(StatsVerb, LoadingTheWorkspaceRemovesAbandonedTemporariesOnly)
{
    using std::chrono::hours;
    using std::chrono::minutes;
    struct Placed {
        const char* name;
        fs::file_time_type::duration age;
        bool kept;
    };
    // Two files must stay: one matches a writer's naming but is a minute old, the other is two
    // hours old but is named after a drawing. Neither age nor the .tmp ending is enough alone.
    const Placed placed[] = {
        {"settings.json.tmp", hours(2), false},
        {"OF-2025-0001/oferta.json.1234-7-0123456789abcdef.tmp", hours(2), false},
        {"OF-2025-0001/Oferta-OF-2025-0001.pdf.99-1-00000000000000ff.tmp", hours(2), false},
        {"_production/ZP-2025-0001/zlecenie.json.5-2-abcdefabcdefabcd.tmp", hours(2), false},
        {"OF-2025-0001/oferta.json.1234-8-0123456789abcdef.tmp", minutes(1), true},
        {"OF-2025-0001/rysunek.pdf.tmp", hours(2), true},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Placed& file : placed) {
        writeFile(m_workspace / file.name, "{");
        // Writing sets the modification time to the present, so the file is aged after it is
        // written.
        fs::last_write_time(m_workspace / file.name, now - file.age);
    }
    (void)stats({});
    for (const Placed& file : placed)
        EXPECT_EQ(fs::exists(m_workspace / file.name), file.kept) << file.name;
}
