#include "wycenix/step/StepReader.h"

#include "../core/TemporaryFolder.h"
#include "StepFixtures.h"
#include "wycenix/step/StepFailures.h"
#include "wycenix/step/StepReadingCodec.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

using namespace wycenix;
using namespace wycenix::step;
using wycenix::test::fixtureBytes;
using wycenix::test::helperOptions;

namespace {

struct Expected {
    const char* file;
    const char* name;
    int solids;
    int faces;
    StepBounds bounds;
    StockGuess guess;
    double volumeCm3;
    double surfaceAreaCm2;
    std::size_t warnings;
};

// The figures of tests/fixtures/README.md (exact B-rep volume and area, closed bodies only).
const Expected kFixtures[] = {
    {"trj6_c1-ct-203.stp", "Part", 1, 7, {40, 40, 40}, {"block", 40, 40, 40, 0}, 64, 96, 2},
    {"bug3883_xr2-ct-214_rod.stp", "rod", 1, 4, {10, 10, 200}, {"round", 200, 0, 0, 10}, 15.71, 64.4, 0},
    {"bug3883_xr2-ct-214_l-bracket.stp",
     "l-bracket",
     1,
     16,
     {50, 60, 100},
     {"block", 100, 60, 50, 0},
     96.86,
     246.28,
     0},
    {"screw.step",
     "the product name",
     1,
     10,
     {19.843, 20, 42.295},
     {"round", 42.3, 0, 0, 20},
     3.79,
     19.29,
     0},
    {"bug32745_pmi1.stp", "Block", 1, 30, {20, 10, 6}, {"block", 20, 10, 6, 0}, 0.9, 8.7, 0},
    {"as1-oc-214-mat.stp", "as1", 18, 160, {200, 150, 84}, {"block", 200, 150, 84, 0}, 764.52, 1410.79, 0},
    {"P0011_REV_E.step",
     "P0011_REV_E_BASE_PLATE VITALLLI STYLE",
     1,
     353,
     {41.44, 47.1, 6},
     {"block", 47.1, 41.4, 6, 0},
     2.6,
     35.31,
     0},
};

// Helper process ids seen by a reader, one per request sent.
struct SeenHelpers {
    std::vector<int> processIds;

    StepReaderOptions options(StepReaderOptions options)
    {
        options.onRequestSent = [this](int processId) { processIds.push_back(processId); };
        return options;
    }
};

} // namespace

TEST(StepReader, MeasuresTheFixturesWithOneHelper)
{
    SeenHelpers seen;
    StepReader reader(seen.options(helperOptions()));
    for (const Expected& expected : kFixtures) {
        SCOPED_TRACE(expected.file);
        const auto reading = reader.read(fixtureBytes(expected.file));
        ASSERT_TRUE(reading) << reading.error();
        EXPECT_EQ(reading.value().name, expected.name);
        EXPECT_EQ(reading.value().solids, expected.solids);
        EXPECT_EQ(reading.value().faces, expected.faces);
        EXPECT_EQ(reading.value().warnings.size(), expected.warnings);
        const auto analysis = readStepAnalysis(reading.value());
        ASSERT_TRUE(analysis);
        // The extents are the mesh's, which may stop short of a curved face's farthest point.
        EXPECT_NEAR(analysis->bounds.x, expected.bounds.x, 0.05);
        EXPECT_NEAR(analysis->bounds.y, expected.bounds.y, 0.05);
        EXPECT_NEAR(analysis->bounds.z, expected.bounds.z, 0.05);
        EXPECT_EQ(analysis->guess.shape, expected.guess.shape);
        EXPECT_EQ(analysis->guess.length, expected.guess.length);
        EXPECT_EQ(analysis->guess.width, expected.guess.width);
        EXPECT_EQ(analysis->guess.height, expected.guess.height);
        EXPECT_EQ(analysis->guess.diameter, expected.guess.diameter);
        EXPECT_EQ(analysis->volumeCm3, expected.volumeCm3);
        EXPECT_EQ(analysis->surfaceAreaCm2, expected.surfaceAreaCm2);
        for (const StepMesh& mesh : reading.value().meshes)
            EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    }
    EXPECT_EQ(std::set(seen.processIds.begin(), seen.processIds.end()).size(), 1u);
}

