/*
 * Turns a reading into one flat run of bytes and back. Values follow each other without names or
 * padding between them, so the decoder must ask for the same types in the same order as the
 * encoder wrote them; a change to one side needs the same change on the other. Texts and lists
 * carry their length in front. Decoding stops at the first value that does not fit and returns
 * nothing rather than a partial reading, and it also checks that the mesh data are consistent.
 */
#include "wycenix/step/StepReadingCodec.h"

#include <cstring>
#include <type_traits>

namespace wycenix::step {

// Joined at compile time, so building with another WYCENIX_OCCT_VERSION changes the cache keys as
// well.
const std::string_view kReaderVersion = "wycenix-step 1; OpenCASCADE " WYCENIX_OCCT_VERSION;

namespace {

// On a little-endian machine the lowest byte is written first, which is why the number holds the
// letters in reverse.
constexpr std::uint32_t kMagic = 0x52535857; // "WXSR"

class Writer {
public:
    // The number of bytes written follows from the argument's type, so callers cast counts and
    // flags to a fixed width, and the matching get needs a variable of that same type.
    template <class T> void put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putText(const std::string& text)
    {
        put(static_cast<std::uint64_t>(text.size()));
        m_bytes += text;
    }
    // The prefix counts elements, not bytes: three floats take 8 + 12 = 20 bytes.
    template <class T> void putList(const std::vector<T>& values)
    {
        put(static_cast<std::uint64_t>(values.size()));
        m_bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

// Every read is checked against the bytes left, so a damaged entry or answer fails, never overreads.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    // Copies instead of casting the pointer, because a value may start at any offset and need not
    // be aligned. When too few bytes are left, nothing is consumed.
    template <class T> bool get(T& value)
    {
        if (m_bytes.size() < sizeof value)
            return false;
        std::memcpy(&value, m_bytes.data(), sizeof value);
        m_bytes.remove_prefix(sizeof value);
        return true;
    }
    bool getText(std::string& text)
    {
        std::uint64_t size = 0;
        // get has already removed the prefix, so the size is compared with the bytes that really
        // follow it.
        if (!get(size) || size > m_bytes.size())
            return false;
        text.assign(m_bytes.substr(0, size));
        m_bytes.remove_prefix(size);
        return true;
    }
    template <class T> bool getList(std::vector<T>& values)
    {
        std::uint64_t count = 0;
        // Dividing the bytes left avoids an overflow: a count of 2^62 four-byte elements would
        // multiply to 2^64, wrap to 0 and pass. The check also comes before resize, so a false
        // count cannot cause a huge allocation.
        if (!get(count) || count > m_bytes.size() / sizeof(T))
            return false;
        values.resize(count);
        std::memcpy(values.data(), m_bytes.data(), count * sizeof(T));
        m_bytes.remove_prefix(count * sizeof(T));
        return true;
    }
    bool atEnd() const { return m_bytes.empty(); }

private:
    std::string_view m_bytes;
};

// Takes 9 bytes whether or not there is a value; a missing one is written as 0, and the first byte
// tells it from a real zero.
void putOptional(Writer& writer, const std::optional<double>& value)
{
    writer.put(static_cast<std::uint8_t>(value.has_value()));
    writer.put(value.value_or(0));
}

bool getOptional(Reader& reader, std::optional<double>& value)
{
    std::uint8_t present = 0;
    double number = 0;
    if (!reader.get(present) || !reader.get(number) || present > 1)
        return false;
    value = present ? std::optional(number) : std::nullopt;
    return true;
}

bool getMesh(Reader& reader, StepMesh& mesh)
{
    std::uint8_t hasColor = 0;
    std::array<float, 3> color{};
    // The calls run from left to right and stop at the first failure, so their order is the order
    // of the fields in the bytes.
    if (!reader.getText(mesh.name) || !reader.get(hasColor) || !reader.get(color) || hasColor > 1 ||
        !reader.getList(mesh.positions) || !reader.getList(mesh.normals) || !reader.getList(mesh.indices))
        return false;
    if (hasColor)
        mesh.color = color;
    // Three coordinates make a vertex and three indices a triangle. With 9 positions there are 3
    // vertices, so indices 0 to 2 pass and 3 is refused. Normals are either missing or as many as
    // the positions. Code that uses a decoded mesh can therefore follow its indices without
    // running past the positions.
    const std::size_t vertexCount = mesh.positions.size() / 3;
    if (mesh.positions.size() % 3 != 0 ||
        (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size()) ||
        mesh.indices.size() % 3 != 0)
        return false;
    for (const std::uint32_t index : mesh.indices)
        if (index >= vertexCount)
            return false;
    return true;
}

} // namespace

std::string encodeStepReading(const StepReading& reading)
{
    Writer writer;
    writer.put(kMagic);
    writer.putText(reading.name);
    writer.put(static_cast<std::uint64_t>(reading.meshes.size()));
    for (std::size_t m = 0; m < reading.meshes.size(); ++m) {
        const StepMesh& mesh = reading.meshes[m];
        writer.putText(mesh.name);
        writer.put(static_cast<std::uint8_t>(mesh.color.has_value()));
        writer.put(mesh.color.value_or(std::array<float, 3>{}));
        writer.putList(mesh.positions);
        writer.putList(mesh.normals);
        writer.putList(mesh.indices);
        // An empty `measured` list stands for every mesh being measured; otherwise it needs an
        // entry for each mesh. Decoding fills the list in either case, so an empty one comes back
        // as all true.
        writer.put(static_cast<std::uint8_t>(reading.measured.empty() || reading.measured[m]));
    }
    writer.put(static_cast<std::int64_t>(reading.solids));
    writer.put(static_cast<std::int64_t>(reading.faces));
    putOptional(writer, reading.exactVolumeMm3);
    putOptional(writer, reading.exactAreaMm2);
    writer.put(static_cast<std::uint8_t>(reading.revolutionFaces.has_value()));
    // The list is written even when there is none, so the layout stays the same; the flag before
    // it tells a missing list from an empty one.
    writer.putList(reading.revolutionFaces.value_or(std::vector<StepRevolutionFace>{}));
    writer.put(static_cast<std::uint64_t>(reading.warnings.size()));
    for (const std::string& warning : reading.warnings)
        writer.putText(warning);
    return writer.take();
}

std::optional<StepReading> decodeStepReading(std::string_view bytes)
{
    Reader reader(bytes);
    StepReading reading;
    std::uint32_t magic = 0;
    std::uint64_t meshCount = 0;
    // A mesh takes more than one byte, so a count above the number of bytes is false and is
    // refused at once.
    if (!reader.get(magic) || magic != kMagic || !reader.getText(reading.name) || !reader.get(meshCount) ||
        meshCount > bytes.size())
        return std::nullopt;
    for (std::uint64_t m = 0; m < meshCount; ++m) {
        StepMesh mesh;
        std::uint8_t measured = 0;
        if (!getMesh(reader, mesh) || !reader.get(measured) || measured > 1)
            return std::nullopt;
        reading.meshes.push_back(std::move(mesh));
        reading.measured.push_back(measured == 1);
    }
    std::int64_t solids = 0;
    std::int64_t faces = 0;
    std::uint8_t hasRevolution = 0;
    std::vector<StepRevolutionFace> revolutionFaces;
    std::uint64_t warningCount = 0;
    // The warning count is bounded before the resize below allocates that many strings; each
    // warning needs at least the 8 bytes of its length.
    if (!reader.get(solids) || !reader.get(faces) || !getOptional(reader, reading.exactVolumeMm3) ||
        !getOptional(reader, reading.exactAreaMm2) || !reader.get(hasRevolution) || hasRevolution > 1 ||
        !reader.getList(revolutionFaces) || !reader.get(warningCount) || warningCount > bytes.size())
        return std::nullopt;
    reading.solids = static_cast<int>(solids);
    reading.faces = static_cast<int>(faces);
    if (hasRevolution)
        reading.revolutionFaces = std::move(revolutionFaces);
    reading.warnings.resize(warningCount);
    for (std::string& warning : reading.warnings)
        if (!reader.getText(warning))
            return std::nullopt;
    // Bytes left over mean that the data were not written in this layout, even though every value
    // so far could be read.
    if (!reader.atEnd())
        return std::nullopt;
    return reading;
}

} // namespace wycenix::step
