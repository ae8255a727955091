#include "QmlSetup.h"

#include "IconProvider.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace wycenix {

void prepareQml(QQmlEngine& engine)
{
    // The style can be chosen once per process, before the first engine loads any control.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
}

} // namespace wycenix
