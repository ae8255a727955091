/*
 * Measures a STEP model and guesses the stock it could be cut from, a block or a round bar.
 * readStepAnalysis gathers the vertices of the measured meshes and takes their bounding box. If
 * faces of revolution are given, they decide the shape; otherwise the spread of the vertices about
 * a few candidate axes does, and the box is the fallback in both cases. Volume and area come from
 * the exact values when both are present, else from the triangles. Input lengths are in
 * millimetres, results in cm3 and cm2.
 */
#include "wycenix/domain/StepReading.h"

#include "wycenix/domain/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wycenix {
namespace {

using Vec3 = std::array<double, 3>;

Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 scaled(const Vec3& a, double factor)
{
    return {a[0] * factor, a[1] * factor, a[2] * factor};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double norm(const Vec3& a)
{
    return std::sqrt(dot(a, a));
}

// Positions lie flat as x, y, z, so vertex 2 starts at 6. The index is not checked here; callers
// must keep it below the vertex count.
Vec3 vertexOf(const StepMesh& mesh, std::size_t index)
{
    const std::size_t at = 3 * index;
    return {mesh.positions[at], mesh.positions[at + 1], mesh.positions[at + 2]};
}

// An empty mask selects every mesh. In a mask that is too short, the meshes past its end are left
// out.
bool isMeasured(const StepReading& reading, std::size_t meshIndex)
{
    return reading.measured.empty() || (meshIndex < reading.measured.size() && reading.measured[meshIndex]);
}

std::vector<Vec3> measuredVertices(const StepReading& reading)
{
    std::vector<Vec3> vertices;
    for (std::size_t m = 0; m < reading.meshes.size(); ++m) {
        if (!isMeasured(reading, m))
            continue;
        const StepMesh& mesh = reading.meshes[m];
        for (std::size_t i = 0; i < mesh.positions.size() / 3; ++i)
            vertices.push_back(vertexOf(mesh, i));
    }
    return vertices;
}

struct TriangleSums {
    double signedVolume = 0;
    double area = 0;
};

TriangleSums sumTriangles(const StepReading& reading)
{
    TriangleSums sums;
    for (std::size_t m = 0; m < reading.meshes.size(); ++m) {
        const StepMesh& mesh = reading.meshes[m];
        const std::size_t vertexCount = mesh.positions.size() / 3;
        if (!isMeasured(reading, m))
            continue;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            // A triangle pointing at a vertex that does not exist is skipped, as vertexOf would
            // read past the positions.
            if (mesh.indices[t] >= vertexCount || mesh.indices[t + 1] >= vertexCount ||
                mesh.indices[t + 2] >= vertexCount)
                continue;
            const Vec3 p0 = vertexOf(mesh, mesh.indices[t]);
            const Vec3 p1 = vertexOf(mesh, mesh.indices[t + 1]);
            const Vec3 p2 = vertexOf(mesh, mesh.indices[t + 2]);
            // The signed volume of the tetrahedron between the triangle and the coordinate origin.
            // In a closed mesh with consistent winding the parts outside the body cancel, so it
            // does not matter where the origin lies.
            sums.signedVolume += dot(p0, cross(p1, p2)) / 6;
            sums.area += norm(cross(p1 - p0, p2 - p0)) / 2;
        }
    }
    return sums;
}

// The vertices measured along an axis through `origin` with unit direction `unit`.
struct AxisExtent {
    // Infinite starting values let the first vertex set both ends; with no vertices the length
    // would be meaningless.
    double minT = std::numeric_limits<double>::infinity();
    double maxT = -std::numeric_limits<double>::infinity();
    double maxRadius = 0;
    double radiusSum = 0;
    double radiusSquareSum = 0;

    double length() const { return maxT - minT; }
};

// Splits each vertex offset into a part along the axis and a rest at right angles, whose length is
// the radius. From the origin along z, vertex (3, 4, 10) has t = 10 and radius 5. This holds only
// if `unit` has length 1.
AxisExtent extentAbout(const std::vector<Vec3>& vertices, const Vec3& origin, const Vec3& unit)
{
    AxisExtent extent;
    for (const Vec3& vertex : vertices) {
        const Vec3 d = vertex - origin;
        const double t = dot(d, unit);
        const double radius = norm(d - scaled(unit, t));
        extent.minT = std::min(extent.minT, t);
        extent.maxT = std::max(extent.maxT, t);
        extent.maxRadius = std::max(extent.maxRadius, radius);
        extent.radiusSum += radius;
        extent.radiusSquareSum += radius * radius;
    }
    return extent;
}

// Sorted so that length is the longest side and height the shortest: a box of 20 x 50 x 10 gives
// 50, 20, 10.
StockGuess blockGuess(const StepBounds& bounds)
{
    std::array<double, 3> sides{bounds.x, bounds.y, bounds.z};
    std::sort(sides.begin(), sides.end(), std::greater<>());
    return {"block", roundTo(sides[0], 1), roundTo(sides[1], 1), roundTo(sides[2], 1), 0};
}

StockGuess roundGuess(double length, double diameter)
{
    return {"round", roundTo(length, 1), 0, 0, roundTo(diameter, 1)};
}

// Starting at -1 lets even a distance of 0 win, and ties go to the earlier vertex. Callers use the
// result as an index, so the list must not be empty.
std::size_t farthestFrom(const std::vector<Vec3>& vertices, const Vec3& point)
{
    std::size_t farthest = 0;
    double farthestDistance = -1;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const double distance = norm(vertices[i] - point);
        if (distance > farthestDistance) {
            farthestDistance = distance;
            farthest = i;
        }
    }
    return farthest;
}

