/*
 * Prints the costs, prices and totals of an offer as JSON, and holds the steps by which other
 * verbs open a workspace and find an offer. openOffer joins openWorkspace and findOffer and tells
 * failures on standard error, while those two leave the telling to their caller. Prices are
 * computed in the base currency, then shown in the offer's own.
 */
#include "QuoteVerb.h"

#include "Usage.h"
#include "WorkspaceSession.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/DocumentText.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/OfferTotals.h"

#include <filesystem>
#include <iostream>

namespace wycenix::cli {
namespace {

// Pairs the unrounded number, for scripts, with the formatted text, for people.
Json amount(double value, const std::string& currency)
{
    return Json{{"value", value}, {"text", formatMoney(value, currency)}};
}

// These figures are not divided by the offer's rate, so they differ from the unitPrice and
// lineValue beside them when the rate isn't 1.
Json breakdownJson(const CostBreakdown& cost)
{
    return Json{
        {"stockVolumeCm3", cost.stockVolumeCm3},
        {"stockMassKg", cost.stockMassKg},
        {"materialCostPerPart", cost.materialCostPerPart},
        {"machiningCostPerPart", cost.machiningCostPerPart},
        {"setupCostPerPart", cost.setupCostPerPart},
        {"programmingCostPerPart", cost.programmingCostPerPart},
        {"postProcessingPerPart", cost.postProcessingPerPart},
        {"otherCostsPerPart", cost.otherCostsPerPart},
        {"shippingPerPart", cost.shippingPerPart},
        {"costPerPart", cost.costPerPart},
        {"marginPerPart", cost.marginPerPart},
        {"unitPrice", cost.unitPrice},
        {"totalPrice", cost.totalPrice},
        {"totalCost", cost.totalCost},
        {"totalMargin", cost.totalMargin},
    };
}

} // namespace

// Amounts in the offer's currency and in the base currency stand side by side here, so each
// amount() call has to name the right one. Among the totals, listValue and discountedValue are in
// the base currency, the others in the offer's.
Json quoteJson(const Offer& offer, const std::string& baseCurrency)
{
    // Base units for one unit of the offer's currency: at a rate of 4, a unit price of 200 is
    // shown as 50.
    const double rate = rateFor(offer, baseCurrency);
    Json components = Json::array();
    for (const OfferComponent& component : offer.components) {
        const CostBreakdown cost = computeComponentCost(component);
        components.push_back(Json{
            {"id", component.id},
            {"title", component.title},
            {"status", component.status},
            {"cost", breakdownJson(cost)},
            {"unitPrice", amount(cost.unitPrice / rate, offer.currency)},
            {"lineValue", amount(cost.totalPrice / rate, offer.currency)},
        });
    }
    return Json{
        {"number", offer.number},
        {"currency", offer.currency},
        {"components", std::move(components)},
        {"totals",
         Json{
             {"subtotal", amount(shownSubtotal(offer, baseCurrency), offer.currency)},
             {"transport", amount(shownTransport(offer, baseCurrency), offer.currency)},
             {"discount", amount(discountAmount(offer, baseCurrency), offer.currency)},
             {"netTotal", amount(netTotal(offer, baseCurrency), offer.currency)},
             {"listValue", amount(listValue(offer), baseCurrency)},
             {"discountedValue", amount(discountedValue(offer), baseCurrency)},
         }},
    };
}

std::optional<Offer> findOffer(WorkspaceSession& session, const std::string& wanted)
{
    // Only summaries are searched; the whole offer is loaded for the first match alone.
    for (const OfferSummary& offer : session.offers().summaries()) {
        if (offer.number == wanted || offer.folder == wanted) {
            auto whole = session.offers().wholeOffer(offer);
            // A match that can't be loaded also ends as nullopt, so callers report it as not
            // found. Later summaries are not tried.
            return whole ? std::move(whole).value() : std::nullopt;
        }
    }
    return std::nullopt;
}

Result<std::unique_ptr<WorkspaceSession>> openWorkspace(const std::string& workspace)
{
    std::error_code error;
    // With an error code, a path that can't be examined counts as no directory instead of
    // throwing.
    if (!std::filesystem::is_directory(workspace, error))
        return Error{"Folder roboczy nie istnieje: " + workspace};
    return WorkspaceSession::open(workspace);
}

std::optional<OpenedOffer> openOffer(const std::string& workspace, const std::string& wanted)
{
    auto session = openWorkspace(workspace);
    if (!session) {
        std::cerr << session.error() << '\n';
        return std::nullopt;
    }
    auto offer = findOffer(*session.value(), wanted);
    if (!offer) {
        std::cerr << "Nie znaleziono oferty: " << wanted << '\n';
        return std::nullopt;
    }
    // The session travels with the offer because callers still read settings and clients from it.
    return OpenedOffer{std::move(session).value(), std::move(*offer)};
}

int runQuote(std::span<char* const> arguments)
{
    if (arguments.size() != 2) {
        printUsage(std::cerr);
        return 2;
    }
    const auto opened = openOffer(arguments[0], arguments[1]);
    if (!opened)
        return 1;
    // Refers into the session that opened owns.
    const std::string& base = opened->session->settings().settings().defaultCurrency;
    std::cout << toDocumentText(quoteJson(opened->offer, base)) << '\n';
    return 0;
}

} // namespace wycenix::cli
