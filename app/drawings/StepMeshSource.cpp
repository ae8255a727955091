/*
 * Adapts the shared STEP reader to the StepMeshSource signature: it asks for meshes without
 * further detail, passes the cancel token on and returns either the reader's error or its meshes.
 */
#include "StepMeshSource.h"

#include "wycenix/step/StepReader.h"

namespace wycenix {

StepMeshSource sharedStepMeshes()
{
    return [](const QByteArray& bytes, std::stop_token cancel) -> Result<std::vector<StepMesh>> {
        auto reading = step::sharedStepReader().read(std::string_view(bytes.constData(), bytes.size()),
                                                     std::move(cancel), step::StepDetail::MeshesOnly);
        if (!reading)
            return Error{reading.error()};
        return std::move(reading.value().meshes);
    };
}

} // namespace wycenix
