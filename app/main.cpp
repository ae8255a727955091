/*
 * Starts the application: reads the command line, chooses the platform services, builds the
 * application context, loads the QML window and runs the event loop. Arguments are checked before
 * the services and the context are made, so a bad one ends the process with a message and exit
 * code 1. A screenshot run takes the same path with scripted services instead of native ones.
 * Services, context and engine are locals declared in order of dependence; they are destroyed in
 * reverse, so the QML is gone before the context it uses, and the context before its services.
 */
#include "AppContext.h"
#include "ScreenshotRun.h"
#include "platform/NativePlatformServices.h"
#include "platform/ScriptedPlatformServices.h"
#include "shell/QmlSetup.h"
#include "shell/QtTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <memory>

// The QML module is linked in statically, so its plugin has to be named here to be registered. The
// macro must stand outside any namespace.
Q_IMPORT_QML_PLUGIN(WycenixPlugin)

namespace {

// Logs the message and gives back the exit code, so main can report and leave in one return
// statement.
int fail(const QString& message)
{
    qCritical("error while running Wycenix: %s", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before the parser processes arguments and before any window or icon is made; it
    // also removes the options Qt itself understands from the argument list.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wycenix"));
    // This is the text --version prints.
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setOrganizationDomain(QStringLiteral("trasbit.pl"));
    // The menu entry's name: desktops match the window to it (and to its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.trasbit.wycenix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Wycenix/icons/logo.svg")));
    // Without Qt's catalogs its own texts stay English; nothing else depends on them.
    wycenix::installQtPolish(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wycenix — wyceny obróbki skrawaniem"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"),
                                            QStringLiteral("Zamyka program, gdy okno jest gotowe (testy)."));
    const QCommandLineOption workspace(
        QStringLiteral("workspace"),
        QStringLiteral("Otwiera ten folder wycen tylko na czas tego uruchomienia."), QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Zapisuje ekran ROUTE do pliku PNG podanego jako argument "
                       "i kończy program."),
        QStringLiteral("ROUTE"));
    const QCommandLineOption theme(QStringLiteral("theme"),
                                   QStringLiteral("Motyw tego uruchomienia: light lub dark."),
                                   QStringLiteral("light|dark"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Rozmiar okna, np. 1400x900."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption expanded(
        QStringLiteral("expanded-sidebar"),
        QStringLiteral("Zaczyna z rozwiniętym paskiem bocznym (zrzuty ekranu)."));
    const QCommandLineOption drop(
        QStringLiteral("drop"),
        QStringLiteral("Upuszcza ten plik na okno przed zrzutem ekranu (można powtarzać)."),
        QStringLiteral("FILE"));
    const QCommandLineOption keys(
        QStringLiteral("keys"),
        QStringLiteral("Wpisuje ten tekst klawisz po klawiszu i Enter, jak czytnik kodów, przed zrzutem "
                       "ekranu (można powtarzać)."),
        QStringLiteral("TEXT"));
    parser.addOptions({quitAfterStart, workspace, screenshot, theme, size, expanded, drop, keys});
    parser.addPositionalArgument(QStringLiteral("FILE.png"),
                                 QStringLiteral("Plik zrzutu ekranu (z --screenshot)."));
    // Ends the process by itself for --help, --version and unknown options, so nothing below runs
    // for those.
    parser.process(app);

    const bool headlessShot = parser.isSet(screenshot);
    if (headlessShot && parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("--screenshot needs ROUTE and FILE.png"));
    // The value is empty when the option is not given; an empty themeOverride then means that no
    // theme was asked for.
    const QString themeName = parser.value(theme);
    if (!themeName.isEmpty() && themeName != QLatin1String("light") && themeName != QLatin1String("dark"))
        return fail(QStringLiteral("--theme takes light or dark"));
    // A default QSize is invalid, which stands for "no size given" here and again before the
    // resize. Only a size that was given but could not be parsed is an error.
    const QSize windowSize = parser.isSet(size) ? wycenix::parseWindowSize(parser.value(size)) : QSize();
    if (parser.isSet(size) && !windowSize.isValid())
        return fail(QStringLiteral("--size takes WIDTHxHEIGHT, e.g. 1400x900"));

    // Headless runs must never wait for a dialog.
    std::unique_ptr<wycenix::PlatformServices> platform;
    // A second, non-owning pointer to the native services, because setWindow is called on that
    // type while `platform` holds only the interface. It stays null in a screenshot run.
    wycenix::NativePlatformServices* native = nullptr;
    if (headlessShot) {
        platform = std::make_unique<wycenix::ScriptedPlatformServices>();
    } else {
        auto desktop = std::make_unique<wycenix::NativePlatformServices>();
        native = desktop.get();
        platform = std::move(desktop);
    }

    wycenix::AppContext::Options options;
    // A relative folder is resolved now, against the directory the program was started from.
    if (parser.isSet(workspace))
        options.workspaceOverride = QDir(parser.value(workspace)).absolutePath();
    options.themeOverride = themeName;
    options.expandedSidebar = parser.isSet(expanded);
    // The application context is built before the window opens; without it nothing can run.
    wycenix::Result<wycenix::CoreContext> core = wycenix::CoreContext::forThisProcess();
    if (!core)
        return fail(QString::fromStdString(core.error()));
    wycenix::AppContext context(std::move(core).value(), *platform, options);

    QQmlApplicationEngine engine;
    wycenix::prepareQml(engine);
    // Must come before load(), since initial properties are applied while the root object is being
    // created.
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&context)}});
    // Queued because exit() does nothing before exec() has started the event loop; the call then
    // waits until the loop runs.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
    // load() returns nothing, so success is judged by the root object: there must be one, and it
    // must be a window.
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window == nullptr)
        return fail(QStringLiteral("the main window could not be created"));
    // The services were made before any window existed, so they get it here, ahead of
    // context.start.
    if (native != nullptr)
        native->setWindow(window);
    context.fileDrop()->watch(window);
    if (windowSize.isValid())
        window->resize(windowSize);

    // Comes after the window has its services, its drop handling and its requested size, so that
    // starting finds them in place.
    context.start(window);
    if (headlessShot) {
        // Dropped files become absolute paths, and both lists keep the order of the command line.
        // They are read only here, so --drop and --keys have no effect without --screenshot.
        wycenix::ScreenshotInput input;
        for (const QString& file : parser.values(drop))
            input.dropped << QFileInfo(file).absoluteFilePath();
        input.typed = parser.values(keys);
        // Only sets the capture up; the event loop below still has to run. As the other branch is
        // an else, --quit-after-start is ignored in a screenshot run.
        wycenix::screenshotWhenStarted(context, *window, parser.value(screenshot),
                                       parser.positionalArguments().first(), input);
    } else if (parser.isSet(quitAfterStart))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
