/*
 * Resolves a path by cutting it at slashes and comparing the pieces with each pattern of a fixed
 * table in turn. A pattern piece that starts with a colon captures the path's piece under that
 * name. A path that matches no pattern is resolved again as the fallback route.
 */
#include "RouteTable.h"

#include <QStringList>
#include <array>

namespace wycenix {

namespace {

struct RoutePattern {
    const char* pattern;
    const char* screen;
};

constexpr std::array<RoutePattern, 14> kRoutes{{
    {"onboarding", "Onboarding"},
    {"dashboard", "Dashboard"},
    {"statistics", "Statistics"},
    {"offers", "Offers"},
    {"offers/:offerId", "OfferDetail"},
    {"offers/:offerId/print", "OfferView"},
    {"offers/:offerId/c/:componentId", "ComponentEditor"},
    {"production", "ProductionList"},
    {"production/:orderId", "ProductionDetail"},
    {"production/:orderId/c/:componentId", "ProductionComponentView"},
    {"production/:orderId/c/:componentId/print", "ProductionCard"},
    {"production-scan", "ProductionScan"},
    {"clients", "Clients"},
    {"settings", "Settings"},
}};

constexpr const char* kFallback = "dashboard";

bool matches(const QStringList& pattern, const QStringList& pieces, QVariantMap& params)
{
    if (pattern.size() != pieces.size())
        return false;
    QVariantMap found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i].startsWith(u':'))
            found.insert(pattern[i].mid(1), pieces[i]);
        else if (pattern[i] != pieces[i])
            return false;
    }
    // Written only after a full match, so a pattern that fails halfway leaves the caller's map
    // untouched.
    params = found;
    return true;
}

} // namespace

ResolvedRoute resolveRoute(const QString& path)
{
    // Empty pieces are dropped, so "/offers//OF1/" matches "offers/:offerId" with offerId "OF1"
    // and comes back as "/offers/OF1".
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    for (const RoutePattern& route : kRoutes) {
        QVariantMap params;
        if (matches(QString::fromLatin1(route.pattern).split(u'/'), pieces, params))
            return {QString::fromLatin1(route.screen), u'/' + pieces.join(u'/'), params};
    }
    // Stops after one more call because kFallback is itself a pattern in kRoutes; without that
    // entry the recursion would not end.
    return resolveRoute(QString::fromLatin1(kFallback));
}

} // namespace wycenix
