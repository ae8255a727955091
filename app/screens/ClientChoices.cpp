/*
 * Builds the picker's entries with the no-client entry first, so the client at position i of the
 * input stands at i + 1 and an empty input still gives one entry.
 */
#include "ClientChoices.h"

#include <QVariantMap>

namespace wycenix {

QVariantList clientChoices(const std::vector<Client>& clients)
{
    QVariantList choices{QVariantMap{{QStringLiteral("id"), QString()},
                                     {QStringLiteral("company"), QStringLiteral("— wybierz —")}}};
    for (const Client& client : clients)
        choices.push_back(QVariantMap{{QStringLiteral("id"), QString::fromStdString(client.id)},
                                      {QStringLiteral("company"), QString::fromStdString(client.company)}});
    return choices;
}

} // namespace wycenix