// The view asks for the meshes only and gets them without the exact figures; the measurement asked
// next is served from the model the helper keeps, and equals a fresh helper's.
TEST(StepReader, AReadForTheViewLeavesOutTheExactFiguresTheMeasurementAfterItAdds)
{
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    for (const char* file : {"as1-oc-214-mat.stp", "screw.step", "trj6_c1-ct-203.stp", "P0011_REV_E.step"}) {
        SCOPED_TRACE(file);
        const std::string bytes = fixtureBytes(file);
        const auto fresh = StepReader(helperOptions()).read(bytes);
        ASSERT_TRUE(fresh) << fresh.error();
        SeenHelpers seen;
        StepReader reader(seen.options(helperOptions()));
        const auto viewed = reader.read(bytes, {}, StepDetail::MeshesOnly);
        ASSERT_TRUE(viewed) << viewed.error();
        EXPECT_FALSE(viewed.value().exactVolumeMm3);
        EXPECT_FALSE(viewed.value().exactAreaMm2);
        EXPECT_FALSE(viewed.value().revolutionFaces);
        StepReading withoutFigures = fresh.value();
        withoutFigures.exactVolumeMm3.reset();
        withoutFigures.exactAreaMm2.reset();
        withoutFigures.revolutionFaces.reset();
        EXPECT_EQ(encodeStepReading(viewed.value()), encodeStepReading(withoutFigures));

        const auto measured = reader.read(bytes);
        ASSERT_TRUE(measured) << measured.error();
        EXPECT_EQ(encodeStepReading(measured.value()), encodeStepReading(fresh.value()));
        // A model on view is never measured in place of another file.
        ASSERT_TRUE(reader.read(bytes, {}, StepDetail::MeshesOnly));
        const auto other = reader.read(rod);
        ASSERT_TRUE(other) << other.error();
        EXPECT_EQ(other.value().name, "rod");
        EXPECT_EQ(other.value().solids, 1);
        EXPECT_NEAR(*other.value().exactVolumeMm3, 15708, 1);
        EXPECT_EQ(std::set(seen.processIds.begin(), seen.processIds.end()).size(), 1u);
    }
}

// The AP203 cube without the link to its solid: the open face beside it is measured, no volume.
TEST(StepReader, WithoutAClosedBodyTheFacesAreMeasured)
{
    std::string cube = fixtureBytes("trj6_c1-ct-203.stp");
    const std::string solidLink = "#211=SHAPE_REPRESENTATION_RELATIONSHIP(' ',' ',#50,#210) ;\n";
    cube.erase(cube.find(solidLink), solidLink.size());
    StepReader reader(helperOptions());
    const auto reading = reader.read(cube);
    ASSERT_TRUE(reading) << reading.error();
    EXPECT_EQ(reading.value().solids, 0);
    EXPECT_EQ(reading.value().faces, 1);
    EXPECT_EQ(
        reading.value().warnings,
        (std::vector<std::string>{"Model nie ma zamkniętej bryły: zmierzono same powierzchnie, bez objętości",
                                  "Pominięto krzywe i linie bez powierzchni (1)"}));
    const auto analysis = readStepAnalysis(reading.value());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->volumeCm3, 0);
    EXPECT_EQ(analysis->surfaceAreaCm2, 16);
    EXPECT_EQ(analysis->bounds.x, 0);
    EXPECT_EQ(analysis->bounds.y, 40);
}

// OpenCASCADE 7.6 leaves the conical faces of this plate without triangles; meshed again, the
// triangles enclose the exact volume and area (a missing face shows as +3.2 % and −2.2 %).
TEST(StepReader, EveryFaceIsMeshed)
{
    StepReader reader(helperOptions());
    auto reading = reader.read(fixtureBytes("P0011_REV_E.step"));
    ASSERT_TRUE(reading) << reading.error();
    StepReading trianglesOnly = reading.value();
    trianglesOnly.exactVolumeMm3.reset();
    trianglesOnly.exactAreaMm2.reset();
    const auto meshed = readStepAnalysis(trianglesOnly);
    ASSERT_TRUE(meshed);
    EXPECT_NEAR(meshed->volumeCm3, 2.600328, 2.600328 * 0.005);
    EXPECT_NEAR(meshed->surfaceAreaCm2, 35.31491, 35.31491 * 0.005);
    EXPECT_TRUE(reading.value().warnings.empty());
}

