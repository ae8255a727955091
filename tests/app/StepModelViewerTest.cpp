/*
 * Exercises the STEP viewer together with the orbit camera and the scene builder beneath it. A
 * scripted reader stands in for the real one in most tests, so that slow, failing and throwing
 * reads can be produced at will. A source set on the viewer is read in the background, and the
 * result is waited for with the event loop running. The later tests drive OrbitControl and
 * buildScene() directly, without a viewer or a thread.
 */
#include "drawings/StepModelViewer.h"

#include "CubeMesh.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>

namespace wycenix {
namespace {

// A reader scripted by the file's content: "kostka" a 40 mm cube, "duza" a 1 m cube,
// "wolny" a read that runs until it is abandoned, "zly" a damaged file, "pusty" no meshes,
// "wyjatek" a reader that throws.
struct ScriptedReader {
    // Atomic because the read runs on another thread while the test looks at these values.
    std::atomic_int reads = 0;
    std::atomic_bool slowSawCancel = false;
    std::atomic_bool slowDone = false;

    StepMeshSource source()
    {
        // The function keeps a pointer to this reader, so the reader must outlive the viewer that
        // calls it. The tests therefore declare the reader first.
        return [this](const QByteArray& bytes, std::stop_token cancel) -> Result<std::vector<StepMesh>> {
            // Counted on entry, so waiting for `reads == 1` means waiting until a read is really
            // under way.
            ++reads;
            if (bytes.startsWith("wolny")) {
                while (!cancel.stop_requested())
                    QThread::yieldCurrentThread();
                // Set before slowDone, so a test that has seen slowDone can rely on this value.
                slowSawCancel = true;
                slowDone = true;
                // Returns a model even though it was abandoned, and one of another size. Were it
                // shown by mistake, the offset would be -500 on each axis instead of the small
                // cube's -20.
                return std::vector<StepMesh>{cubeMesh(1000)};
            }
            if (bytes.startsWith("duza"))
                return std::vector<StepMesh>{cubeMesh(1000)};
            if (bytes.startsWith("zly"))
                return Error{"plik STEP jest uszkodzony (3 błędów)"};
            // A success as far as the reader is concerned; the complaint about missing geometry is
            // made after the read.
            if (bytes.startsWith("pusty"))
                return std::vector<StepMesh>{};
            if (bytes.startsWith("wyjatek"))
                throw std::runtime_error("brak pamięci");
            // "kostka" has no branch of its own: content that matches none of the prefixes above
            // ends here.
            return std::vector<StepMesh>{cubeMesh(40)};
        };
    }
};

// Runs the event loop while it waits and gives false after 10 seconds, so callers assert on it
// before they look at the result.
bool settled(StepModelViewer& viewer)
{
    return QTest::qWaitFor([&] { return !viewer.loading(); }, 10000);
}

void expectVector(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

TEST(StepModelViewer, AModelIsCentredAndTheCameraFramedOnIt)
{
    ScriptedReader reader;
    StepModelViewer viewer(reader.source());
    EXPECT_FALSE(viewer.ready());
    expectVector(viewer.orbit()->position(), {100, 100, 100});

    viewer.setSource("kostka");
    EXPECT_TRUE(viewer.loading());
    EXPECT_FALSE(viewer.ready());
    ASSERT_TRUE(settled(viewer));
    EXPECT_TRUE(viewer.ready());
    EXPECT_EQ(viewer.error(), QString());
    EXPECT_EQ(viewer.meshes()->rowCount(), 1);
    // The cube spans 0 to 40 on each axis; moving it by -20 puts its middle at the origin, which
    // the camera circles.
    expectVector(viewer.modelOffset(), {-20, -20, -20});
    // The cube's diagonal, about 69.3, times 1.3 gives about 90.07. The camera then stands at
    // about (90.07, 72.05, 90.07), with clip planes at about 0.9 and 9007.
    const float r = 40 * std::sqrt(3.f) * 1.3f;
    expectVector(viewer.orbit()->position(), {r, 0.8f * r, r}, 0.01f);
    EXPECT_NEAR(viewer.orbit()->clipNear(), r / 100, 1e-3);
    EXPECT_NEAR(viewer.orbit()->clipFar(), r * 100, 0.5);

    // Turned and zoomed, then reset: framed as at first.
    viewer.orbit()->rotate(120, 40, 400);
    viewer.orbit()->zoom(240);
    for (int frame = 0; frame < 20; ++frame)
        viewer.orbit()->advance();
    // Makes sure the camera has really left its first place; otherwise the check after the reset
    // would prove nothing.
    EXPECT_GT((viewer.orbit()->position() - QVector3D(r, 0.8f * r, r)).length(), 1);
    viewer.resetView();
    expectVector(viewer.orbit()->position(), {r, 0.8f * r, r}, 0.01f);
    // The reset also ends a glide in progress; otherwise the next advance() would carry the camera
    // away again.
    EXPECT_FALSE(viewer.orbit()->moving());
}

TEST(StepModelViewer, FailedReadsAreToldWithTheirReason)
{
    // Three ways to fail: the reader returns an error, returns no meshes, or throws. The
    // exception's text becomes the reason, and all three get the same opening words.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"zly", QStringLiteral("plik STEP jest uszkodzony (3 błędów)")},
        {"pusty", QStringLiteral("plik nie zawiera poprawnej geometrii")},
        {"wyjatek", QStringLiteral("brak pamięci")},
    };
    for (const auto& [file, reason] : cases) {
        ScriptedReader reader;
        StepModelViewer viewer(reader.source());
        viewer.setSource(file);
        ASSERT_TRUE(settled(viewer)) << file.constData();
        EXPECT_EQ(viewer.error(), QStringLiteral("Nie udało się wczytać modelu STEP: ") + reason)
            << file.constData();
        EXPECT_FALSE(viewer.ready()) << file.constData();
        EXPECT_EQ(viewer.meshes()->rowCount(), 0) << file.constData();

        // Another file clears the error at once; an empty source too.
        viewer.setSource("kostka");
        // Checked before the new read has settled: setSource() itself clears the old error.
        EXPECT_EQ(viewer.error(), QString()) << file.constData();
        ASSERT_TRUE(settled(viewer));
        EXPECT_TRUE(viewer.ready()) << file.constData();
        viewer.setSource(file);
        ASSERT_TRUE(settled(viewer));
        // There is nothing to read here, so the error must be gone without any waiting.
        viewer.setSource({});
        EXPECT_EQ(viewer.error(), QString()) << file.constData();
    }
}

TEST(StepModelViewer, TheProgramsReaderShowsARealModelAndNamesWhyAFileFails)
{
    // The program's reader keeps its mesh cache where the environment says, read at its start.
    static const QTemporaryDir cache;
    // Has to come before sharedStepMeshes() below. The folder is static so that it stays until the
    // program ends and not just until this test does.
    qputenv("WYCENIX_CACHE_DIR", cache.path().toUtf8());
    StepModelViewer viewer(sharedStepMeshes());
    QFile rod(QStringLiteral(WYCENIX_FIXTURES_DIR "/bug3883_xr2-ct-214_rod.stp"));
    ASSERT_TRUE(rod.open(QIODevice::ReadOnly));
    viewer.setSource(rod.readAll());
    ASSERT_TRUE(settled(viewer));
    EXPECT_TRUE(viewer.ready()) << viewer.error().toStdString();
    EXPECT_GT(viewer.meshes()->rowCount(), 0);
    // Centred on the rod's middle, 100 mm along its axis from either end.
    EXPECT_NEAR(viewer.modelOffset().length(), 100.0, 1.0);

    // The text breaks off inside the header section, so there is no data to read.
    viewer.setSource("ISO-10303-21;\nHEADER;");
    ASSERT_TRUE(settled(viewer));
    EXPECT_FALSE(viewer.ready());
    EXPECT_EQ(viewer.error(), QStringLiteral("Nie udało się wczytać modelu STEP: plik STEP jest niekompletny "
                                             "lub nieczytelny"));
}

TEST(StepModelViewer, TheSameArrayAgainChangesNothingAnEqualCopyReadsAgain)
{
    ScriptedReader reader;
    StepModelViewer viewer(reader.source());
    const QByteArray model("kostka");
    viewer.setSource(model);
    ASSERT_TRUE(settled(viewer));
    // QByteArray shares its buffer between copies, so this is the very same array and no second
    // read starts.
    viewer.setSource(model);
    EXPECT_FALSE(viewer.loading());
    EXPECT_TRUE(viewer.ready());
    EXPECT_EQ(reader.reads, 1);

    // This constructor copies the bytes into a new buffer. The content is equal, but the viewer
    // goes by the array's identity and reads again.
    viewer.setSource(QByteArray(model.constData(), model.size()));
    EXPECT_TRUE(viewer.loading());
    ASSERT_TRUE(settled(viewer));
    EXPECT_EQ(reader.reads, 2);
    EXPECT_TRUE(viewer.ready());

    // An empty source takes the model away at once, with no read and so no loading state.
    viewer.setSource({});
    EXPECT_FALSE(viewer.ready());
    EXPECT_FALSE(viewer.loading());
    EXPECT_EQ(viewer.meshes()->rowCount(), 0);
}

TEST(StepModelViewer, ANewerSourceWinsOverASlowerReadWhichIsAbandoned)
{
    ScriptedReader reader;
    StepModelViewer viewer(reader.source());
    viewer.setSource("wolny");
    // Without this wait the slow read might not have begun when the newer source replaces it, and
    // the test would not cover a read under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.reads == 1; }));
    viewer.setSource("kostka");
    ASSERT_TRUE(settled(viewer));
    // settled() speaks only for the newer source; the abandoned read may still be on its way out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.slowDone.load(); }));
    EXPECT_TRUE(reader.slowSawCancel);
    // Let anything the slow read might have posted arrive: the 40 mm cube stays.
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_TRUE(viewer.ready());
    expectVector(viewer.modelOffset(), {-20, -20, -20});

    // An empty source abandons a running read as well.
    ScriptedReader second;
    StepModelViewer emptied(second.source());
    emptied.setSource("wolny");
    // No wait for the start this time. The read may be abandoned before it begins, and it still
    // has to run to its end, which it can because the loop then sees the stop request straight
    // away.
    emptied.setSource({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.slowDone.load(); }));
    QTest::qWait(50);
    EXPECT_FALSE(emptied.ready());
    EXPECT_FALSE(emptied.loading());
    EXPECT_EQ(emptied.meshes()->rowCount(), 0);
}

TEST(StepModelViewer, ClosingTheViewAbandonsItsRead)
{
    ScriptedReader reader;
    {
        StepModelViewer viewer(reader.source());
        viewer.setSource("wolny");
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.reads == 1; }));
    }
    // Read without waiting: by the time the viewer's destructor returns, the read must have seen
    // the stop and ended, since the reader it uses may go next.
    EXPECT_TRUE(reader.slowSawCancel);
}

