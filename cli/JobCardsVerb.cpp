/*
 * Makes one PDF of job cards for a production order, with a sheet for each of the order's
 * component lines. composeCards does the work from opening the workspace to composing the PDF in
 * memory, and runJobCards writes the file and prints. The output path is therefore not touched
 * until composing has succeeded.
 */
#include "JobCardsVerb.h"

#include "HeadlessGui.h"
#include "JobCardPdf.h"
#include "QuoteVerb.h"
#include "Usage.h"
#include "WorkspaceSession.h"
#include "stores/ProductionStore.h"
#include "wycenix/core/AtomicReplace.h"
#include "wycenix/domain/Identifiers.h"

#include <algorithm>
#include <iostream>

namespace wycenix::cli {
namespace {

std::optional<ProductionOrder> findOrder(const ProductionStore& production, const std::string& wanted)
{
    const auto& orders = production.orders();
    const auto found = std::find_if(orders.begin(), orders.end(), [&](const ProductionOrder& order) {
        return order.number == wanted || order.folder == wanted;
    });
    // Returns a copy of the first match, so the result doesn't depend on the store's list staying
    // unchanged.
    return found == orders.end() ? std::nullopt : std::optional(*found);
}

// The whole run; a failure is the one line told on standard error.
Result<ComposedJobCards> composeCards(const std::string& workspace, const std::string& wanted)
{
    auto session = openWorkspace(workspace);
    if (!session)
        return Error{session.error()};
    auto production = session.value()->production();
    if (!production)
        return Error{production.error()};
    const auto order = findOrder(*production.value(), wanted);
    if (!order)
        return Error{"Nie znaleziono zlecenia produkcyjnego: " + wanted};
    const PlatformBridge& bridge = session.value()->bridge();
    // Read once, so that every sheet of the run gets the same time even if the clock passes
    // midnight meanwhile.
    const std::string today = nowIso(Sources::system());
    std::vector<JobCardSheet> sheets;
    for (const ProductionItem& line : order->components)
        sheets.push_back(jobCardSheet(bridge, *order, line, today));
    return composeJobCardPdf(*order, sheets, bridge, workspace);
}

} // namespace

int runJobCards(std::span<char* const> arguments)
{
    if (arguments.size() != 3) {
        printUsage(std::cerr);
        return 2;
    }
    // Has to exist before composeCards paints with Qt, and stays until the run ends.
    const HeadlessGui gui;
    const auto composed = composeCards(arguments[0], arguments[1]);
    if (!composed) {
        std::cerr << composed.error() << '\n';
        return 1;
    }
    const QByteArray& pdf = composed.value().pdf;
    // The size is passed explicitly because a PDF may hold zero bytes, at which a plain C string
    // would end.
    const auto written = replaceFileAtomically(
        arguments[2], std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    if (!written) {
        std::cerr << written.error() << '\n';
        return 1;
    }
    // Told only once the file is written; warnings leave the exit code at 0.
    for (const std::string& warning : composed.value().warnings)
        std::cerr << warning << '\n';
    return 0;
}

} // namespace wycenix::cli
