#include "StepFileReader.h"

#include "wycenix/core/Utf8.h"
#include "wycenix/step/StepFailures.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <NCollection_DataMap.hxx>
#include <OSD_Parallel.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <map>
#include <mutex>
#include <streambuf>

namespace wycenix::step {
namespace {

// The file's bytes as a stream, without a copy.
class BytesStreamBuffer : public std::streambuf {
public:
    explicit BytesStreamBuffer(const std::string& bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override
    {
        char* target = direction == std::ios_base::beg   ? eback() + offset
                       : direction == std::ios_base::cur ? gptr() + offset
                                                         : egptr() + offset;
        if (target < eback() || target > egptr())
            return pos_type(off_type(-1));
        setg(eback(), target, egptr());
        return pos_type(target - eback());
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekoff(off_type(position), std::ios_base::beg, mode);
    }
};

std::string utf8Of(const TCollection_ExtendedString& text)
{
    return toValidUtf8(TCollection_AsciiString(text).ToCString());
}

std::string labelName(const TDF_Label& label)
{
    Handle(TDataStd_Name) name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name))
        return {};
    return utf8Of(name->Get());
}

using Color = std::array<float, 3>;

std::optional<Color> labelColor(const Handle(XCAFDoc_ColorTool) & colors, const TDF_Label& label)
{
    Quantity_Color color;
    if (!colors->GetColor(label, XCAFDoc_ColorSurf, color) &&
        !colors->GetColor(label, XCAFDoc_ColorGen, color))
        return std::nullopt;
    double red = 0;
    double green = 0;
    double blue = 0;
    color.Values(red, green, blue, Quantity_TOC_sRGB);
    return Color{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
}

using FaceColors = NCollection_DataMap<TopoDS_Shape, Color, TopTools_ShapeMapHasher>;

// One placed part (a leaf of the assembly tree): its shape as placed, and its colours.
struct PlacedPart {
    TopoDS_Shape shape;
    std::string name;
    std::optional<Color> color;
    FaceColors faceColors; // faces (of the unplaced shape) coloured apart from the part
    TopoDS_Shape prototype;
    TopLoc_Location placement;
};

// The colours the file gives sub-shapes of a part: a solid's colour goes to its faces, a face's
// own colour wins.
FaceColors subShapeColors(const Handle(XCAFDoc_ShapeTool) & shapes, const Handle(XCAFDoc_ColorTool) & colors,
                          const TDF_Label& part)
{
    FaceColors faceColors;
    TDF_LabelSequence subShapes;
    shapes->GetSubShapes(part, subShapes);
    for (const bool facesOnly : {false, true})
        for (const TDF_Label& sub : subShapes) {
            const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(sub);
            if ((shape.ShapeType() == TopAbs_FACE) != facesOnly)
                continue;
            if (const auto color = labelColor(colors, sub))
                for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
                    faceColors.Bind(face.Current(), *color);
        }
    return faceColors;
}

void collectParts(const Handle(XCAFDoc_ShapeTool) & shapes, const Handle(XCAFDoc_ColorTool) & colors,
                  const TDF_Label& label, const TopLoc_Location& placement, std::optional<Color> inherited,
                  std::vector<PlacedPart>& parts)
{
    TDF_Label referred = label;
    TopLoc_Location location = placement;
    if (XCAFDoc_ShapeTool::IsReference(label)) {
        XCAFDoc_ShapeTool::GetReferredShape(label, referred);
        location = placement * XCAFDoc_ShapeTool::GetLocation(label);
    }
    std::optional<Color> color = labelColor(colors, label);
    if (!color)
        color = labelColor(colors, referred);
    if (!color)
        color = inherited;
    if (XCAFDoc_ShapeTool::IsAssembly(referred)) {
        TDF_LabelSequence components;
        XCAFDoc_ShapeTool::GetComponents(referred, components);
        for (const TDF_Label& component : components)
            collectParts(shapes, colors, component, location, color, parts);
        return;
    }
    const TopoDS_Shape prototype = XCAFDoc_ShapeTool::GetShape(referred);
    if (prototype.IsNull())
        return;
    std::string name = labelName(referred);
    if (name.empty())
        name = labelName(label);
    parts.push_back({prototype.Moved(location), std::move(name), color,
                     subShapeColors(shapes, colors, referred), prototype, location});
}

// A mesh being assembled from the faces of one part that share a colour and a role.
struct MeshKey {
    std::size_t part;
    std::optional<Color> color;
    bool measured;
    auto operator<=>(const MeshKey&) const = default;
};

// The measured faces' axes of revolution; the radius is the farthest node of the face's mesh.
std::optional<StepRevolutionFace> revolutionOf(const TopoDS_Face& face, const std::vector<gp_Pnt>& nodes)
{
    const BRepAdaptor_Surface surface(face);
    gp_Ax1 axis;
    switch (surface.GetType()) {
    case GeomAbs_Cylinder:
        axis = surface.Cylinder().Axis();
        break;
    case GeomAbs_Cone:
        axis = surface.Cone().Axis();
        break;
    case GeomAbs_Torus:
        axis = surface.Torus().Axis();
        break;
    case GeomAbs_SurfaceOfRevolution:
        axis = surface.AxeOfRevolution();
        break;
    default:
        return std::nullopt;
    }
    const gp_Lin line(axis);
    double radius = 0;
    for (const gp_Pnt& node : nodes)
        radius = std::max(radius, line.Distance(node));
    const gp_Pnt& origin = axis.Location();
    const gp_Dir& direction = axis.Direction();
    return StepRevolutionFace{
        {origin.X(), origin.Y(), origin.Z()}, {direction.X(), direction.Y(), direction.Z()}, radius};
}

class ReadingBuilder {
public:
    ReadingBuilder(StepReading& reading, bool withRevolutionFaces)
        : m_reading(reading), m_withRevolutionFaces(withRevolutionFaces)
    {}

    // Adds a face's triangles to its mesh, wound and lit from the face's outer side. Answers
    // false when the face has no triangles.
    bool addFace(const TopoDS_Face& face, const MeshKey& key, const std::string& name)
    {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (triangulation.IsNull() || triangulation->NbTriangles() == 0)
            return false;
        auto [found, isNew] = m_meshes.try_emplace(key, m_reading.meshes.size());
        if (isNew) {
            m_reading.meshes.push_back({name, key.color, {}, {}, {}});
            m_reading.measured.push_back(key.measured);
        }
        StepMesh& mesh = m_reading.meshes[found->second];
        const gp_Trsf placement = location.Transformation();
        const auto first = static_cast<std::uint32_t>(mesh.positions.size() / 3);
        std::vector<gp_Pnt> nodes;
        nodes.reserve(triangulation->NbNodes());
        for (int i = 1; i <= triangulation->NbNodes(); ++i) {
            const gp_Pnt node = triangulation->Node(i).Transformed(placement);
            nodes.push_back(node);
            mesh.positions.insert(
                mesh.positions.end(),
                {static_cast<float>(node.X()), static_cast<float>(node.Y()), static_cast<float>(node.Z())});
        }
        std::vector<gp_XYZ> normals(nodes.size(), gp_XYZ(0, 0, 0));
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
            int a = 0;
            int b = 0;
            int c = 0;
            triangulation->Triangle(t).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            const gp_XYZ normal =
                (nodes[b - 1].XYZ() - nodes[a - 1].XYZ()) ^ (nodes[c - 1].XYZ() - nodes[a - 1].XYZ());
            for (const int corner : {a, b, c}) {
                normals[corner - 1] += normal;
                mesh.indices.push_back(first + static_cast<std::uint32_t>(corner - 1));
            }
        }
        for (const gp_XYZ& normal : normals) {
            const double length = normal.Modulus();
            const gp_XYZ unit = length > 0 ? normal / length : gp_XYZ(0, 0, 1);
            mesh.normals.insert(
                mesh.normals.end(),
                {static_cast<float>(unit.X()), static_cast<float>(unit.Y()), static_cast<float>(unit.Z())});
        }
        if (key.measured && m_withRevolutionFaces)
            if (auto revolution = revolutionOf(face, nodes))
                m_revolutionFaces.push_back(*revolution);
        return true;
    }

    std::vector<StepRevolutionFace> takeRevolutionFaces() { return std::move(m_revolutionFaces); }

private:
    StepReading& m_reading;
    bool m_withRevolutionFaces;
    std::map<MeshKey, std::size_t> m_meshes;
    std::vector<StepRevolutionFace> m_revolutionFaces;
};

// What a part is made of, sorted by whether it is measured.
struct PartBodies {
    std::vector<TopoDS_Shape> closed; // solids, and closed shells outside a solid
    std::vector<TopoDS_Face> looseFaces;
    int openShells = 0;
    int freeFaces = 0;
    int curves = 0;
};

struct BodyMeasures {
    double volume = 0;
    double area = 0;
};

// Volume and area of every closed body from the exact B-rep. A placement moves a body without
// changing either, so a shape that an assembly places several times is measured once; the
// distinct shapes are measured in parallel.
BodyMeasures measureClosedBodies(const std::vector<PartBodies>& bodies)
{
    std::map<const TopoDS_TShape*, std::size_t> indexOf;
    std::vector<TopoDS_Shape> distinct;
    std::vector<int> placements;
    for (const PartBodies& part : bodies) {
        for (const TopoDS_Shape& body : part.closed) {
            const auto [at, added] = indexOf.emplace(body.TShape().get(), distinct.size());
            if (added) {
                distinct.push_back(body);
                placements.push_back(0);
            }
            ++placements[at->second];
        }
    }
    std::vector<BodyMeasures> measured(distinct.size());
    OSD_Parallel::For(0, static_cast<int>(distinct.size()), [&](int i) {
        GProp_GProps volume;
        BRepGProp::VolumeProperties(distinct[i], volume);
        GProp_GProps surface;
        BRepGProp::SurfaceProperties(distinct[i], surface);
        measured[i] = {std::abs(volume.Mass()), surface.Mass()};
    });
    BodyMeasures total;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        total.volume += measured[i].volume * placements[i];
        total.area += measured[i].area * placements[i];
    }
    return total;
}