// Names of files that are not UTF-8 are read in the Central European code page; the next file,
// in UTF-8, is read as UTF-8 again by the same helper.
TEST(StepReader, ReadsNamesInUtf8OrTheCentralEuropeanCodePage)
{
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    auto named = [&rod](const std::string& name) {
        std::string renamed = rod;
        const std::string product = "PRODUCT('rod',' '";
        return renamed.replace(renamed.find(product), product.size(), "PRODUCT('rod','" + name + "'");
    };
    StepReader reader(helperOptions());
    for (const auto& [bytes, expected] : {std::pair{named("wa\xb3\x65k \xbf\xf3\xb3ty"), "wałek żółty"},
                                          std::pair{named("wałek żółty"), "wałek żółty"}}) {
        const auto reading = reader.read(bytes);
        ASSERT_TRUE(reading) << reading.error();
        EXPECT_EQ(reading.value().name, expected);
    }
}

// The app reads from worker threads: reads of one reader wait their turn and each gets its own.
TEST(StepReader, ReadsFromSeveralThreadsAtOnce)
{
    StepReader reader(helperOptions());
    auto bracket = std::async(std::launch::async, [&reader] {
        return reader.read(fixtureBytes("bug3883_xr2-ct-214_l-bracket.stp"));
    });
    auto rod = std::async(std::launch::async,
                          [&reader] { return reader.read(fixtureBytes("bug3883_xr2-ct-214_rod.stp")); });
    const auto rodReading = rod.get();
    const auto bracketReading = bracket.get();
    ASSERT_TRUE(rodReading && bracketReading);
    EXPECT_EQ(rodReading.value().name, "rod");
    EXPECT_EQ(bracketReading.value().name, "l-bracket");
}

TEST(StepReader, OptionsFromTheEnvironment)
{
    setenv("WYCENIX_STEP_HELPER", "/opt/wycenix/wycenix-step", 1);
    setenv("WYCENIX_STEP_TIMEOUT_S", "7", 1);
    setenv("WYCENIX_CACHE_DIR", "/tmp/pamięć podręczna", 1);
    const StepReaderOptions options = defaultStepReaderOptions();
    EXPECT_EQ(options.helperPath, "/opt/wycenix/wycenix-step");
    EXPECT_EQ(options.timeLimit, std::chrono::seconds(7));
    EXPECT_EQ(options.cacheFolder, std::filesystem::path("/tmp/pamięć podręczna/step"));
    EXPECT_GE(options.memoryLimitMegabytes, 2048u);

    setenv("WYCENIX_STEP_TIMEOUT_S", "siedem", 1);
    unsetenv("WYCENIX_STEP_HELPER");
    const StepReaderOptions fallback = defaultStepReaderOptions();
    EXPECT_EQ(fallback.timeLimit, std::chrono::seconds(120));
    EXPECT_EQ(fallback.helperPath.filename(), "wycenix-step");
    // The build puts the helper beside the test programs, as beside the program and the CLI.
    EXPECT_EQ(fallback.helperPath,
              std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wycenix-step");
    StepReaderOptions beside = fallback;
    beside.cacheFolder.reset();
    EXPECT_TRUE(StepReader(beside).read(fixtureBytes("bug3883_xr2-ct-214_rod.stp")));
    unsetenv("WYCENIX_STEP_TIMEOUT_S");
    unsetenv("WYCENIX_CACHE_DIR");
}

TEST(StepReader, FilesThatCannotBeReadFailWithTheirReasonAndTheHelperServesOn)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"truncated", fixtureBytes("truncated-P0019_REV_B.step"), kUnreadableText},
        {"a PDF", fixtureBytes("P0011_REV_E.pdf"), kUnreadableText},
        {"empty", "", kUnreadableText},
        {"an unresolved reference", test::rodWithUnresolvedReference(), damagedFileText(1)},
        {"triangles only", test::kTessellatedOnlyModel, kTessellatedOnlyText},
    };
    SeenHelpers seen;
    StepReader reader(seen.options(helperOptions()));
    for (const auto& c : cases) {
        const auto reading = reader.read(c.bytes);
        ASSERT_FALSE(reading) << c.what;
        EXPECT_EQ(reading.error(), c.reason) << c.what;
    }
    EXPECT_TRUE(reader.read(fixtureBytes("bug3883_xr2-ct-214_rod.stp")));
    EXPECT_EQ(std::set(seen.processIds.begin(), seen.processIds.end()).size(), 1u);
}

