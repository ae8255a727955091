/*
 * Registers the commands that reach network services, giving each a name, a handler and
 * descriptors of its arguments. The handlers only forward to the fetching and analysing functions,
 * passing the request control along. They capture references to the context and its installation
 * settings, not copies, so both must outlive the table's use of the handlers.
 */
#include "wycenix/core/Announcements.h"
#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/DrawingAnalysis.h"
#include "wycenix/core/ExchangeRate.h"

namespace wycenix {

void registerNetworkCommands(CommandTable& table)
{
    const CoreContext& context = table.context();
    const InstallationSettings& installation = context.installation;
    table.addNetwork(
        "fetch_exchange_rate",
        [&installation](const RequestControl& control, const std::string& currency) {
            return fetchExchangeRate(installation.nbpServiceUrl, currency, control);
        },
        args::Text{"currency"});
    table.addNetwork("fetch_messages", [&installation](const RequestControl& control) {
        return fetchAnnouncements(installation, control);
    });
    // The descriptors follow the order of the handler's parameters after the control.
    table.addNetwork(
        "analyze_drawing_with_ai",
        [&context](const RequestControl& control, std::optional<std::string> pdfBase64,
                   std::optional<std::string> stepSnapshotBase64, bool hasStepModel,
                   std::vector<std::string> knownMaterials, std::vector<std::string> knownOperations,
                   std::vector<std::string> knownServices) {
            // The braces fill the request by position. The two optional texts share a type, as do
            // the three lists, so swapping them would still compile.
            return analyzeDrawingWithAi(context,
                                        {std::move(pdfBase64), std::move(stepSnapshotBase64), hasStepModel,
                                         std::move(knownMaterials), std::move(knownOperations),
                                         std::move(knownServices)},
                                        control);
        },
        args::OptionalText{"pdfBase64"}, args::OptionalText{"stepSnapshotBase64"},
        args::Boolean{"hasStepModel"}, args::TextList{"knownMaterials"}, args::TextList{"knownOperations"},
        args::TextList{"knownServices"});
}

} // namespace wycenix
