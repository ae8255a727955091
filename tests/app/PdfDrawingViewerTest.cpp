/*
 * Takes a PdfDrawingViewer through its asynchronous stages: setSource starts a load, loaded() runs
 * the event loop until the load has ended, and drawn() asks for a page image, whose arrival makes
 * the viewer ready. That order matters in the tests, because wheel zoom, the overlay and the
 * page-count text are expected only after a page has been drawn. The bytes come from fixture
 * files, from literals, or from a fixture encrypted again in memory. Each test makes its own
 * viewers, so no state passes from one to the next.
 */
#include "drawings/PdfDrawingViewer.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace wycenix {
namespace {

// Compared whole with viewer.error(), so a change of one character in the message fails the test.
// The two password messages are separate texts.
const QString kUnreadable =
    QStringLiteral("Nie udało się wczytać PDF: plik nie jest poprawnym dokumentem PDF lub jest niekompletny");

QByteArray fixture(const char* name)
{
    // A file that does not open is reported by name without stopping the test; readAll then gives
    // an empty array.
    QFile file(QStringLiteral(WYCENIX_FIXTURES_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The file encrypted with an empty user password, as some CAD programs write their drawings.
QByteArray lockedWithEmptyPassword(const QByteArray& bytes)
{
    QPDF pdf;
    // QPDF reads from this memory without copying it, so `bytes` has to stay alive until write()
    // is done.
    pdf.processMemoryFile("drawing.pdf", bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QPDFWriter writer(pdf);
    // The output goes to a buffer in memory, which can be fetched only after write().
    writer.setOutputMemory();
    // The first argument is the user password, the second the owner password. The flags after them
    // grant every permission, so the pages stay as they were and only the encryption is new.
    writer.setR6EncryptionParameters("", "wlasciciel", true, true, true, true, true, true, qpdf_r3p_full,
                                     true);
    writer.write();
    const std::shared_ptr<Buffer> locked = writer.getBufferSharedPointer();
    // This constructor copies the bytes, so the result stays valid after `locked` is released.
    return QByteArray(reinterpret_cast<const char*>(locked->getBuffer()),
                      static_cast<qsizetype>(locked->getSize()));
}

// Waits by running the event loop, so a result queued for this thread can arrive; a plain sleep
// would hold it back. A failed load ends loading too, so callers check error() themselves.
bool loaded(PdfDrawingViewer& viewer)
{
    return QTest::qWaitFor([&] { return !viewer.loading(); }, 20000);
}

// The page drawn by the viewer's worker at `size`, as a page item asks for it.
QImage drawn(PdfDrawingViewer& viewer, int page, QSize size)
{
    // The callback writes to a local by reference and the receiver is a local as well, so both end
    // with this call. After 20 seconds without a picture the test fails and a null image is
    // returned.
    QObject receiver;
    QImage picture;
    viewer.renderPage(page, size, &receiver, [&](QImage image) { picture = std::move(image); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picture.isNull(); }, 20000));
    return picture;
}

// The role holds height divided by width: Letter portrait gives 792/612, about 1.29, and a
// landscape page gives less than 1.
double aspectOf(PdfDrawingViewer& viewer, int page)
{
    return viewer.pages()->data(viewer.pages()->index(page), Qt::UserRole + 1).toDouble();
}

// Shown as landscape although its MediaBox is A0 portrait: its /Rotate is 90.
void expectTurnedPage(PdfDrawingViewer& viewer)
{
    // ASSERT macros leave only this helper, and the calling test goes on after a failure.
    ASSERT_TRUE(loaded(viewer));
    ASSERT_EQ(viewer.error(), QString());
    ASSERT_EQ(viewer.pageCount(), 1);
    // 2384/3370 is about 0.707. With the rotation ignored it would be about 1.414, far outside the
    // tolerance.
    EXPECT_NEAR(aspectOf(viewer, 0), 2384.0 / 3370.0, 0.001);
}

// Shows `bytes` until its first page has been drawn.
void showReady(PdfDrawingViewer& viewer, const QByteArray& bytes)
{
    viewer.setSource(bytes);
    ASSERT_TRUE(loaded(viewer));
    ASSERT_EQ(viewer.error(), QString());
    drawn(viewer, 0, QSize(200, 140));
    ASSERT_TRUE(viewer.ready());
}

TEST(PdfDrawingViewer, ButtonsStepTheZoomWithinItsLimitsAndFitWidthResetsIt)
{
    PdfDrawingViewer viewer;
    // Each press adds 0.15, so twenty presses go exactly from 1.0 to 4.0; one more must change
    // nothing.
    for (int press = 0; press < 20; ++press)
        viewer.zoomIn();
    EXPECT_DOUBLE_EQ(viewer.zoom(), 4.0);
    EXPECT_EQ(viewer.zoomPct(), 400);
    EXPECT_FALSE(viewer.fitMode());
    viewer.zoomIn();
    EXPECT_DOUBLE_EQ(viewer.zoom(), 4.0);

    viewer.fitWidth();
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.0);
    EXPECT_TRUE(viewer.fitMode());

    // Steps of 0.15 down from 1.0. After 0.25 the next would be 0.10, so it stops at 0.2, and the
    // repeated 0.2 shows that it stays there.
    const std::vector<double> down = {0.85, 0.7, 0.55, 0.4, 0.25, 0.2, 0.2};
    for (const double expected : down) {
        viewer.zoomOut();
        EXPECT_DOUBLE_EQ(viewer.zoom(), expected);
    }
    EXPECT_EQ(viewer.zoomPct(), 20);
    EXPECT_FALSE(viewer.fitMode());
}

TEST(PdfDrawingViewer, CtrlWheelZoomsInTenthsOnlyOnceAPageIsDrawn)
{
    PdfDrawingViewer viewer;
    viewer.setSource(fixture("P0011_REV_E.pdf"));
    // The result tells whether the wheel was used for zooming. 120 is one notch in Qt's wheel
    // units, and its sign gives the direction.
    EXPECT_FALSE(viewer.wheelZoom(120)) << "before the first page the wheel scrolls";
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.0);
    ASSERT_TRUE(loaded(viewer));
    drawn(viewer, 0, QSize(300, 212));
    ASSERT_TRUE(viewer.ready());

    for (int press = 0; press < 19; ++press)
        viewer.zoomIn(); // 3.85
    EXPECT_TRUE(viewer.wheelZoom(120));
    EXPECT_DOUBLE_EQ(viewer.zoom(), 3.95);
    // 3.95 plus a tenth would be 4.05, so the zoom is cut to 4.0. At the limit the wheel still
    // counts as used.
    EXPECT_TRUE(viewer.wheelZoom(120));
    EXPECT_DOUBLE_EQ(viewer.zoom(), 4.0);
    EXPECT_TRUE(viewer.wheelZoom(120));
    EXPECT_DOUBLE_EQ(viewer.zoom(), 4.0);

    viewer.fitWidth();
    for (int press = 0; press < 5; ++press)
        viewer.zoomOut(); // 0.25
    // 0.25 less a tenth would be 0.15, below the lower limit, so 0.2 is expected.
    EXPECT_TRUE(viewer.wheelZoom(-120));
    EXPECT_DOUBLE_EQ(viewer.zoom(), 0.2);
    EXPECT_FALSE(viewer.fitMode());
    EXPECT_TRUE(viewer.wheelZoom(-120));
    EXPECT_DOUBLE_EQ(viewer.zoom(), 0.2);
}

TEST(PdfDrawingViewer, PagesAreDrawnOnWhitePaperAtTheAskedPixelSize)
{
    PdfDrawingViewer viewer;
    viewer.setSource(fixture("sizes.pdf"));
    // No events have run since setSource, so loading has to be set before that call returns.
    EXPECT_TRUE(viewer.loading());
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Ładowanie…"));
    ASSERT_TRUE(loaded(viewer));
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_FALSE(viewer.ready()) << "parsed, not yet drawn";
    EXPECT_EQ(viewer.statusText(), QString());
    // Every page keeps its own proportions: Letter portrait, a wide strip, Letter landscape.
    EXPECT_NEAR(aspectOf(viewer, 0), 792.0 / 612.0, 0.001);
    EXPECT_NEAR(aspectOf(viewer, 1), 323.0 / 649.0, 0.001);
    EXPECT_NEAR(aspectOf(viewer, 2), 612.0 / 792.0, 0.001);

    // One pixel per point of a landscape Letter page, so the picture has the page's own
    // proportions.
    const QImage page = drawn(viewer, 2, QSize(792, 612));
    EXPECT_EQ(page.size(), QSize(792, 612));
    EXPECT_TRUE(viewer.ready());
    EXPECT_EQ(viewer.statusText(), QStringLiteral("3 stron"));
    // QColor made from a pixel value ignores alpha, so a transparent black pixel left unpainted
    // would read as black and fail.
    EXPECT_EQ(QColor(page.pixel(1, 1)), QColor(Qt::white));

    PdfDrawingViewer single;
    showReady(single, fixture("P0011_REV_E.pdf"));
    EXPECT_EQ(single.statusText(), QStringLiteral("1 strona"));
}

TEST(PdfDrawingViewer, ANewSourceStartsAfreshButTheSameArrayAgainChangesNothing)
{
    PdfDrawingViewer viewer;
    const QByteArray drawing = fixture("P0011_REV_E.pdf");
    showReady(viewer, drawing);
    // Moves zoom and overlay away from their defaults, so that a reset by the next call would
    // show.
    viewer.zoomIn();
    viewer.openExpanded();
    ASSERT_TRUE(viewer.expanded());

    viewer.setSource(drawing);
    EXPECT_TRUE(viewer.ready());
    EXPECT_FALSE(viewer.loading());
    EXPECT_TRUE(viewer.expanded());
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.15);

    // Built from pointer and length, this array has the same bytes in storage of its own. It
    // counts as a new source, so equal content alone does not keep the state.
    const QByteArray sameContent(drawing.constData(), drawing.size());
    viewer.setSource(sameContent);
    EXPECT_FALSE(viewer.ready());
    EXPECT_TRUE(viewer.loading());
    EXPECT_FALSE(viewer.expanded());
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.0);
    EXPECT_TRUE(viewer.fitMode());
    ASSERT_TRUE(loaded(viewer));
    EXPECT_EQ(viewer.pageCount(), 1);