TEST(StepModelViewer, WireframeTogglesAndNoSnapshotIsTakenWithoutAModel)
{
    ScriptedReader reader;
    StepModelViewer viewer(reader.source());
    EXPECT_FALSE(viewer.wireframe());
    viewer.toggleWireframe();
    EXPECT_TRUE(viewer.wireframe());
    viewer.toggleWireframe();
    EXPECT_FALSE(viewer.wireframe());

    // An optional tells "never called" from "called with an empty picture". The callback has to
    // run before captureSnapshotBase64() returns, as nothing here waits for it.
    std::optional<QString> snapshot;
    viewer.captureSnapshotBase64([&](const QString& png) { snapshot = png; });
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(*snapshot, QString());

    // A model but no view to take the picture of.
    viewer.setSource("kostka");
    ASSERT_TRUE(settled(viewer));
    // Emptied so that the second call has to deliver an answer of its own.
    snapshot.reset();
    viewer.captureSnapshotBase64([&](const QString& png) { snapshot = png; });
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(*snapshot, QString());
}

TEST(OrbitControl, TurnsGlideToRestWithDampingAndStayOffThePoles)
{
    OrbitControl orbit;
    orbit.frame(10);
    const QVector3D start = orbit.position();
    const float radius = start.length();

    // Half the view's height to the right is half a turn, given out in shares of 8 %.
    orbit.rotate(200, 0, 400);
    EXPECT_TRUE(orbit.moving());
    orbit.advance();
    // The angle around the vertical axis, measured from +Z. frame() puts x and z at equal values,
    // so it starts at 45 degrees.
    const double firstStep = std::atan2(orbit.position().x(), orbit.position().z()) - std::numbers::pi / 4;
    // Negative because a drag to the right carries the camera the other way round. The first share
    // is 0.08 of half a turn, about 0.25 radians or 14.4 degrees.
    EXPECT_NEAR(firstStep, -std::numbers::pi * OrbitControl::kDamping, 1e-4);
    int frames = 1;
    // The limit keeps a camera that never comes to rest from hanging the test.
    while (orbit.moving() && frames < 1000) {
        orbit.advance();
        ++frames;
    }
    EXPECT_FALSE(orbit.moving());
    EXPECT_LT(frames, 1000);
    const double turned = std::atan2(orbit.position().x(), orbit.position().z());
    // atan2 gives angles between -180 and 180 degrees, so the same place can be reached with a
    // difference of a whole turn. remainder() removes whole turns before the comparison.
    EXPECT_NEAR(std::remainder(turned - std::numbers::pi / 4 + std::numbers::pi, 2 * std::numbers::pi), 0,
                1e-3)
        << "half a turn in all";
    // A purely sideways drag changes neither the distance nor the height.
    EXPECT_NEAR(orbit.position().length(), radius, 1e-3);
    EXPECT_NEAR(orbit.position().y(), start.y(), 1e-3);

    // Wherever it went, the camera looks at the origin with "up" upwards.
    const QVector3D looking = orbit.rotation().rotatedVector(QVector3D(0, 0, -1));
    expectVector(looking, -orbit.position().normalized());
    EXPECT_GT(orbit.rotation().rotatedVector(QVector3D(0, 1, 0)).y(), 0);

    // Far up past the pole: the camera stops just short of it.
    orbit.rotate(0, 4000, 400);
    // The drag is ten times the view's height, far more than the way to the pole, so only the
    // limit can stop it.
    for (int frame = 0; frame < 400; ++frame)
        orbit.advance();
    EXPECT_GT(orbit.position().y(), 0.99f * radius);
    // Strictly below the radius: exactly above the origin the viewing direction would be parallel
    // to "up" and the rotation would have no definite answer.
    EXPECT_LT(orbit.position().y(), radius);

    // The wheel away from the user comes nearer, never closer than twice the near plane.
    orbit.frame(10);
    orbit.zoom(120);
    orbit.advance();
    // One wheel step of 120 multiplies the distance by 0.95, and it takes effect at the next
    // advance().
    EXPECT_NEAR(orbit.position().length(), radius * 0.95, 1e-3);
    // Two hundred steps would shrink the distance to about 0.000035 of itself, far below the
    // limit, so the limit decides.
    orbit.zoom(120 * 200);
    orbit.advance();
    EXPECT_NEAR(orbit.position().length(), orbit.clipNear() * 2, 1e-4);
}

