/*
 * Checks the encoding of a STEP reading and the folder of cached readings that lets a StepReader
 * answer without its helper. A read looks up the content's key in the cache, asks the helper when
 * no usable entry is found, and stores the outcome for the next read. The tests count helper
 * requests to tell a cached answer from a fresh one, and change the entry files directly to bring
 * about damage and age. Each test has its own temporary folder, so no entry passes from one to
 * another.
 */
#include "wycenix/step/MeshCache.h"

#include "../core/TemporaryFolder.h"
#include "StepFixtures.h"
#include "wycenix/step/StepReader.h"
#include "wycenix/step/StepReadingCodec.h"

#include <gtest/gtest.h>

using namespace wycenix;
using namespace wycenix::step;
using wycenix::test::fixtureBytes;
using wycenix::test::helperOptions;

namespace fs = std::filesystem;

namespace {

// Fills optional fields in one place and leaves them empty in another: the first mesh has a colour
// and a triangle, the second neither, and the exact volume is set while the exact area is not. The
// codec therefore has to keep both states apart.
StepReading smallReading(const std::string& name)
{
    StepReading reading;
    reading.name = name;
    reading.meshes.push_back({"ściana",
                              std::array<float, 3>{0.5f, 0.25f, 1},
                              {0, 0, 0, 1, 0, 0, 0, 1, 0},
                              {0, 0, 1, 0, 0, 1, 0, 0, 1},
                              {0, 1, 2}});
    reading.meshes.push_back({"drut", std::nullopt, {5, 5, 5}, {}, {}});
    reading.measured = {true, false};
    reading.solids = 1;
    reading.faces = 2;
    reading.exactVolumeMm3 = 12.5;
    reading.revolutionFaces = std::vector<StepRevolutionFace>{{{1, 2, 3}, {0, 0, 1}, 4}};
    reading.warnings = {"Pominięto krzywe i linie bez powierzchni (1)"};
    return reading;
}

// Equal encodings alone would miss a field that the encoder leaves out, so the main fields are
// compared as well. It expects the shape of smallReading, with two meshes and a face of radius 4.
void expectSame(const StepReading& a, const StepReading& b)
{
    EXPECT_EQ(encodeStepReading(a), encodeStepReading(b));
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    EXPECT_EQ(a.meshes[0].color, b.meshes[0].color);
    EXPECT_EQ(a.meshes[1].color, b.meshes[1].color);
    EXPECT_EQ(a.meshes[0].indices, b.meshes[0].indices);
    EXPECT_EQ(a.measured, b.measured);
    EXPECT_EQ(a.exactVolumeMm3, b.exactVolumeMm3);
    EXPECT_EQ(a.exactAreaMm2, b.exactAreaMm2);
    ASSERT_TRUE(b.revolutionFaces);
    EXPECT_EQ(b.revolutionFaces->at(0).radius, 4);
    EXPECT_EQ(a.warnings, b.warnings);
}

// Counts the files a reader hands to its helper.
struct CountingOptions {
    int requests = 0;

    StepReaderOptions options(const fs::path& cache)
    {
        StepReaderOptions options = helperOptions(cache);
        // The callback holds a pointer to this object, which must therefore stay in place and
        // outlive the reader that uses the options.
        options.onRequestSent = [this](int) { ++requests; };
        return options;
    }
};

} // namespace

TEST(StepReadingCodec, RoundTripsAndRefusesAnythingButOneWholeReading)
{
    const StepReading reading = smallReading("płyta");
    const std::string encoded = encodeStepReading(reading);
    const auto decoded = decodeStepReading(encoded);
    ASSERT_TRUE(decoded);
    expectSame(reading, *decoded);

    // Every proper prefix is tried, from the empty one to the one lacking only its last byte.
    for (std::size_t length = 0; length < encoded.size(); ++length)
        EXPECT_FALSE(decodeStepReading(std::string_view(encoded).substr(0, length))) << length;
    // One extra byte after a complete reading must be refused as well.
    EXPECT_FALSE(decodeStepReading(encoded + '\0'));

    StepReading outOfRange = reading;
    // The mesh has three vertices, so 2 is the last valid index. The encoder writes the 3
    // regardless; it is the decoder that refuses it.
    outOfRange.meshes[0].indices = {0, 1, 3};
    EXPECT_FALSE(decodeStepReading(encodeStepReading(outOfRange)));
}

TEST(MeshCache, ASecondReadOfTheSameContentNeedsNoHelper)
{
    test::TemporaryFolder folder;
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    CountingOptions counted;
    StepReader reader(counted.options(folder.path() / "cache"));
    const auto first = reader.read(rod);
    ASSERT_TRUE(first) << first.error();

    StepReaderOptions withoutHelper = helperOptions(folder.path() / "cache");
    // No helper exists at this path, so a successful read can only come from the folder. The new
    // reader also shows that the entry does not depend on the first reader's memory.
    withoutHelper.helperPath = folder.path() / "no-helper";
    const auto cached = StepReader(withoutHelper).read(rod);
    ASSERT_TRUE(cached) << cached.error();
    EXPECT_EQ(encodeStepReading(cached.value()), encodeStepReading(first.value()));

    // Other content is read, not served from the entry of the first.
    const auto bracket = reader.read(fixtureBytes("bug3883_xr2-ct-214_l-bracket.stp"));
    ASSERT_TRUE(bracket);
    EXPECT_EQ(bracket.value().name, "l-bracket");
    EXPECT_EQ(counted.requests, 2);
}