    // An empty array takes the source away at once; there is no load to wait for.
    viewer.setSource({});
    EXPECT_FALSE(viewer.hasSource());
    EXPECT_FALSE(viewer.loading());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.pages()->rowCount(), 0);
    EXPECT_EQ(viewer.statusText(), QString());
}

TEST(PdfDrawingViewer, TheOverlayOpensOnlyOnceAPageIsDrawn)
{
    PdfDrawingViewer viewer;
    viewer.setSource(fixture("P0011_REV_E.pdf"));
    viewer.openExpanded();
    EXPECT_FALSE(viewer.expanded());
    ASSERT_TRUE(loaded(viewer));
    viewer.openExpanded();
    EXPECT_FALSE(viewer.expanded()) << "parsed is not drawn";
    drawn(viewer, 0, QSize(100, 70));
    viewer.openExpanded();
    EXPECT_TRUE(viewer.expanded());
    viewer.closeExpanded();
    EXPECT_FALSE(viewer.expanded());
}

TEST(PdfDrawingViewer, UnreadableFilesAreToldInPolishAndTheNextSourceClearsTheError)
{
    const std::vector<std::pair<const char*, QByteArray>> unreadable = {
        {"truncated drawing", fixture("truncated-P0017_REV_B.pdf")},
        {"not a PDF at all", QByteArrayLiteral("ISO-10303-21;\nHEADER;")},
        {"PDF header only", QByteArrayLiteral("%PDF-1.7\n")},
    };
    for (const auto& [what, bytes] : unreadable) {
        PdfDrawingViewer viewer;
        viewer.setSource(bytes);
        ASSERT_TRUE(loaded(viewer)) << what;
        EXPECT_EQ(viewer.error(), kUnreadable) << what;
        EXPECT_FALSE(viewer.ready()) << what;
        EXPECT_FALSE(viewer.passwordNeeded()) << what;
        EXPECT_TRUE(viewer.hasSource()) << what << ": the source stays set";
        EXPECT_FALSE(viewer.wheelZoom(120)) << what;

        viewer.setSource(fixture("P0011_REV_E.pdf"));
        // Checked before the new load has ended, so the old error must go as soon as a source is
        // set.
        EXPECT_EQ(viewer.error(), QString()) << what;
        ASSERT_TRUE(loaded(viewer)) << what;
        EXPECT_EQ(viewer.pageCount(), 1) << what;

        // Brings the error back first. After the good file it was already empty, and clearing the
        // source would prove nothing.
        viewer.setSource(bytes);
        ASSERT_TRUE(loaded(viewer)) << what;
        viewer.setSource({});
        EXPECT_EQ(viewer.error(), QString()) << what;
    }
}