TEST(StepReader, DamagedFileTextAgreesWithTheCount)
{
    EXPECT_EQ(damagedFileText(1), "plik STEP jest uszkodzony (1 błąd)");
    EXPECT_EQ(damagedFileText(3), "plik STEP jest uszkodzony (3 błędy)");
    EXPECT_EQ(damagedFileText(12), "plik STEP jest uszkodzony (12 błędów)");
    EXPECT_EQ(damagedFileText(22), "plik STEP jest uszkodzony (22 błędy)");
    EXPECT_EQ(damagedFileText(25), "plik STEP jest uszkodzony (25 błędów)");
}

// A helper that is ended mid-read (time limit, crash, the caller's cancel) or answers garbage
// fails that read with its reason; the next read gets a fresh helper.
TEST(StepReader, AReadThatEndsTheHelperFailsAndTheNextStartsAFreshOne)
{
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");

    SeenHelpers seen;
    StepReaderOptions limited = seen.options(helperOptions());
    limited.timeLimit = std::chrono::seconds(1);
    StepReader timed(limited);
    const auto tooLong = timed.read(fixtureBytes("trj4_pm2-ec-214.stp")); // about 6 s
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error(), "odczyt pliku trwał dłużej niż 1 s");
    ASSERT_EQ(seen.processIds.size(), 1u);
    EXPECT_EQ(kill(seen.processIds[0], 0), -1); // ended and reaped at once, not at the reader's end
    EXPECT_EQ(errno, ESRCH);

    bool killNext = true;
    StepReaderOptions crashing = helperOptions();
    std::vector<int> crashedHelpers;
    crashing.onRequestSent = [&killNext, &crashedHelpers](int processId) {
        crashedHelpers.push_back(processId);
        if (std::exchange(killNext, false))
            kill(processId, SIGKILL);
    };
    StepReader crashed(crashing);
    const auto killed = crashed.read(fixtureBytes("P0011_REV_E.step"));
    ASSERT_FALSE(killed);
    EXPECT_EQ(killed.error(), kInterruptedText);
    EXPECT_TRUE(crashed.read(rod));
    // A helper killed between reads is replaced before the next read, which succeeds.
    kill(crashedHelpers.back(), SIGKILL);
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(crashedHelpers.back()), &ended,
           WEXITED | WNOWAIT); // left for the reader to reap
    EXPECT_TRUE(crashed.read(fixtureBytes("bug3883_xr2-ct-214_l-bracket.stp")));
    ASSERT_EQ(crashedHelpers.size(), 3u);
    EXPECT_NE(crashedHelpers[1], crashedHelpers[2]);

    std::stop_source stop;
    StepReaderOptions cancelling = helperOptions();
    cancelling.onRequestSent = [&stop](int) { stop.request_stop(); };
    StepReader cancelled(cancelling);
    const auto abandoned = cancelled.read(fixtureBytes("P0011_REV_E.step"), stop.get_token());
    ASSERT_FALSE(abandoned);
    EXPECT_EQ(abandoned.error(), kCancelledText);
    EXPECT_TRUE(cancelled.read(rod));

    // cat answers the request itself: a kind of answer the reader does not know.
    StepReaderOptions echoing = helperOptions();
    echoing.helperPath = "/bin/cat";
    const auto garbled = StepReader(echoing).read(rod);
    ASSERT_FALSE(garbled);
    EXPECT_EQ(garbled.error(), kInterruptedText);
}

TEST(StepReader, AMissingHelperIsNamed)
{
    test::TemporaryFolder folder;
    StepReaderOptions options = helperOptions();
    options.helperPath = folder.path() / "wycenix-step";
    const auto reading = StepReader(options).read(fixtureBytes("bug3883_xr2-ct-214_rod.stp"));
    ASSERT_FALSE(reading);
    EXPECT_EQ(reading.error(), "nie można uruchomić programu " + options.helperPath.string() +
                                   ": No such file or directory (os error 2)");
}
