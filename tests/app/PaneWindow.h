#pragma once

#include "AppContext.h"
#include "CubeMesh.h"
#include "drawings/StepMeshSource.h"
#include "platform/ScriptedPlatformServices.h"
#include "shell/QmlSetup.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

namespace wycenix {

// The drawing pane alone in a real window, as a host screen holds it, on a real application
// context whose STEP reader is scripted: any model file is a 40 mm cube, "zly" a damaged file.
// `theme` "dark" or "light" (the theme of a first start when empty).
class PaneWindow {
public:
    explicit PaneWindow(QSize size = {900, 640}, const QString& theme = {})
    {
        CoreContext core;
        core.userDataDir = (m_root.path() + QStringLiteral("/uzytkownik")).toStdString();
        core.nowMs = [] { return std::int64_t{1734220800000}; };
        m_context =
            std::make_unique<AppContext>(std::move(core), m_platform, AppContext::Options{{}, theme, false});
        m_context->setStepMeshSource(
            [this](const QByteArray& bytes, std::stop_token) -> Result<std::vector<StepMesh>> {
                ++reads;
                if (bytes.startsWith("zly"))
                    return Error{"plik STEP jest uszkodzony (3 błędów)"};
                return std::vector<StepMesh>{flatCubeMesh(40)};
            });
        prepareQml(m_engine);
        QQmlComponent component(&m_engine);
        component.setData(QByteArrayLiteral(R"(
            import QtQuick
            import QtQuick.Controls
            import Wycenix
            ApplicationWindow {
                id: window
                required property AppContext app
                property alias pane: pane
                visible: true
                color: Theme.background
                Binding {
                    target: Theme
                    property: "name"
                    value: window.app.themeName
                }
                DrawingPane {
                    id: pane
                    anchors.fill: parent
                    anchors.margins: 16
                    app: window.app
                }
            })"),
                          QUrl(QStringLiteral("qrc:/Wycenix/qml/PaneWindow.qml")));
        if (!component.isReady()) {
            qWarning("%s", qUtf8Printable(component.errorString()));
            return;
        }
        m_window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
            {{QStringLiteral("app"), QVariant::fromValue(m_context.get())}})));
        if (m_window)
            m_window->resize(size);
    }

    QQuickWindow* window() { return m_window.get(); }
    // Shown and active, so that keys reach its popups.
    bool showActive()
    {
        m_window->requestActivate();
        return QTest::qWaitForWindowActive(m_window.get());
    }
    QObject* pane() { return m_window ? m_window->property("pane").value<QObject*>() : nullptr; }
    AppContext& context() { return *m_context; }
    QQmlEngine& engine() { return m_engine; }

    static QByteArray fixture(const char* name)
    {
        QFile file(QStringLiteral(WYCENIX_FIXTURES_DIR "/") + QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::atomic_int reads = 0;

private:
    QTemporaryDir m_root;
    ScriptedPlatformServices m_platform;
    std::unique_ptr<AppContext> m_context; // outlives the engine that shows it
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace wycenix
