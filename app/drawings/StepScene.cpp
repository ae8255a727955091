/*
 * Turns the STEP reader's triangle meshes into vertex and index buffers for Qt Quick 3D and offers
 * them to QML as rows of a list model. buildScene filters and packs each mesh through sceneMeshOf
 * and joins the bounds; StepMeshListModel::show then makes two geometries per packed mesh, one for
 * faces and one for edges, over the same vertex bytes. The packing half creates no QObject, so it
 * can run on a worker, while the geometries and the list follow QObject's thread rules. The float
 * layout written in sceneMeshOf and the stride and offsets in StepMeshGeometry must change
 * together.
 */
#include "StepScene.h"

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

namespace wycenix {

namespace {

// Light steel blue, for meshes the file gives no colour.
const QColor kDefaultTint(0x8F, 0xA8, 0xD6);

// Does no range check: the caller must know that index is below positions.size() / 3. Widening
// before the multiplication keeps index * 3 from wrapping at 32 bits; index 2 reads floats 6, 7
// and 8.
QVector3D vertexAt(const std::vector<float>& positions, std::uint32_t index)
{
    const std::size_t at = std::size_t{index} * 3;
    return {positions[at], positions[at + 1], positions[at + 2]};
}

QVector3D lower(const QVector3D& a, const QVector3D& b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())};
}

QVector3D upper(const QVector3D& a, const QVector3D& b)
{
    return {std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())};
}

bool finite(const QVector3D& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Sums the cross products of the triangles around each vertex and scales the sum to length 1. The
// indices must already be range-checked. A vertex no triangle uses keeps a zero normal, which
// normalize() leaves as it is.
std::vector<QVector3D> normalsFromTriangles(const std::vector<float>& positions,
                                            const std::vector<std::uint32_t>& triangles)
{
    std::vector<QVector3D> normals(positions.size() / 3);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const QVector3D a = vertexAt(positions, triangles[t]);
        // Unnormalised: larger triangles weigh more at a shared vertex.
        const QVector3D face = QVector3D::crossProduct(vertexAt(positions, triangles[t + 1]) - a,
                                                       vertexAt(positions, triangles[t + 2]) - a);
        for (std::size_t k = 0; k < 3; ++k)
            normals[triangles[t + k]] += face;
    }
    for (QVector3D& normal : normals)
        normal.normalize();
    return normals;
}

// Copies the values' raw memory, in the machine's byte order, so the result outlives the vector.
// Only for plain types such as float and uint32_t.
template <typename T> QByteArray bytesOf(const std::vector<T>& values)
{
    return QByteArray(reinterpret_cast<const char*>(values.data()),
                      static_cast<qsizetype>(values.size() * sizeof(T)));
}

std::optional<SceneMesh> sceneMeshOf(const StepMesh& mesh)
{
    const std::size_t vertexCount = mesh.positions.size() / 3;
    std::vector<std::uint32_t> triangles;
    triangles.reserve(mesh.indices.size());
    // Testing t + 2 drops an incomplete last triangle, and does not underflow on an empty list as
    // size() - 2 would.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // The range test has to come first, since the finite test below reads the positions at
        // these indices.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        if (!finite(vertexAt(mesh.positions, i0)) || !finite(vertexAt(mesh.positions, i1)) ||
            !finite(vertexAt(mesh.positions, i2)))
            continue;
        triangles.insert(triangles.end(), {i0, i1, i2});
    }
    if (triangles.empty())
        return std::nullopt;

    // The reader's normals are taken whole or not at all: there must be one for each complete
    // vertex. With 10 position floats there are 3 vertices, so exactly 9 normal floats are
    // expected.
    const bool readerNormals = mesh.normals.size() == mesh.positions.size() - mesh.positions.size() % 3;
    const std::vector<QVector3D> computed =
        readerNormals ? std::vector<QVector3D>{} : normalsFromTriangles(mesh.positions, triangles);
    std::vector<float> vertices;
    vertices.reserve(vertexCount * 6);
    // Vertices left without a triangle are written too, so the kept indices need no renumbering.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const QVector3D normal =
            readerNormals ? vertexAt(mesh.normals, static_cast<std::uint32_t>(v)) : computed[v];
        const QVector3D position = vertexAt(mesh.positions, static_cast<std::uint32_t>(v));
        vertices.insert(vertices.end(),
                        {position.x(), position.y(), position.z(), normal.x(), normal.y(), normal.z()});
    }

    SceneMesh scene;
    // Starting from inverted infinities lets the first corner replace both bounds. Only corners of
    // kept triangles count, and at least one triangle exists here.
    const float inf = std::numeric_limits<float>::infinity();
    scene.minimum = {inf, inf, inf};
    scene.maximum = {-inf, -inf, -inf};
    std::vector<std::uint32_t> edges;
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t from = triangles[t + k], to = triangles[t + (k + 1) % 3];
            const QVector3D p = vertexAt(mesh.positions, from);
            scene.minimum = lower(scene.minimum, p);
            scene.maximum = upper(scene.maximum, p);
            // Puts the smaller index in the high half, so both directions of an edge share a key:
            // 2 to 5 and 5 to 2 give (2 << 32) | 5. Two triangles sharing an edge thus add it
            // once.
            const auto key = (std::uint64_t{std::min(from, to)} << 32) | std::max(from, to);
            if (seen.insert(key).second)
                edges.insert(edges.end(), {from, to});
        }
    }
    scene.vertices = bytesOf(vertices);
    scene.triangles = bytesOf(triangles);
    scene.edges = bytesOf(edges);
    scene.color =
        mesh.color ? QColor::fromRgbF((*mesh.color)[0], (*mesh.color)[1], (*mesh.color)[2]) : kDefaultTint;
    return scene;
}

} // namespace

