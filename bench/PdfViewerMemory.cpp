// A PDF drawing in the drawing pane as the component editor shows it on a full-HD screen (without a
// display on the offscreen platform, whose software renderer keeps textures in this process): opened,
// zoomed in with the + button to the largest zoom, scrolled a view at a time to the last page
// and back to the first, each view's pages drawn before the next step. Writes the run's time, CPU
// time and peak memory (maxRSS) to RESULTS.json against the 300 MB goal and prints them.
//   wycenix_bench_pdf_viewer FILE.pdf RESULTS.json
#include "AppContext.h"
#include "BenchResults.h"
#include "drawings/PdfDrawingViewer.h"
#include "drawings/PdfPageItem.h"
#include "platform/ScriptedPlatformServices.h"
#include "shell/QmlSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(WycenixPlugin)

using namespace wycenix;

namespace {

constexpr double kPeakLimitMB = 300;
constexpr int kDrawnWithinMs = 60000;

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The pages the list has made (those in view and in its cache); a list view's delegates are its
// items' children in the scene, not QObject children.
void collectPages(QQuickItem& item, QList<PdfPageItem*>& pages)
{
    for (QQuickItem* child : item.childItems()) {
        if (auto* page = qobject_cast<PdfPageItem*>(child))
            pages.append(page);
        collectPages(*child, pages);
    }
}

bool pagesDrawn(QQuickWindow& window)
{
    QList<PdfPageItem*> pages;
    collectPages(*window.contentItem(), pages);
    return !pages.isEmpty() &&
           std::all_of(pages.begin(), pages.end(), [](const PdfPageItem* page) { return page->drawn(); });
}

bool waitUntilDrawn(QQuickWindow& window)
{
    return QTest::qWaitFor([&] { return pagesDrawn(window); }, kDrawnWithinMs);
}

// Moves the pages a view at a time until `atEnd` holds, waiting at each step for the pictures.
bool scrollThrough(QQuickWindow& window, QQuickItem& pages, double step, const char* atEnd)
{
    while (!pages.property(atEnd).toBool()) {
        pages.setProperty("contentY", pages.property("contentY").toDouble() + step);
        pages.ensurePolished(); // the list makes the pages that came near the view
        if (!waitUntilDrawn(window))
            return false;
    }
    return true;
}

bool writeResults(const QString& path, const QString& file, double ms, double cpuMs, double peakMB)
{
    const QJsonObject measurement{{"case", "pdf.view"}, {"subject", "wycenix"}, {"file", file},
                                  {"ms", ms},           {"cpuMs", cpuMs},       {"peakMB", peakMB}};
    return bench::writeResults(path, {measurement}, {bench::goal("pdf.view.memory", peakMB, kPeakLimitMB)});
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: wycenix_bench_pdf_viewer FILE.pdf RESULTS.json\n", stderr);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString drawingPath = QString::fromLocal8Bit(argv[1]);
    QFile drawing(drawingPath);
    if (!drawing.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = drawing.readAll();

    QTemporaryDir root;
    CoreContext core;
    core.userDataDir = (root.path() + QStringLiteral("/user")).toStdString();
    ScriptedPlatformServices platform;
    AppContext context(std::move(core), platform, AppContext::Options{});
    QQmlEngine engine;
    prepareQml(engine);
    // The editor's pane: 36 % of a maximised full-HD window, the window's height.
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import Wycenix
        ApplicationWindow {
            id: window
            required property AppContext app
            property alias pane: pane
            width: 1920
            height: 1080
            visible: true
            DrawingPane {
                id: pane
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.margins: 16
                width: parent.width * 0.36
                app: window.app
            }
        })"),
                      QUrl(QStringLiteral("qrc:/Wycenix/qml/PdfViewerBench.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&context)}})));
    if (!window) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    QObject* pane = window->property("pane").value<QObject*>();
    auto* viewer = pane->property("pdfViewer").value<PdfDrawingViewer*>();
    auto* pages = pane->findChild<QQuickItem*>(QStringLiteral("pdfPages"));

    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuMilliseconds();
    pane->setProperty("pdfData", bytes);
    if (!QTest::qWaitFor([&] { return viewer->ready(); }, kDrawnWithinMs)) {
        std::fprintf(stderr, "the drawing was not shown: %s\n", qUtf8Printable(viewer->error()));
        return 1;
    }
    while (viewer->zoom() < PdfDrawingViewer::kMaxZoom)
        viewer->zoomIn();
    const double step = pages->height();
    if (!waitUntilDrawn(*window) || !scrollThrough(*window, *pages, step, "atYEnd") ||
        !scrollThrough(*window, *pages, -step, "atYBeginning")) {
        std::fputs("the pages were not drawn in time\n", stderr);
        return 1;
    }
    const double ms = static_cast<double>(clock.elapsed());
    const double cpuMs = cpuMilliseconds() - cpuBefore;
    const double peakMB = peakMegabytes();
    const QString file = QFileInfo(drawingPath).fileName();
    std::printf(
        "PDF viewer, %s (%d pages) at %d %%: %.0f ms, CPU %.0f ms, peak %.1f MB — %s (goal: ≤ %.0f MB)\n",
        qUtf8Printable(file), viewer->pageCount(), viewer->zoomPct(), ms, cpuMs, peakMB,
        peakMB <= kPeakLimitMB ? "PASS" : "FAIL", kPeakLimitMB);
    return writeResults(QString::fromLocal8Bit(argv[2]), file, ms, cpuMs, peakMB) ? 0 : 1;
}
