#include "QmlSetup.h"

#include "IconProvider.h"

#include <QFont>
#include <QFontDatabase>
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
    // Signs of the interface that the usual desktop fonts lack ("⎘", "⧉"): registered, the font
    // is one Qt's fallback finds for them in any family.
    static const bool symbols = [] {
        return QFontDatabase::addApplicationFont(QStringLiteral(":/Wycenix/fonts/WycenixSymbols.ttf")) >= 0;
    }();
    Q_UNUSED(symbols);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
}

} // namespace wycenix
