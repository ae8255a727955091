/*
 * Decides by scheme alone whether a valid URL may be opened; one without a scheme is refused.
 */
#include "ExternalUrl.h"

namespace wycenix {

bool isOpenableUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

} // namespace wycenix
