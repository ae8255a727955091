/*
 * Writes one offer as a PDF at the given path and reports on it twice: JSON with page counts and
 * drawings on standard output, a line for each skipped drawing on standard error. The offer is
 * looked up through openOffer, whose session also supplies the settings, the client and the folder
 * that holds the drawings.
 */
#include "ExportOfferVerb.h"

#include "HeadlessGui.h"
#include "OfferDocument.h"
#include "QuoteVerb.h"
#include "Usage.h"
#include "WorkspaceSession.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DocumentText.h"

#include <filesystem>
#include <iostream>

namespace wycenix::cli {
namespace {

Json reportJson(const std::string& file, const OfferDocument& document)
{
    Json drawings = Json::array();
    for (const AppendedDrawing& drawing : document.drawings)
        drawings.push_back(Json{{"file", drawing.file}, {"pages", drawing.pages}});
    Json skipped = Json::array();
    for (const SkippedDrawing& drawing : document.skipped)
        skipped.push_back(Json{{"file", drawing.file}, {"reason", drawing.reason}});
    return Json{{"file", file},
                {"pages", document.pages},
                {"offerPages", document.offerPages},
                {"drawings", std::move(drawings)},
                {"skipped", std::move(skipped)}};
}

} // namespace

int runExportOffer(std::span<char* const> arguments)
{
    if (arguments.size() != 3) {
        printUsage(std::cerr);
        return 2;
    }
    // Built before the document is painted and held to the end of the run, as Qt's PDF painting
    // needs a live application.
    const HeadlessGui gui;

    const auto opened = openOffer(arguments[0], arguments[1]);
    if (!opened)
        return 1;
    // This and settings refer into opened, so opened has to outlive the writing.
    const Offer& offer = opened->offer;
    const AppSettings& settings = opened->session->settings().settings();
    const auto client = offer.clientId ? opened->session->offers().clientById(*offer.clientId) : std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(opened->session->workspace()) / offer.folder;
    const auto written =
        writeOfferDocument(arguments[2], offer, settings.company, client, settings.defaultCurrency, folder);
    if (!written) {
        std::cerr << written.error() << '\n';
        return 1;
    }
    const OfferDocument& document = written.value();
    for (const SkippedDrawing& drawing : document.skipped)
        std::cerr << "Pominięto rysunek " << drawing.file << ": " << drawing.reason << '\n';
    std::cout << toDocumentText(reportJson(arguments[2], document)) << '\n';
    // Exit code 3 means the PDF was written but lacks at least one drawing, unlike 1, where the
    // run failed.
    return document.skipped.empty() ? 0 : 3;
}

} // namespace wycenix::cli