TEST(PdfDrawingViewer, AProtectedFileOpensWithItsPasswordOnly)
{
    PdfDrawingViewer viewer;
    viewer.setSource(fixture("pr6531_1.pdf"));
    ASSERT_TRUE(loaded(viewer));
    EXPECT_TRUE(viewer.passwordNeeded());
    EXPECT_EQ(viewer.error(), QStringLiteral("Nie udało się wczytać PDF: plik jest zabezpieczony hasłem"));

    // unlock starts another load, so its outcome has to be waited for as after setSource. A wrong
    // password gets a different message from a password not yet given.
    viewer.unlock(QStringLiteral("qwerty"));
    ASSERT_TRUE(loaded(viewer));
    EXPECT_TRUE(viewer.passwordNeeded());
    EXPECT_EQ(viewer.error(), QStringLiteral("Nie udało się wczytać PDF: podane hasło jest nieprawidłowe"));
    EXPECT_EQ(viewer.pageCount(), 0);

    viewer.unlock(QStringLiteral("asdfasdf"));
    ASSERT_TRUE(loaded(viewer));
    EXPECT_FALSE(viewer.passwordNeeded());
    EXPECT_EQ(viewer.error(), QString());
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_NEAR(aspectOf(viewer, 0), 390.0 / 576.0, 0.001);
    // Half of 576 by 390, the proportions checked just above.
    drawn(viewer, 0, QSize(288, 195));
    EXPECT_TRUE(viewer.ready());

    // The password opened that file only; the same file given anew asks again.
    const QByteArray again = fixture("pr6531_1.pdf");
    // `again` was read from disk anew and shares no storage with the first array, so it is a new
    // source to the viewer.
    viewer.setSource(again);
    ASSERT_TRUE(loaded(viewer));
    EXPECT_TRUE(viewer.passwordNeeded());
}

