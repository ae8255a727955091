#pragma once

#include <QSize>
#include <QString>

class QQuickWindow;

namespace wycenix {

class AppContext;

// Renders one route into a PNG once the stores have loaded and the screen has settled, then
// ends the program: exit code 0 when the picture was written, 1 otherwise.
void screenshotWhenStarted(AppContext& context, QQuickWindow& window, const QString& route,
                           const QString& file);

// "1400x900" → QSize; an invalid size for anything else.
QSize parseWindowSize(const QString& text);

} // namespace wycenix
