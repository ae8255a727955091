#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/StepAnalysis.h"

#include <QByteArray>
#include <atomic>
#include <functional>
#include <vector>

namespace wycenix {

// Where the 3D viewers get a STEP file's meshes from. It runs on a worker thread; `cancelled`
// turns true when the viewer no longer wants the answer (a newer file, the view closed), and a
// source should then stop as soon as it can. A failure's text is a Polish reason.
using StepMeshSource =
    std::function<Result<std::vector<StepMesh>>(const QByteArray& bytes, const std::atomic_bool& cancelled)>;

// The source of a program without a STEP reader: every read fails saying so.
StepMeshSource missingStepReader();

} // namespace wycenix
