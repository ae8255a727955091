#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QQuickWindow;

namespace wycenix {

class AppContext;

// What is done to the shown screen before its picture, in this order.
struct ScreenshotInput {
    QStringList dropped; // files dropped on the window
    QStringList typed;   // texts typed key by key, each ended with Enter, as a hand-held scanner does
};

// Renders one route into a PNG once the stores have loaded and the screen has settled, then
// ends the program: exit code 0 when the picture was written, 1 otherwise. A fragment after the
// route ("/offers#createDialogOpen") names a property of the screen turned on before the picture
// (a dialog shown open); then `input` is given to the window.
void screenshotWhenStarted(AppContext& context, QQuickWindow& window, const QString& route,
                           const QString& file, const ScreenshotInput& input = {});

// Types `text` into the window's focused item one key press and release per character, then
// presses Enter.
void typeLikeScanner(QQuickWindow& window, const QString& text);

// "1400x900" → QSize; an invalid size for anything else.
QSize parseWindowSize(const QString& text);

} // namespace wycenix