Result<SceneModel> buildScene(const std::vector<StepMesh>& meshes)
{
    SceneModel model;
    for (const StepMesh& mesh : meshes) {
        std::optional<SceneMesh> scene = sceneMeshOf(mesh);
        if (!scene)
            continue;
        // The first drawable mesh sets the bounds outright. Joining it to the default zero vectors
        // would pull the box to the origin: a mesh from 100 to 120 would report 0 to 120.
        const bool first = model.meshes.empty();
        model.minimum = first ? scene->minimum : lower(model.minimum, scene->minimum);
        model.maximum = first ? scene->maximum : upper(model.maximum, scene->maximum);
        model.meshes.push_back(std::move(*scene));
    }
    if (model.meshes.empty())
        return Error{"plik nie zawiera poprawnej geometrii"};
    return model;
}

StepMeshGeometry::StepMeshGeometry(const SceneMesh& mesh, bool edges)
{
    setVertexData(mesh.vertices);
    setIndexData(edges ? mesh.edges : mesh.triangles);
    // Six floats make 24 bytes per vertex, with the normal starting at byte 12.
    setStride(6 * sizeof(float));
    addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, 3 * sizeof(float), Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    setPrimitiveType(edges ? PrimitiveType::Lines : PrimitiveType::Triangles);
    setBounds(mesh.minimum, mesh.maximum);
}

StepMeshListModel::~StepMeshListModel()
{
    release(m_rows);
}

// The new geometries are built before the reset begins, and the old ones, in `rows` after the
// swap, are released only once views have been told to drop them.
void StepMeshListModel::show(const SceneModel& model)
{
    std::vector<Row> rows;
    rows.reserve(model.meshes.size());
    for (const SceneMesh& mesh : model.meshes)
        rows.push_back({new StepMeshGeometry(mesh, false), new StepMeshGeometry(mesh, true), mesh.color});
    beginResetModel();
    std::swap(rows, m_rows);
    endResetModel();
    release(rows);
}

void StepMeshListModel::clear()
{
    std::vector<Row> rows;
    beginResetModel();
    std::swap(rows, m_rows);
    endResetModel();
    release(rows);
}

void StepMeshListModel::release(std::vector<Row>& rows)
{
    // The scene lets go of them on its next frame; their data goes now.
    for (const Row& row : rows) {
        row.surface->deleteLater();
        row.edges->deleteLater();
    }
    rows.clear();
}

// A flat list: a valid parent is one of its rows, and rows have no children.
int StepMeshListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant StepMeshListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    // These role numbers must match the ones roleNames gives names to.
    switch (role) {
    case Qt::UserRole:
        return QVariant::fromValue<QObject*>(row.surface);
    case Qt::UserRole + 1:
        return QVariant::fromValue<QObject*>(row.edges);
    case Qt::UserRole + 2:
        return row.tint;
    default:
        return {};
    }
}

QHash<int, QByteArray> StepMeshListModel::roleNames() const
{
    return {{Qt::UserRole, "surface"}, {Qt::UserRole + 1, "edges"}, {Qt::UserRole + 2, "tint"}};
}

} // namespace wycenix
