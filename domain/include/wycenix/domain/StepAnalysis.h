#pragma once

#include "wycenix/domain/OfferComponent.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// One body's triangles as the STEP reader meshes it; coordinates in millimetres.
struct StepMesh {
    std::string name;
    std::optional<std::array<float, 3>> color; // red, green, blue in 0..1
    std::vector<float> positions;              // x, y, z per vertex
    std::vector<float> normals;                // empty, or x, y, z per vertex
    std::vector<std::uint32_t> indices;        // three per triangle
};

// The raw stock a part is probably machined from; millimetres, one decimal.
struct StockGuess {
    std::string shape; // "round" (length, diameter) or "block" (length ≥ width ≥ height)
    double length = 0;
    double width = 0;
    double height = 0;
    double diameter = 0;
};

struct StepBounds {
    double x = 0;
    double y = 0;
    double z = 0;
};

// What a STEP model tells about the part: overall extents, stock guess, net volume and area.
struct StepAnalysis {
    StepBounds bounds;
    StockGuess guess;
    double volumeCm3 = 0;      // two decimals
    double surfaceAreaCm2 = 0; // two decimals
};

// The component with the guessed stock shape and dimensions and the net figures of the analysis;
// the material's name, price and density and the dimensions the guess does not name stay.
OfferComponent applyStepAnalysis(const OfferComponent& component, const StepAnalysis& analysis);

// The net mass of a model of `volumeCm3` in a material of `density` (g/cm³), to three decimals;
// 0 while no density is known.
double netMassKg(double volumeCm3, double density);

} // namespace wycenix
