/*
 * Checks how readStepAnalysis turns the meshes of a STEP reading into extents, volume, surface
 * area and a guess at the stock. Small helpers build meshes in millimetres whose figures can be
 * worked out by hand, and each test wraps them in a StepReading. Exact figures and faces of
 * revolution are set only where a test is about them; without them the result has to come from the
 * vertices and triangles.
 */
#include "wycenix/domain/StepReading.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace wycenix;

namespace {

// Flattens the points into one run of x, y, z values and leaves the indices empty, so the mesh has
// vertices but no triangles.
StepMesh pointsMesh(const std::vector<std::array<float, 3>>& points)
{
    StepMesh mesh;
    for (const auto& point : points)
        mesh.positions.insert(mesh.positions.end(), point.begin(), point.end());
    return mesh;
}

// A closed box from the origin to (x, y, z), its twelve triangles wound outwards.
StepMesh boxMesh(float x, float y, float z)
{
    StepMesh mesh =
        pointsMesh({{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}});
    // Two triangles each for the bottom, the top and the four sides. The order 0, 2, 1 makes the
    // first normal point down along −Z, away from the box.
    mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                    1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    return mesh;
}

// Points on circles of `radius` about the Z axis at each height.
StepMesh circlesMesh(float radius, const std::vector<float>& heights)
{
    std::vector<std::array<float, 3>> points;
    for (const float z : heights)
        for (int step = 0; step < 36; ++step) {
            // Steps of π / 18 are 10 degrees, so 36 of them close the circle and also hit both
            // axes: a radius of 20 gives extents of 40.
            const double angle = step * std::numbers::pi / 18;
            points.push_back({static_cast<float>(radius * std::cos(angle)),
                              static_cast<float>(radius * std::sin(angle)), z});
        }
    return pointsMesh(points);
}

StepReading readingOf(std::vector<StepMesh> meshes)
{
    // The other fields keep their defaults. With no measured flags every mesh counts, and without
    // revolutionFaces the guess falls back to the vertices.
    StepReading reading;
    reading.meshes = std::move(meshes);
    return reading;
}

StepRevolutionFace zAxisFace(double z, double radius)
{
    return {{0, 0, z}, {0, 0, 1}, radius};
}

} // namespace

TEST(ReadStepAnalysis, NothingWithoutMeasuredVertices)
{
    EXPECT_FALSE(readStepAnalysis(readingOf({})));
    EXPECT_FALSE(readStepAnalysis(readingOf({StepMesh{}})));
    // The box has vertices, but its only mesh is flagged as not measured, which must count the
    // same as having none.
    StepReading onlyLooseFaces = readingOf({boxMesh(10, 10, 10)});
    onlyLooseFaces.measured = {false};
    EXPECT_FALSE(readStepAnalysis(onlyLooseFaces));
}

TEST(ReadStepAnalysis, TrianglesGiveVolumeAndAreaAndPointsAloneGiveNeither)
{
    const auto box = readStepAnalysis(readingOf({boxMesh(10, 20, 30)}));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->volumeCm3, 6);       // 6000 mm³
    EXPECT_EQ(box->surfaceAreaCm2, 22); // 2 × (200 + 600 + 300) mm²
    EXPECT_EQ(box->bounds.x, 10);
    EXPECT_EQ(box->bounds.z, 30);

    StepMesh points = boxMesh(20, 100, 50);
    // Without indices the vertices still give the extents, so there is a result, with volume and
    // area 0.
    points.indices.clear();
    const auto unindexed = readStepAnalysis(readingOf({points}));
    ASSERT_TRUE(unindexed);
    EXPECT_EQ(unindexed->volumeCm3, 0);
    EXPECT_EQ(unindexed->surfaceAreaCm2, 0);
    EXPECT_EQ(unindexed->bounds.y, 100);
}

TEST(ReadStepAnalysis, ExactFiguresWinOverTrianglesAndRoundHalvesUp)
{
    StepReading reading = readingOf({boxMesh(10, 10, 10)});
    // The triangles alone would give 1 cm³ and 6 cm². The exact figures become 12.345678 and
    // 12.3456, both rounded to 12.35.
    reading.exactVolumeMm3 = 12345.678;
    reading.exactAreaMm2 = 1234.56;
    const auto analysis = readStepAnalysis(reading);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->volumeCm3, 12.35);
    EXPECT_EQ(analysis->surfaceAreaCm2, 12.35);
}

