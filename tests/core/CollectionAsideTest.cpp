/*
 * Exercises moving a collection's JSON document out of the way on a real folder: the new name it
 * gets, the counter used when that name is taken, and the failures. Each test works in its own
 * folder below the system's temporary directory, which is emptied before the test and removed
 * after it.
 */
#include "wycenix/core/CollectionAside.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace wycenix;
namespace fs = std::filesystem;

namespace {

class CollectionAside : public ::testing::Test {
protected:
    void SetUp() override
    {
        workspace = fs::temp_directory_path() /
                    ("wycenix-aside-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so leftovers of an interrupted run go first.
        fs::remove_all(workspace);
        fs::create_directories(workspace);
    }
    void TearDown() override { fs::remove_all(workspace); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call.
    void write(const std::string& name, const std::string& text) { std::ofstream(workspace / name) << text; }
    std::string read(const std::string& name)
    {
        std::ostringstream text;
        text << std::ifstream(workspace / name).rdbuf();
        return text.str();
    }

    fs::path workspace;
};

} // namespace

TEST_F(CollectionAside, MovesTheDocumentAsideUnderAStampedName)
{
    write("settings.json", "{ uszkodzony");
    const auto aside = setCollectionAside(workspace.string(), "settings", "20261215-031500");
    ASSERT_TRUE(aside) << aside.error();
    EXPECT_EQ(aside.value(), "settings.json.damaged-20261215-031500");
    EXPECT_FALSE(fs::exists(workspace / "settings.json"));
    EXPECT_EQ(read(aside.value()), "{ uszkodzony");
}

TEST_F(CollectionAside, NeverReplacesAnEarlierDamagedDocument)
{
    // The plain name and counter 2 are both taken, so the move must land on 3; the three different
    // texts show that no earlier document was overwritten.
    write("settings.json.damaged-x", "pierwszy");
    write("settings.json.damaged-x-2", "drugi");
    write("settings.json", "trzeci");
    const auto aside = setCollectionAside(workspace.string(), "settings", "x");
    ASSERT_TRUE(aside) << aside.error();
    EXPECT_EQ(aside.value(), "settings.json.damaged-x-3");
    EXPECT_EQ(read("settings.json.damaged-x"), "pierwszy");
    EXPECT_EQ(read("settings.json.damaged-x-2"), "drugi");
    EXPECT_EQ(read("settings.json.damaged-x-3"), "trzeci");
}

TEST_F(CollectionAside, MissingDocumentOrEscapingNameFails)
{
    // SetUp leaves the folder empty, so there is nothing to move; error 2 is ENOENT.
    const auto missing = setCollectionAside(workspace.string(), "settings", "x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("(os error 2)"), std::string::npos) << missing.error();
    // Both the collection name and the stamp become part of a file name, so a parent step is
    // refused in either.
    EXPECT_FALSE(setCollectionAside(workspace.string(), "../settings", "x"));
    EXPECT_FALSE(setCollectionAside(workspace.string(), "settings", "../x"));
}
