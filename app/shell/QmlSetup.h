#pragma once

class QQmlEngine;

namespace wycenix {

// Prepares an engine for the program's QML: the controls style the screens are drawn for
// and the built-in icons. Call before loading anything.
void prepareQml(QQmlEngine& engine);

} // namespace wycenix
