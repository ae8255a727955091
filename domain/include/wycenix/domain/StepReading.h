#pragma once

#include "wycenix/domain/StepAnalysis.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// A face of revolution of a measured body: its axis (a point and a unit direction, millimetres)
// and the largest distance of its surface from that axis.
struct StepRevolutionFace {
    std::array<double, 3> origin{};
    std::array<double, 3> direction{};
    double radius = 0;
};

// What the STEP reader makes of a file: the meshes to show and the facts of the exact model
// (B-rep) that the meshes alone would get wrong.
struct StepReading {
    std::string name;             // the top product's name, its id when the name is blank
    std::vector<StepMesh> meshes; // every face the file holds, grouped by body and colour
    // Per mesh: whether it belongs to what is measured (the closed bodies, or every face when the
    // file has no closed body). Empty means every mesh is measured.
    std::vector<bool> measured;
    int solids = 0; // closed bodies measured, each instance counted
    int faces = 0;  // every face, each instance counted
    // Volume and area of the measured bodies from the exact model, mm³ and mm²; absent when the
    // reader knows only triangles, which are then summed instead.
    std::optional<double> exactVolumeMm3;
    std::optional<double> exactAreaMm2;
    // The measured bodies' faces of revolution; absent when the reader knows only triangles, and
    // the stock guess then judges the spread of the vertices about candidate axes.
    std::optional<std::vector<StepRevolutionFace>> revolutionFaces;
    std::vector<std::string> warnings; // Polish texts
};

// The measurement of a reading: extents, stock guess, volume and area of the measured meshes.
// Nothing when no measured mesh has a vertex.
std::optional<StepAnalysis> readStepAnalysis(const StepReading& reading);

} // namespace wycenix
