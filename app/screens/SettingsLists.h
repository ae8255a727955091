#pragma once

#include "wycenix/domain/AppSettings.h"

#include <QString>
#include <QStringList>

namespace wycenix {

// The columns of each list's table; the first is the id.
QStringList userFields();
QStringList materialFields();
QStringList operationFields();
QStringList serviceFields();
QStringList clientFields();

// Calls `visit` with the settings list named `list` ("users", "materials", "operations",
// "externalServices", "clients"); false for any other name.
template <class Visit> bool visitSettingsList(AppSettings& settings, const QString& list, Visit&& visit)
{
    if (list == QLatin1String("users"))
        visit(settings.users);
    else if (list == QLatin1String("materials"))
        visit(settings.materials);
    else if (list == QLatin1String("operations"))
        visit(settings.operations);
    else if (list == QLatin1String("externalServices"))
        visit(settings.externalServices);
    else if (list == QLatin1String("clients"))
        visit(settings.clients);
    else
        return false;
    return true;
}

} // namespace wycenix