PartBodies bodiesOf(const TopoDS_Shape& shape)
{
    PartBodies bodies;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next())
        bodies.closed.push_back(solid.Current());
    for (TopExp_Explorer shell(shape, TopAbs_SHELL, TopAbs_SOLID); shell.More(); shell.Next()) {
        if (BRep_Tool::IsClosed(shell.Current())) {
            bodies.closed.push_back(shell.Current());
            continue;
        }
        ++bodies.openShells;
        for (TopExp_Explorer face(shell.Current(), TopAbs_FACE); face.More(); face.Next())
            bodies.looseFaces.push_back(TopoDS::Face(face.Current()));
    }
    for (TopExp_Explorer face(shape, TopAbs_FACE, TopAbs_SHELL); face.More(); face.Next()) {
        ++bodies.freeFaces;
        bodies.looseFaces.push_back(TopoDS::Face(face.Current()));
    }
    for (TopExp_Explorer edge(shape, TopAbs_EDGE, TopAbs_FACE); edge.More(); edge.Next())
        ++bodies.curves;
    return bodies;
}

// Meshes every face of the parts' shapes in parallel. OpenCASCADE 7.6 leaves some faces (cones
// among them) without triangles; a NURBS copy of such a face meshes, and its triangles serve.
void meshParts(const std::vector<PlacedPart>& parts)
{
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (const PlacedPart& part : parts)
        builder.Add(all, part.prototype);
    Bnd_Box box;
    BRepBndLib::Add(all, box);
    const double diagonal = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());

    // A chord strays at most a thousandth of the model's size from the surface (so does the extent
    // read off the mesh) and turns at most half a radian before the surface is split further.
    IMeshTools_Parameters parameters;
    parameters.Deflection = std::max(diagonal * 0.001, 0.001);
    parameters.Angle = 0.5;
    parameters.InParallel = true;
    BRepMesh_IncrementalMesh(all, parameters);

    for (TopExp_Explorer explorer(all, TopAbs_FACE); explorer.More(); explorer.Next()) {
        const TopoDS_Face& face = TopoDS::Face(explorer.Current());
        TopLoc_Location location;
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
        if (!triangulation.IsNull() && triangulation->NbTriangles() > 0)
            continue;
        const TopoDS_Face bare = TopoDS::Face(face.Located(TopLoc_Location()));
        BRepBuilderAPI_NurbsConvert convert(bare, true);
        if (!convert.IsDone())
            continue;
        const TopoDS_Shape copy = convert.Shape();
        BRepMesh_IncrementalMesh(copy, parameters);
        for (TopExp_Explorer copied(copy, TopAbs_FACE); copied.More(); copied.Next()) {
            TopLoc_Location copyLocation;
            const Handle(Poly_Triangulation) meshed =
                BRep_Tool::Triangulation(TopoDS::Face(copied.Current()), copyLocation);
            if (!meshed.IsNull() && meshed->NbTriangles() > 0 && copyLocation.IsIdentity())
                builder.UpdateFace(bare, meshed);
        }
    }
}