TEST(PdfDrawingViewer, FilesEncryptedWithAnEmptyPasswordOpenWithoutAsking)
{
    PdfDrawingViewer viewer;
    viewer.setSource(fixture("pr6531_2.pdf"));
    ASSERT_TRUE(loaded(viewer));
    EXPECT_EQ(viewer.error(), QString());
    EXPECT_FALSE(viewer.passwordNeeded());
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_NEAR(aspectOf(viewer, 0), 792.0 / 612.0, 0.001);
    // Its red line of text is drawn on the white page.
    const QImage page = drawn(viewer, 0, QSize(612, 792));
    // Counts pixels that differ from white. Over 100 of the 484,704 is enough to show that text
    // was drawn, without depending on glyph shapes or smoothing.
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            inked += page.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
    EXPECT_GT(inked, 100);
}

TEST(PdfDrawingViewer, PagesKeepTheirRotationAlsoWhenDecrypted)
{
    PdfDrawingViewer plain;
    plain.setSource(fixture("issue14497.pdf"));
    expectTurnedPage(plain);
    const QImage page = drawn(plain, 0, QSize(600, 424));
    EXPECT_EQ(page.size(), QSize(600, 424));

    PdfDrawingViewer decrypted;
    // The same page goes through encryption and must give the same proportions as the plain file.
    decrypted.setSource(lockedWithEmptyPassword(fixture("issue14497.pdf")));
    expectTurnedPage(decrypted);
}

} // namespace
} // namespace wycenix
