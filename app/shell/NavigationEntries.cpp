/*
 * Supplies the sidebar's entries as maps for QML and decides which of them is highlighted for the
 * current path.
 */
#include "NavigationEntries.h"

#include <QVariantMap>

namespace wycenix {

QVariantList navigationEntries()
{
    const auto entry = [](const char* path, const char* label, const char* icon) {
        return QVariantMap{{QStringLiteral("path"), QString::fromUtf8(path)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("icon"), QString::fromUtf8(icon)}};
    };
    return {entry("/dashboard", "Pulpit", "dashboard"), entry("/offers", "Oferty", "offers"),
            entry("/production", "Produkcja", "production"), entry("/clients", "Klienci", "clients"),
            entry("/statistics", "Statystyki", "statistics")};
}

bool isEntryActive(const QString& entryPath, const QString& currentPath)
{
    // The slash limits the prefix to whole path segments; the equality test is still needed
    // because an entry's own path does not end in one.
    return currentPath == entryPath || currentPath.startsWith(entryPath + u'/');
}

} // namespace wycenix