// Triangles alone: the axis about which the vertices spread least, when they spread little.
StockGuess spreadGuess(const std::vector<Vec3>& vertices, const StepBounds& bounds)
{
    const double count = static_cast<double>(vertices.size());
    Vec3 centroid{};
    for (const Vec3& vertex : vertices)
        for (int axis = 0; axis < 3; ++axis)
            centroid[axis] += vertex[axis] / count;

    // Going to the farthest vertex twice yields a long diagonal of the part. It gives a slim part
    // lying askew to the coordinate axes a candidate near its own axis.
    const Vec3& a = vertices[farthestFrom(vertices, centroid)];
    const Vec3& b = vertices[farthestFrom(vertices, a)];
    const std::array<Vec3, 4> candidates{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, b - a};

    std::optional<AxisExtent> best;
    double bestSpread = 0;
    for (const Vec3& candidate : candidates) {
        const double length = norm(candidate);
        // When all vertices coincide, b - a is zero and cannot be scaled to length 1.
        if (length < 1e-6)
            continue;
        const AxisExtent extent = extentAbout(vertices, centroid, scaled(candidate, 1 / length));
        const double mean = extent.radiusSum / count;
        // Rounding can push the difference slightly below 0, and the square root would then be
        // NaN.
        const double variance = std::max(0.0, extent.radiusSquareSum / count - mean * mean);
        // Spread relative to the mean radius, so part size does not matter: radii 9, 10 and 11
        // give about 0.82 / 10 = 0.08, under the 0.15 limit below. Vertices all on the axis count
        // as 1, not round.
        const double spread = mean > 1e-6 ? std::sqrt(variance) / mean : 1;
        if (!best || spread < bestSpread) {
            best = extent;
            bestSpread = spread;
        }
    }
    if (best && bestSpread < 0.15 && best->maxRadius > 0)
        return roundGuess(best->length(), 2 * best->maxRadius);
    return blockGuess(bounds);
}

// Axes closer than this are one axis: STEP writers round coordinates far finer.
constexpr double kAxisDistanceMm = 0.01;
constexpr double kAxisAngle = 1e-4;
// A turned part's largest face of revolution reaches its full radial extent.
constexpr double kRadialTolerance = 0.01;

// Compares directions first, then the distance of the face's origin from the axis line. Opposite
// directions pass, since their cross product is zero too, and origins may lie anywhere along the
// axis.
bool sameAxis(const StepRevolutionFace& face, const Vec3& origin, const Vec3& unit)
{
    if (norm(cross(face.direction, unit)) > kAxisAngle)
        return false;
    const Vec3 d = face.origin - origin;
    return norm(d - scaled(unit, dot(d, unit))) <= kAxisDistanceMm;
}

// The exact model: round exactly when the faces of revolution share one axis and the largest of
// them reaches as far from it as the whole part does.
StockGuess revolutionGuess(const std::vector<StepRevolutionFace>& faces, const std::vector<Vec3>& vertices,
                           const StepBounds& bounds)
{
    if (faces.empty())
        return blockGuess(bounds);
    const Vec3& origin = faces.front().origin;
    const double directionLength = norm(faces.front().direction);
    if (directionLength < 1e-9)
        return blockGuess(bounds);
    const Vec3 unit = scaled(faces.front().direction, 1 / directionLength);
    double largestRadius = 0;
    for (const StepRevolutionFace& face : faces) {
        if (!sameAxis(face, origin, unit))
            return blockGuess(bounds);
        largestRadius = std::max(largestRadius, face.radius);
    }
    const AxisExtent extent = extentAbout(vertices, origin, unit);
    // With an extent of 50 the largest face must have a radius from 49.5 to 50.5. A square block
    // with a bored hole fails: its corners lie much farther out than the hole's radius.
    if (largestRadius <= 0 ||
        std::abs(largestRadius - extent.maxRadius) > kRadialTolerance * extent.maxRadius)
        return blockGuess(bounds);
    return roundGuess(extent.length(), 2 * largestRadius);
}

} // namespace

std::optional<StepAnalysis> readStepAnalysis(const StepReading& reading)
{
    const std::vector<Vec3> vertices = measuredVertices(reading);
    // The steps below take the first vertex and divide by the count, so they need at least one.
    if (vertices.empty())
        return std::nullopt;

    Vec3 low = vertices.front();
    Vec3 high = vertices.front();
    for (const Vec3& vertex : vertices)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], vertex[axis]);
            high[axis] = std::max(high[axis], vertex[axis]);
        }

    StepAnalysis analysis;
    analysis.bounds = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    // An empty face list still counts as exact knowledge and gives a block; only an absent list
    // leads to the spread test.
    analysis.guess = reading.revolutionFaces
                         ? revolutionGuess(*reading.revolutionFaces, vertices, analysis.bounds)
                         : spreadGuess(vertices, analysis.bounds);
    // One exact value alone is not used, so volume and area always share a source.
    const bool exact = reading.exactVolumeMm3 && reading.exactAreaMm2;
    const TriangleSums sums = exact ? TriangleSums{} : sumTriangles(reading);
    const double volume = exact ? *reading.exactVolumeMm3 : sums.signedVolume;
    const double area = exact ? *reading.exactAreaMm2 : sums.area;
    // A mesh wound inwards sums to a negative volume, hence the abs. A 10 x 20 x 30 mm block has
    // 6000 mm3 and 2200 mm2, giving 6 cm3 and 22 cm2.
    analysis.volumeCm3 = roundTo(std::abs(volume) / 1000, 2);
    analysis.surfaceAreaCm2 = roundTo(area / 100, 2);
    return analysis;
}

} // namespace wycenix
