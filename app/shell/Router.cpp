/*
 * Swaps the current route between two signals, so directly connected `leaving` listeners still
 * read the old one.
 */
#include "Router.h"

namespace wycenix {

Router::Router(QObject* parent) : QObject(parent), m_route(resolveRoute({})) {}

void Router::navigate(const QString& path)
{
    emit leaving();
    m_route = resolveRoute(path);
    emit navigated();
}

} // namespace wycenix