TEST(ReadStepAnalysis, OnlyMeasuredMeshesMakeTheExtents)
{
    StepMesh farAwayFace = pointsMesh({{500, 500, 500}, {510, 500, 500}, {500, 510, 500}});
    farAwayFace.indices = {0, 1, 2};
    StepReading reading = readingOf({boxMesh(40, 40, 40), farAwayFace});
    // If the loose face counted, the extent in x would reach 510 and its 50 mm² would raise the
    // area from 96 to 96.5 cm².
    reading.measured = {true, false};
    reading.revolutionFaces.emplace();
    const auto analysis = readStepAnalysis(reading);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->bounds.x, 40);
    EXPECT_EQ(analysis->volumeCm3, 64);
    EXPECT_EQ(analysis->surfaceAreaCm2, 96);
}

// The exact model's faces of revolution decide: a box has none and is a block (its corners lie
// at one distance from each axis, which the spread of the vertices alone calls round).
TEST(ReadStepAnalysis, StockGuessFromFacesOfRevolution)
{
    struct Case {
        const char* what;
        std::vector<StepMesh> meshes;
        std::vector<StepRevolutionFace> faces;
        StockGuess expected;
    };
    // Block sides are expected from longest to shortest, so 20 × 100 × 50 becomes 100, 50, 20. The
    // pin's second face points along −Z but lies on the same axis, so the pin stays round, with
    // length 120 + 30 and the larger diameter. In the last case the axes are parallel but 5 mm
    // apart, which makes it a block.
    const std::vector<Case> cases{
        {"box", {boxMesh(20, 100, 50)}, {}, {"block", 100, 50, 20, 0}},
        {"coaxial turned pin",
         {circlesMesh(20, {0, 120}), circlesMesh(10, {120, 150})},
         {zAxisFace(0, 20), {{0, 0, 130}, {0, 0, -1}, 10}},
         {"round", 150, 0, 0, 40}},
        {"the largest face of revolution is a hole",
         {boxMesh(100, 100, 10)},
         {{{50, 50, 0}, {0, 0, 1}, 5}},
         {"block", 100, 100, 10, 0}},
        {"two axes",
         {circlesMesh(20, {0, 120})},
         {zAxisFace(0, 20), {{5, 0, 0}, {0, 0, 1}, 20}},
         {"block", 120, 40, 40, 0}},
    };
    for (const Case& c : cases) {
        StepReading reading = readingOf(c.meshes);
        // Assigning even an empty list sets the optional: it says that there are no faces of
        // revolution, not that they are unknown.
        reading.revolutionFaces = c.faces;
        const auto analysis = readStepAnalysis(reading);
        ASSERT_TRUE(analysis) << c.what;
        const StockGuess& guess = analysis->guess;
        EXPECT_EQ(guess.shape, c.expected.shape) << c.what;
        // The tolerance leaves room for vertices stored as float.
        EXPECT_NEAR(guess.length, c.expected.length, 0.05) << c.what;
        EXPECT_NEAR(guess.width, c.expected.width, 0.05) << c.what;
        EXPECT_NEAR(guess.height, c.expected.height, 0.05) << c.what;
        EXPECT_NEAR(guess.diameter, c.expected.diameter, 0.05) << c.what;
    }
}

// Triangles alone: the axis about which the vertices spread least, round when below 0.15.
TEST(ReadStepAnalysis, StockGuessFromTheSpreadWithoutTheExactModel)
{
    const auto circles = readStepAnalysis(readingOf({circlesMesh(20, {0, 120})}));
    ASSERT_TRUE(circles);
    EXPECT_EQ(circles->guess.shape, "round");
    EXPECT_EQ(circles->guess.length, 120);
    EXPECT_EQ(circles->guess.diameter, 40);

    // Radii 17 and 23 about Z: mean 20, deviation 3, spread exactly 3 / 20; 22.9 spreads less.
    for (const auto& [outer, shape] : {std::pair{23.0f, "block"}, std::pair{22.9f, "round"}}) {
        // With 22.9 the mean is 19.95 and the deviation 2.95, a spread of about 0.148. The limit
        // itself, 0.15, already gives a block.
        const auto analysis = readStepAnalysis(readingOf({pointsMesh({{17, 0, 0},
                                                                      {-17, 0, 0},
                                                                      {0, outer, 0},
                                                                      {0, -outer, 0},
                                                                      {17, 0, 10},
                                                                      {-17, 0, 10},
                                                                      {0, outer, 10},
                                                                      {0, -outer, 10}})}));
        ASSERT_TRUE(analysis);
        EXPECT_EQ(analysis->guess.shape, shape) << outer;
    }
}
