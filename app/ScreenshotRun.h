#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QQuickWindow;

namespace wycenix {

class AppContext;

// Renders one route into a PNG once the stores have loaded and the screen has settled, then
// ends the program: exit code 0 when the picture was written, 1 otherwise. A fragment after the
// route ("/offers#createDialogOpen") names a property of the screen turned on before the picture
// (a dialog shown open); `dropped` files are then dropped on the window.
void screenshotWhenStarted(AppContext& context, QQuickWindow& window, const QString& route,
                           const QString& file, const QStringList& dropped = {});

// "1400x900" → QSize; an invalid size for anything else.
QSize parseWindowSize(const QString& text);

} // namespace wycenix
