#pragma once

#include "RouteTable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// The application's one navigation state: the current path and the screen it shows.
// Setting a path opens that screen; the shell creates a fresh screen on every navigation.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Router belongs to the application context")
    Q_PROPERTY(QString path READ path NOTIFY navigated)
    Q_PROPERTY(QString screen READ screen NOTIFY navigated)
    Q_PROPERTY(QVariantMap params READ params NOTIFY navigated)

public:
    explicit Router(QObject* parent = nullptr);

    QString path() const { return m_route.path; }
    QString screen() const { return m_route.screen; }
    QVariantMap params() const { return m_route.params; }

    // A parameter of the current route, read once: unlike `params`, a call binds nothing, so a
    // screen built for one offer keeps it while the next route is being set up.
    Q_INVOKABLE QString param(const QString& name) const { return m_route.params.value(name).toString(); }

    Q_INVOKABLE void navigate(const QString& path);

signals:
    // Before the route changes: the screen that shows commits what it holds and lets go.
    void leaving();
    void navigated();

private:
    ResolvedRoute m_route;
};

} // namespace wycenix
