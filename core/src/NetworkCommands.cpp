#include "wycenix/core/Announcements.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/ExchangeRate.h"

namespace wycenix {

void registerNetworkCommands(CommandTable& table)
{
    const InstallationSettings& installation = table.context().installation;
    table.addNetwork(
        "fetch_exchange_rate",
        [&installation](const std::string& currency) {
            return fetchExchangeRate(installation.nbpServiceUrl, currency);
        },
        args::Text{"currency"});
    table.addNetwork("fetch_messages", [&installation] { return fetchAnnouncements(installation); });
}

} // namespace wycenix
