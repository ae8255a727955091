#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Wycenix"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("trasbit.pl"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wycenix — wyceny obróbki skrawaniem"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"),
                                            QStringLiteral("Zamyka program, gdy okno jest gotowe (testy)."));
    parser.addOption(quitAfterStart);
    parser.process(app);

    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        qCritical("error while running Wycenix: the main window could not be created");
        return 1;
    }
    if (parser.isSet(quitAfterStart))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
