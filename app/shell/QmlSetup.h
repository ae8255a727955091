#pragma once

class QQmlEngine;

namespace wycenix {

// Prepares an engine for the program's QML: the controls style the screens are drawn for, the
// built-in font of the signs desktop fonts lack, and the built-in icons. Call before loading
// anything.
void prepareQml(QQmlEngine& engine);

} // namespace wycenix
