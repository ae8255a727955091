/*
 * Loads Qt's Polish catalog and installs it in the application, handing back the translator only
 * if both steps succeed.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace wycenix {

QTranslator* installQtPolish(QCoreApplication& app, const QString& directory)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qt"),
                          QStringLiteral("_"), directory) ||
        !QCoreApplication::installTranslator(translator)) {
        // Otherwise the unused translator would live on as a child of `app`.
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace wycenix