TEST(StepScene, MissingNormalsAreWorkedOutAndBrokenTrianglesLeftOut)
{
    StepMesh mesh = cubeMesh(40);
    mesh.indices.insert(mesh.indices.end(), {0, 1, 99}); // names a vertex that is not there
    StepMesh broken;
    broken.positions = {0, 0, 0, 1, 0, 0};
    // Index 2 needs a third vertex, but there are only two. With its one triangle gone the whole
    // mesh is dropped, so a single mesh remains below.
    broken.indices = {0, 1, 2};
    const Result<SceneModel> scene = buildScene({mesh, broken});
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene.value().meshes.size(), 1u);
    const SceneMesh& drawn = scene.value().meshes[0];
    // Twelve triangles of three indices; the added one that names vertex 99 is missing.
    EXPECT_EQ(drawn.triangles.size(), qsizetype(36 * sizeof(std::uint32_t)));
    // Twelve cube edges and a diagonal on each of the six faces.
    EXPECT_EQ(drawn.edges.size(), qsizetype(18 * 2 * sizeof(std::uint32_t)));
    EXPECT_EQ(drawn.color, QColor(0x8F, 0xA8, 0xD6));
    expectVector(scene.value().minimum, {0, 0, 0});
    expectVector(scene.value().maximum, {40, 40, 40});

    // Each corner's normal is of unit length and points out of the cube.
    const auto* values = reinterpret_cast<const float*>(drawn.vertices.constData());
    for (int vertex = 0; vertex < 8; ++vertex) {
        const QVector3D position(values[vertex * 6], values[vertex * 6 + 1], values[vertex * 6 + 2]);
        const QVector3D normal(values[vertex * 6 + 3], values[vertex * 6 + 4], values[vertex * 6 + 5]);
        EXPECT_NEAR(normal.length(), 1, 1e-4) << vertex;
        // The vector from the cube's middle to a corner points outwards, so a positive product
        // means that the normal does too.
        EXPECT_GT(QVector3D::dotProduct(normal, position - QVector3D(20, 20, 20)), 0) << vertex;
    }

    // When no mesh survives, the result is an error and not an empty scene.
    const Result<SceneModel> nothing = buildScene({broken});
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), "plik nie zawiera poprawnej geometrii");
}

} // namespace
} // namespace wycenix