std::string countedText(const char* text, int count)
{
    return std::string(text) + " (" + std::to_string(count) + ")";
}

bool looksTessellated(const std::string& bytes)
{
    for (const char* entity :
         {"TESSELLATED_SHAPE_REPRESENTATION", "TRIANGULATED_FACE", "TRIANGULATED_SURFACE_SET"})
        if (bytes.find(entity) != std::string::npos)
            return true;
    return false;
}

std::once_flag controllerReady;

// The parts a file places, and its top product's name.
struct PlacedModel {
    std::string name;
    std::vector<PlacedPart> parts;
};

// The file's parts, or the reason it cannot be read. The reader, its model of the file's entities
// and the document end here, so that meshing finds their memory free.
std::variant<PlacedModel, std::string> transferModel(const std::string& bytes)
{
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(false);
    reader.SetPropsMode(false);
    BytesStreamBuffer buffer(bytes);
    std::istream stream(&buffer);
    if (reader.ChangeReader().ReadStream("model.step", stream) != IFSelect_RetDone)
        return std::string(kUnreadableText);
    const Handle(Interface_InterfaceModel) model = reader.ChangeReader().WS()->Model();
    if (model.IsNull())
        return std::string(kUnreadableText);
    if (const int failures = model->GlobalCheck()->NbFails(); failures > 0)
        return damagedFileText(failures);

    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    reader.Transfer(document);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(document->Main());

    PlacedModel transferred;
    TDF_LabelSequence freeShapes;
    shapes->GetFreeShapes(freeShapes);
    for (const TDF_Label& label : freeShapes) {
        if (transferred.name.empty())
            transferred.name = labelName(label);
        collectParts(shapes, colors, label, TopLoc_Location(), std::nullopt, transferred.parts);
    }
    XCAFApp_Application::GetApplication()->Close(document);
    return transferred;
}