// The view's reading lacks the exact figures: it serves the view again but never a measurement,
// whose reading replaces it and serves both.
TEST(MeshCache, AReadingForTheViewNeverAnswersAMeasurement)
{
    test::TemporaryFolder folder;
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    // A view reading has a key of its own, derived from the content's key, so the two kinds of
    // entry cannot be mistaken for each other.
    const fs::path viewEntry =
        MeshCache(folder.path()).entryPath(MeshCache::meshesOnlyKeyOf(MeshCache::keyOf(rod)));
    CountingOptions counted;
    StepReader reader(counted.options(folder.path()));
    ASSERT_TRUE(reader.read(rod, {}, StepDetail::MeshesOnly));
    EXPECT_TRUE(fs::exists(viewEntry));
    const auto viewedAgain = reader.read(rod, {}, StepDetail::MeshesOnly);
    ASSERT_TRUE(viewedAgain) << viewedAgain.error();
    EXPECT_FALSE(viewedAgain.value().exactVolumeMm3);
    EXPECT_EQ(counted.requests, 1);

    const auto measured = reader.read(rod);
    ASSERT_TRUE(measured) << measured.error();
    EXPECT_TRUE(measured.value().exactVolumeMm3);
    EXPECT_EQ(counted.requests, 2);
    // Once the full reading is stored, the smaller view entry has no further use and is gone.
    EXPECT_FALSE(fs::exists(viewEntry));
    const auto viewedLast = reader.read(rod, {}, StepDetail::MeshesOnly);
    ASSERT_TRUE(viewedLast) << viewedLast.error();
    // The view now receives the complete reading, exact figures included, without another request.
    EXPECT_EQ(encodeStepReading(viewedLast.value()), encodeStepReading(measured.value()));
    EXPECT_EQ(counted.requests, 2);
}

TEST(MeshCache, ADamagedEntryIsReadAgainAndWrittenWhole)
{
    test::TemporaryFolder folder;
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    const fs::path entry = MeshCache(folder.path()).entryPath(MeshCache::keyOf(rod));
    CountingOptions counted;
    StepReader reader(counted.options(folder.path()));
    ASSERT_TRUE(reader.read(rod));
    const std::string whole = test::readFile(entry);

    // An entry cut in half, one of only four bytes and an empty one must each lead to a fresh
    // read, not to an error.
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), std::string("WXMC"), std::string()}) {
        test::writeFile(entry, damaged);
        const auto again = reader.read(rod);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again.value().name, "rod");
        // The rewritten file matches the first byte for byte, so the same reading must always be
        // stored in the same way.
        EXPECT_EQ(test::readFile(entry), whole);
    }
    std::string flipped = whole;
    // One changed bit leaves the length as it was, so a check of the size alone would not notice
    // it.
    flipped[flipped.size() / 2] ^= 0x01;
    test::writeFile(entry, flipped);
    ASSERT_TRUE(reader.read(rod));
    EXPECT_EQ(test::readFile(entry), whole);
    // One first read, three for the shortened entries and one for the flipped bit.
    EXPECT_EQ(counted.requests, 5);
}

TEST(MeshCache, BeyondItsLimitTheLeastRecentlyUsedEntriesGo)
{
    test::TemporaryFolder folder;
    // An entry file is 36 bytes longer than its encoding. The names "a", "b" and "c" are equally
    // long, so all entries have one size and the limit holds exactly two.
    const std::uint64_t entrySize = encodeStepReading(smallReading("a")).size() + 4 + 32;
    const MeshCache cache(folder.path(), 2 * entrySize);
    const auto now = fs::file_time_type::clock::now();
    // Temporary files of writes that never finished: an old one goes, a recent one may be in use.
    test::writeFile(folder.path() / "x.mesh.1-1-abc.tmp", "abandoned");
    fs::last_write_time(folder.path() / "x.mesh.1-1-abc.tmp", now - std::chrono::hours(2));
    test::writeFile(folder.path() / "y.mesh.1-2-abc.tmp", "being written");
    cache.store("a", smallReading("a"));
    cache.store("b", smallReading("b"));
    // Times set by hand make the order of age certain; two stores in quick succession could carry
    // almost the same time.
    fs::last_write_time(cache.entryPath("a"), now - std::chrono::hours(2));
    fs::last_write_time(cache.entryPath("b"), now - std::chrono::hours(1));
    ASSERT_TRUE(cache.find("a")); // used now: "b" is the oldest
    // The third entry exceeds the limit, and storing it is what triggers the removal.
    cache.store("c", smallReading("c"));
    EXPECT_TRUE(cache.find("a"));
    EXPECT_FALSE(cache.find("b"));
    EXPECT_TRUE(cache.find("c"));
    // The recent temporary file stays beside two entries that already fill the limit, so its size
    // does not push out either of them.
    EXPECT_EQ(test::namesIn(folder.path()),
              (std::vector<std::string>{cache.entryPath("a").filename().string(),
                                        cache.entryPath("c").filename().string(), "y.mesh.1-2-abc.tmp"}));
}
