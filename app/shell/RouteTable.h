#pragma once

#include <QString>
#include <QVariantMap>

namespace wycenix {

// Where a path leads: the screen's name, the path after redirects ("/" + route) and the
// route's parameters (offerId, orderId, componentId).
struct ResolvedRoute {
    QString screen;
    QString path;
    QVariantMap params;
};

// Maps a path such as "/offers/OF1/c/C7" onto its screen. Unknown and empty paths redirect
// to the dashboard. Leading and trailing slashes do not matter.
ResolvedRoute resolveRoute(const QString& path);

} // namespace wycenix
