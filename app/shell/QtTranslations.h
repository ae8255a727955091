#pragma once

class QCoreApplication;
class QString;
class QTranslator;

namespace wycenix {

// Qt's own texts (file and folder choosers, standard buttons, the text fields' context menus) in
// Polish, from Qt's catalogs in `directory` (qt_pl.qm and the modules it names). Returns the
// installed translator, owned by `app`, or nullptr when no catalog could be read: the program
// then runs with Qt's English texts.
QTranslator* installQtPolish(QCoreApplication& app, const QString& directory);

} // namespace wycenix
