#pragma once

#include <QString>
#include <QVariantList>

namespace wycenix {

// The sidebar's main navigation, in order: each entry as {path, label, icon}.
QVariantList navigationEntries();

// An entry (or the settings link) is active while the current path is its path or lies
// below it: "/offers" stays active on "/offers/OF1/c/C2", but not on "/offers-x".
bool isEntryActive(const QString& entryPath, const QString& currentPath);

} // namespace wycenix
