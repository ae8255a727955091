#pragma once

#include "wycenix/domain/StepAnalysis.h"

namespace wycenix {

// A cube of edge `size` with one corner at the origin, as the STEP reader gives it: shared
// corners, no normals, twelve triangles wound outwards.
inline StepMesh cubeMesh(float size)
{
    StepMesh mesh;
    for (int corner = 0; corner < 8; ++corner)
        mesh.positions.insert(mesh.positions.end(), {(corner & 1) ? size : 0.f, (corner & 2) ? size : 0.f,
                                                     (corner & 4) ? size : 0.f});
    mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// The same cube with every triangle on corners of its own, so that each face is shaded flat.
inline StepMesh flatCubeMesh(float size)
{
    const StepMesh shared = cubeMesh(size);
    StepMesh flat;
    for (const std::uint32_t corner : shared.indices) {
        flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size() / 3));
        flat.positions.insert(flat.positions.end(), shared.positions.begin() + corner * 3,
                              shared.positions.begin() + corner * 3 + 3);
    }
    return flat;
}

} // namespace wycenix
