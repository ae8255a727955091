#include "AppContext.h"
#include "platform/ScriptedPlatformServices.h"
#include "screens/OnboardingModel.h"
#include "shell/QmlSetup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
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

    // The whole interface on a real core in a temporary per-user folder; `workspace` empty for a
    // first start without one.
    QQuickWindow* open(const QString& workspace)
    {
        CoreContext core;
        core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
        core.nowMs = [] { return std::int64_t{1734220800000}; };
        m_context = std::make_unique<AppContext>(std::move(core), m_platform,
                                                 AppContext::Options{workspace, {}, false});
        prepareQml(m_engine);
        m_engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(m_context.get())}});
        m_engine.load(QUrl(QStringLiteral("qrc:/Wycenix/qml/Main.qml")));
        if (m_engine.rootObjects().isEmpty())
            return nullptr;
        m_context->start();
        return qobject_cast<QQuickWindow*>(m_engine.rootObjects().first());
    }

    void expectCleanFrame(QQuickWindow& window, const std::string& what)
    {
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.grabWindow().isNull()) << what;
        EXPECT_TRUE(g_warnings.isEmpty()) << what << ": " << g_warnings.join(u'\n').toStdString();
        g_warnings.clear();
    }

    QTemporaryDir m_root;
    ScriptedPlatformServices m_platform;
    std::unique_ptr<AppContext> m_context; // outlives the engine that shows it
    QQmlApplicationEngine m_engine;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(QmlSmoke, EveryRouteOpensWithoutWarnings)
{
    QQuickWindow* window = open(m_root.path() + QStringLiteral("/wyceny"));
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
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
        m_context->router()->navigate(QString::fromUtf8(route));
        expectCleanFrame(*window, route);
    }
    for (const char* theme : {"light", "dark"}) {
        m_context->toggleTheme();
        m_context->shell()->toggleSidebar();
        expectCleanFrame(*window, theme);
    }
}

TEST_F(QmlSmoke, FirstStartWalksThroughEveryOnboardingStep)
{
    QQuickWindow* window = open({});
    ASSERT_NE(window, nullptr) << g_warnings.join(u'\n').toStdString();
    EXPECT_EQ(m_context->router()->path(), QStringLiteral("/onboarding"));
    expectCleanFrame(*window, "onboarding");

    auto* screen = window->findChild<QObject*>(QStringLiteral("onboardingScreen"));
    ASSERT_NE(screen, nullptr);
    auto* onboarding = screen->property("vm").value<OnboardingModel*>();
    ASSERT_NE(onboarding, nullptr);
    m_platform.folderAnswers.enqueue(m_root.path() + QStringLiteral("/nowe wyceny"));
    onboarding->next();
    onboarding->pickWorkspace();
    onboarding->next();
    onboarding->setCompanyField(QStringLiteral("name"), QStringLiteral("Precyzja"));
    for (int step = 3; step <= OnboardingModel::kStepCount; ++step) {
        EXPECT_EQ(onboarding->step(), step);
        onboarding->addEntry(QStringLiteral("clients"));
        expectCleanFrame(*window, "step " + std::to_string(step));
        onboarding->next();
    }
    onboarding->finish();
    EXPECT_EQ(m_context->router()->path(), QStringLiteral("/dashboard"));
    expectCleanFrame(*window, "after the onboarding");
}

} // namespace
} // namespace wycenix
