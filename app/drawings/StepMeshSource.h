#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/StepAnalysis.h"

#include <QByteArray>
#include <functional>
#include <stop_token>
#include <vector>

namespace wycenix {

// Where the 3D viewers get a STEP file's meshes from. It runs on a worker thread; `cancel` is
// requested when the viewer no longer wants the answer (a newer file, the view closed), and a
// source should then stop as soon as it can. A failure's text is a Polish reason.
using StepMeshSource =
    std::function<Result<std::vector<StepMesh>>(const QByteArray& bytes, std::stop_token cancel)>;

// The meshes of the program's one STEP reader (its helper process and mesh cache).
StepMeshSource sharedStepMeshes();

} // namespace wycenix
