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

} // namespace wycenix
