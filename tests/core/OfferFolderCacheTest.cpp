/*
 * Exercises OfferFolderCache through files on disk: records are put and saved, then loaded again
 * to see which ones come back. A cache is tied to a workspace and a version, and a loaded record
 * lasts through the next save only if it was accepted and then kept. The last test covers the
 * clean-up of old cache files that happens during a save.
 */
#include "wycenix/core/OfferFolderCache.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace wycenix;
using namespace wycenix::test;

namespace {

// The records `load` hands over, as "folder stamp record" texts.
std::vector<std::string> loaded(const std::filesystem::path& folder, const std::string& workspace,
                                const std::string& version, OfferFolderCache* kept = nullptr)
{
    std::vector<std::string> records;
    OfferFolderCache cache = OfferFolderCache::load(
        folder, workspace, version, [&](const auto& name, const auto& stamp, const Json& record) {
            // Recorded before the verdict, so refused records are listed too. Returning false
            // refuses a record, here the one whose whole value is the string "odrzucony".
            records.push_back(name + ' ' + stamp + ' ' + record.dump());
            return record != "odrzucony";
        });
    if (kept != nullptr)
        *kept = std::move(cache);
    return records;
}

} // namespace

TEST(OfferFolderCache, KeepsRecordsPerWorkspaceAndVersionAndWritesOnlyWhatChanged)
{
    const TemporaryFolder folder;
    OfferFolderCache cache = OfferFolderCache::load(folder.path(), "/dzial/oferty", "1", {});
    cache.put("OF-1", "s1", Json{{"title", "Wałek"}});
    cache.put("OF-2", "s2", "odrzucony");
    ASSERT_TRUE(cache.save());

    EXPECT_EQ(loaded(folder.path(), "/dzial/oferty", "1"),
              (std::vector<std::string>{"OF-1 s1 {\"title\":\"Wałek\"}", "OF-2 s2 \"odrzucony\""}));
    EXPECT_TRUE(loaded(folder.path(), "/dzial/inne", "1").empty()) << "another workspace";
    EXPECT_TRUE(loaded(folder.path(), "/dzial/oferty", "2").empty()) << "another maker";

    // Kept records are written back as they were; refused and forgotten ones go.
    OfferFolderCache again;
    loaded(folder.path(), "/dzial/oferty", "1", &again);
    // OF-2 was refused while loading and OF-1 is kept, so the save goes from two records to one.
    again.keep("OF-1");
    ASSERT_TRUE(again.save());
    EXPECT_EQ(loaded(folder.path(), "/dzial/oferty", "1").size(), 1u);
    OfferFolderCache unchanged;
    loaded(folder.path(), "/dzial/oferty", "1", &unchanged);
    // OF-1 is now the file's only record; keeping it leaves the content equal to what was loaded,
    // and save succeeds without touching the file.
    unchanged.keep("OF-1");
    const auto before = std::filesystem::last_write_time(unchanged.path());
    ASSERT_TRUE(unchanged.save());
    EXPECT_EQ(std::filesystem::last_write_time(unchanged.path()), before)
        << "nothing changed, nothing written";

    // A damaged line costs only its own record.
    std::string text = readFile(unchanged.path());
    // Adds an array that is never closed and a line that is not JSON; OF-1 before them must still
    // load.
    writeFile(unchanged.path(), text + "[\"OF-3\", \"s3\"\n" + "nie json\n");
    EXPECT_EQ(loaded(folder.path(), "/dzial/oferty", "1").size(), 1u);
}

TEST(OfferFolderCache, SavingRemovesTheCachesOfWorkspacesLongUnused)
{
    const TemporaryFolder folder;
    const std::filesystem::path offers = folder.path() / "offers";
    std::filesystem::create_directories(offers);
    writeFile(offers / "stary.jsonl", "x");
    writeFile(offers / "swiezy.jsonl", "x");
    writeFile(offers / "cudzy.txt", "x");
    const auto now = std::filesystem::file_time_type::clock::now();
    // Ages of 61 and 59 days lie on either side of the limit, so stary.jsonl goes and swiezy.jsonl
    // stays. cudzy.txt is just as old as the removed file but survives, because only .jsonl files
    // count as caches.
    std::filesystem::last_write_time(offers / "stary.jsonl", now - std::chrono::days(61));
    std::filesystem::last_write_time(offers / "cudzy.txt", now - std::chrono::days(61));
    std::filesystem::last_write_time(offers / "swiezy.jsonl", now - std::chrono::days(59));

    OfferFolderCache cache = OfferFolderCache::load(folder.path(), "/dzial/oferty", "1", {});
    // A new record gives the save something to write, so the cache's own file is expected in the
    // listing as well.
    cache.put("OF-1", "s1", Json::object());
    ASSERT_TRUE(cache.save());
    EXPECT_EQ(namesIn(offers),
              (std::vector<std::string>{"cudzy.txt", cache.path().filename().string(), "swiezy.jsonl"}));
}
