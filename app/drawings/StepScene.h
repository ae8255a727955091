#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/StepAnalysis.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QColor>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>
#include <QtQuick3D/QQuick3DGeometry>
#include <vector>

namespace wycenix {

// One reader mesh as the GPU takes it, made on a worker: interleaved positions and normals
// (normals worked out from the triangles when the reader gives none), the triangles' indices,
// and every triangle edge once for the wireframe, which Qt Quick 3D draws as lines.
struct SceneMesh {
    QByteArray vertices;  // x, y, z, nx, ny, nz as floats per vertex
    QByteArray triangles; // three 32-bit indices per triangle
    QByteArray edges;     // two 32-bit indices per edge
    QVector3D minimum, maximum;
    QColor color;
};

struct SceneModel {
    std::vector<SceneMesh> meshes;
    QVector3D minimum, maximum; // of every mesh drawn
    float diagonal() const { return (maximum - minimum).length(); }
    QVector3D centre() const { return (minimum + maximum) / 2; }
};

// The reader's meshes ready to draw. Triangles naming vertices that do not exist, and values
// that are not numbers, are left out; with no triangle left the file has no geometry to show.
Result<SceneModel> buildScene(const std::vector<StepMesh>& meshes);

// A mesh's vertices drawn as triangles or as the lines of their edges.
class StepMeshGeometry : public QQuick3DGeometry {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made from a STEP model's meshes")

public:
    StepMeshGeometry(const SceneMesh& mesh, bool edges);
};

// The shown model's meshes, one row each: `surface` and `edges` (StepMeshGeometry) and `tint`.
// The geometries belong to the list and go with the model they were made for.
class StepMeshListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Meshes belong to their StepModelViewer")

public:
    using QAbstractListModel::QAbstractListModel;
    ~StepMeshListModel() override;

    void show(const SceneModel& model);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        StepMeshGeometry* surface;
        StepMeshGeometry* edges;
        QColor tint;
    };
    void release(std::vector<Row>& rows);

    std::vector<Row> m_rows;
};

} // namespace wycenix