// The file's parts with every face meshed, or the reason it cannot be read.
std::variant<PlacedModel, std::string> meshedModel(const std::string& bytes)
{
    std::call_once(controllerReady, [] { STEPCAFControl_Controller::Init(); });
    // OpenCASCADE takes names as UTF-8 unless told otherwise; files that are not UTF-8 come from
    // Windows machines here, in the Central European code page.
    Interface_Static::SetCVal("read.step.codepage", isValidUtf8(bytes) ? "UTF8" : "CP1250");
    auto transferred = transferModel(bytes);
    if (auto* model = std::get_if<PlacedModel>(&transferred)) {
        // Hand the freed pages back, so the meshes' peak does not stack on the entities' one.
        malloc_trim(0);
        meshParts(model->parts);
    }
    return transferred;
}

// The reading of a meshed model: its meshes by part, colour and role, the counts and warnings, and
// with the measurement the closed bodies' exact figures.
std::variant<StepReading, std::string> readingOf(const PlacedModel& model, const std::string& bytes,
                                                 StepDetail detail)
{
    StepReading reading;
    reading.name = model.name;
    const std::vector<PlacedPart>& parts = model.parts;

    std::vector<PartBodies> bodies;
    int openShells = 0;
    int freeFaces = 0;
    int curves = 0;
    for (const PlacedPart& part : parts) {
        bodies.push_back(bodiesOf(part.shape));
        reading.solids += static_cast<int>(bodies.back().closed.size());
        openShells += bodies.back().openShells;
        freeFaces += bodies.back().freeFaces;
        curves += bodies.back().curves;
    }
    const bool measureLooseFaces = reading.solids == 0;

    const bool withMeasurement = detail == StepDetail::WithMeasurement;
    ReadingBuilder builder(reading, withMeasurement);
    int facesWithoutMesh = 0;
    const BodyMeasures closedBodies = withMeasurement ? measureClosedBodies(bodies) : BodyMeasures{};
    double area = closedBodies.area;
    auto addFace = [&](std::size_t partIndex, const TopoDS_Face& face, bool measured) {
        const PlacedPart& part = parts[partIndex];
        ++reading.faces;
        const TopoDS_Face unplaced = TopoDS::Face(face.Moved(part.placement.Inverted()));
        const Color* faceColor = part.faceColors.Seek(unplaced);
        const MeshKey key{partIndex, faceColor ? std::optional(*faceColor) : part.color, measured};
        if (!builder.addFace(face, key, part.name))
            ++facesWithoutMesh;
        if (withMeasurement && measured && measureLooseFaces) {
            GProp_GProps faceProperties;
            BRepGProp::SurfaceProperties(face, faceProperties);
            area += faceProperties.Mass();
        }
    };
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (const TopoDS_Shape& body : bodies[p].closed) {
            for (TopExp_Explorer face(body, TopAbs_FACE); face.More(); face.Next())
                addFace(p, TopoDS::Face(face.Current()), true);
        }
        for (const TopoDS_Face& face : bodies[p].looseFaces)
            addFace(p, face, measureLooseFaces);
    }

    if (reading.faces == 0) {
        if (looksTessellated(bytes))
            return std::string(kTessellatedOnlyText);
        return reading; // no geometry: nothing to show or measure
    }
    if (withMeasurement) {
        reading.exactVolumeMm3 = closedBodies.volume;
        reading.exactAreaMm2 = area;
        reading.revolutionFaces = builder.takeRevolutionFaces();
    }
    if (measureLooseFaces)
        reading.warnings.push_back(
            "Model nie ma zamkniętej bryły: zmierzono same powierzchnie, bez objętości");
    else if (openShells + freeFaces > 0)
        reading.warnings.push_back(countedText(
            "Pominięto w pomiarze powierzchnie, które nie tworzą zamkniętej bryły", openShells + freeFaces));
    if (curves > 0)
        reading.warnings.push_back(countedText("Pominięto krzywe i linie bez powierzchni", curves));
    if (facesWithoutMesh > 0)
        reading.warnings.push_back(
            countedText("Nie udało się zamienić niektórych ścian na siatkę trójkątów", facesWithoutMesh));
    return reading;
}

// The model last read for the view, meshed. The program asks for the measurement of the model on
// view, which then costs only the exact figures.
struct ViewedModel {
    std::string bytes;
    PlacedModel model;
};
std::optional<ViewedModel> lastViewed;

} // namespace

std::variant<StepReading, std::string> readStepFile(const std::string& bytes, StepDetail detail)
{
    std::optional<ViewedModel> viewed = std::exchange(lastViewed, std::nullopt);
    if (viewed && viewed->bytes != bytes)
        viewed.reset(); // before reading another model, whose peak it would add to
    std::variant<PlacedModel, std::string> meshed;
    if (viewed)
        meshed = std::move(viewed->model);
    else
        meshed = meshedModel(bytes);
    if (auto* failure = std::get_if<std::string>(&meshed))
        return std::move(*failure);
    PlacedModel& model = std::get<PlacedModel>(meshed);
    auto reading = readingOf(model, bytes, detail);
    if (detail == StepDetail::MeshesOnly && std::holds_alternative<StepReading>(reading))
        lastViewed = ViewedModel{bytes, std::move(model)};
    return reading;
}

} // namespace wycenix::step
