#include "StepMeshSource.h"

namespace wycenix {

StepMeshSource missingStepReader()
{
    return [](const QByteArray&, const std::atomic_bool&) -> Result<std::vector<StepMesh>> {
        return Error{"czytnik STEP nie jest dostępny"};
    };
}

} // namespace wycenix
