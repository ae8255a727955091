/*
 * Runs a table of pane states, each in the dark and the light theme, and saves one PNG per pair.
 * Every picture gets a new PaneWindow, so nothing set for one shot carries over to the next. A
 * shot's set function writes properties on the pane, its settled function is polled until loading
 * has ended, and the window is then grabbed.
 */
#include "PaneWindow.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <functional>

// A statically linked QML plugin has to be imported by name, or its types are not registered.
Q_IMPORT_QML_PLUGIN(WycenixPlugin)

// Pictures of the drawing pane in its states, in both themes, for the documentation and for
// looking at: `drawing_pane_shots FOLDER` under xvfb-run (Qt Quick 3D needs OpenGL).
namespace wycenix {
namespace {

// The name becomes part of the file name. set runs once, after the window is active, and settled
// is called repeatedly, so it must only read.
struct Shot {
    const char* name;
    std::function<void(QObject& pane)> set;
    std::function<bool(QObject& pane)> settled;
};

// Gives null when the property is missing or holds no object.
QObject* viewerOf(QObject& pane, const char* which)
{
    return pane.property(which).value<QObject*>();
}

// An error or an absent source also ends the wait, otherwise the empty pane would run into the
// timeout.
bool pdfSettled(QObject& pane)
{
    QObject* pdf = viewerOf(pane, "pdfViewer");
    return pdf->property("ready").toBool() || !pdf->property("error").toString().isEmpty() ||
           !pdf->property("hasSource").toBool();
}

// A viewer that does not exist yet counts as still loading.
bool modelSettled(QObject& pane)
{
    QObject* model = viewerOf(pane, "stepViewer");
    return model != nullptr && !model->property("loading").toBool();
}

// False when the window does not come up, the state does not settle within 20 seconds or the file
// cannot be written.
bool take(const Shot& shot, const QString& theme, const QDir& folder)
{
    PaneWindow shown(QSize(960, 640), theme);
    if (shown.window() == nullptr || !shown.showActive())
        return false;
    QObject& pane = *shown.pane();
    shot.set(pane);
    // qWaitFor keeps processing events, which lets loading go on while it polls.
    if (!QTest::qWaitFor([&] { return shot.settled(pane); }, 20000))
        return false;
    // Pages are drawn once their size has rested; the hint under them is fully shown halfway
    // through its animation.
    QTest::qWait(1700);
    // The spy is connected before the update is requested, so that no swapped frame is missed.
    QSignalSpy frames(shown.window(), &QQuickWindow::frameSwapped);
    shown.window()->update();
    // Running out of time here is not a failure; the window is grabbed anyway.
    QTest::qWaitFor([&] { return frames.count() >= 2; }, 5000);
    // The shot "pdf" in the dark theme becomes drawing-pdf-dark.png.
    const QString file =
        folder.filePath(QStringLiteral("drawing-%1-%2.png").arg(QLatin1String(shot.name), theme));
    // The folder must already exist, as save does not create it.
    return shown.window()->grabWindow().save(file);
}

} // namespace
} // namespace wycenix

// Exit code 0 means every picture was saved, 1 that at least one failed, 2 that the folder
// argument is missing.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qCritical("drawing_pane_shots FOLDER");
        return 2;
    }
    using wycenix::PaneWindow;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::vector<wycenix::Shot> shots = {
        {"empty", [](QObject&) {}, wycenix::pdfSettled},
        {"pdf",
         [](QObject& pane) {
             pane.setProperty("pdfData", PaneWindow::fixture("P0011_REV_E.pdf"));
             pane.setProperty("pdfName", QStringLiteral("P0011_REV_E.pdf"));
         },
         wycenix::pdfSettled},
        {"rotated", [](QObject& pane) { pane.setProperty("pdfData", PaneWindow::fixture("issue14497.pdf")); },
         wycenix::pdfSettled},
        {"protected", [](QObject& pane) { pane.setProperty("pdfData", PaneWindow::fixture("pr6531_1.pdf")); },
         wycenix::pdfSettled},
        {"overlay",
         [](QObject& pane) {
             pane.setProperty("pdfData", PaneWindow::fixture("P0019_REV_B.pdf"));
             pane.setProperty("drawingExpanded", true);
         },
         wycenix::pdfSettled},
        {"model",
         [](QObject& pane) {
             pane.setProperty("stepData", QByteArray("model"));
             pane.setProperty("measureEnabled", true);
         },
         wycenix::modelSettled},
        {"pair-3d",
         [](QObject& pane) {
             // Both documents are set, but only the model is waited for.
             pane.setProperty("pdfData", PaneWindow::fixture("P0011_REV_E.pdf"));
             pane.setProperty("pdfName", QStringLiteral("P0011_REV_E.pdf"));
             pane.setProperty("stepData", QByteArray("model"));
             pane.setProperty("stepName", QStringLiteral("kostka-40.step"));
             pane.setProperty("modelShown", true);
         },
         wycenix::modelSettled},
        {"wireframe",
         [](QObject& pane) {
             pane.setProperty("stepData", QByteArray("model"));
             QMetaObject::invokeMethod(wycenix::viewerOf(pane, "stepViewer"), "toggleWireframe");
         },
         wycenix::modelSettled},
        {"broken-model", [](QObject& pane) { pane.setProperty("stepData", QByteArray("zly")); },
         wycenix::modelSettled},
    };
    // Nine shots in two themes make 18 pictures. A failure is reported and counted, and the
    // remaining ones are still taken.
    int failed = 0;
    for (const wycenix::Shot& shot : shots)
        for (const QString theme : {QStringLiteral("dark"), QStringLiteral("light")})
            if (!wycenix::take(shot, theme, folder)) {
                qCritical("Nie udało się zrobić zrzutu %s (%s)", shot.name, qUtf8Printable(theme));
                ++failed;
            }
    return failed == 0 ? 0 : 1;
}
