#include "AppContext.h"
#include "platform/ScriptedPlatformServices.h"
#include "shell/QmlSetup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(WycenixPlugin)

namespace wycenix {
namespace {

QStringList g_warnings;

// Any warning of the QML engine or Qt Quick counts as a failure of the screen that caused it.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

class QmlSmoke : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

TEST_F(QmlSmoke, EveryRouteOpensWithoutWarnings)
{
    ScriptedPlatformServices platform;
    AppContext context(platform, {});
    QQmlApplicationEngine engine;
    prepareQml(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&context)}});
    engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty()) << g_warnings.join(u'\n').toStdString();
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    context.start();

    const char* routes[] = {"/",
                            "/onboarding",
                            "/dashboard",
                            "/statistics",
                            "/offers",
                            "/offers/OF1",
                            "/offers/OF1/print",
                            "/offers/OF1/c/C1",
                            "/production",
                            "/production/Z1",
                            "/production/Z1/c/L1",
                            "/production/Z1/c/L1/print",
                            "/production-scan",
                            "/clients",
                            "/settings",
                            "/nowhere"};
    for (const char* route : routes) {
        context.router()->navigate(QString::fromUtf8(route));
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->grabWindow().isNull()) << route;
        EXPECT_TRUE(g_warnings.isEmpty()) << route << ": " << g_warnings.join(u'\n').toStdString();
        g_warnings.clear();
    }
    for (const QString theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        context.toggleTheme();
        context.shell()->toggleSidebar();
        EXPECT_FALSE(window->grabWindow().isNull()) << theme.toStdString();
        EXPECT_TRUE(g_warnings.isEmpty())
            << theme.toStdString() << ": " << g_warnings.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace wycenix
