#include "QmlSetup.h"

#include "IconProvider.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace wycenix {

void prepareQml(QQmlEngine& engine)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
}

} // namespace wycenix
