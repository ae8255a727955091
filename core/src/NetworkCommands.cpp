#include "wycenix/core/Announcements.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/ExchangeRate.h"

namespace wycenix {

void registerNetworkCommands(CommandTable& table)
{
    const InstallationSettings& installation = table.context().installation;
    const RequestControl& control = table.requestControl();
    table.addNetwork(
        "fetch_exchange_rate",
        [&installation, &control](const std::string& currency) {
            return fetchExchangeRate(installation.nbpServiceUrl, currency, control);
        },
        args::Text{"currency"});
    table.addNetwork("fetch_messages",
                     [&installation, &control] { return fetchAnnouncements(installation, control); });
}

} // namespace wycenix
