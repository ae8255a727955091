/*
 * Picks the verb from the first argument and hands the remaining ones to its run function, whose
 * result becomes the exit code of the process. Names are compared exactly and in turn, and each
 * branch returns, so the lines at the end see only unknown names.
 */
#include "AnalyzeVerb.h"
#include "CheckVerb.h"
#include "ExportOfferVerb.h"
#include "Invoke.h"
#include "JobCardsVerb.h"
#include "MeasureVerb.h"
#include "NewOfferVerb.h"
#include "QuoteVerb.h"
#include "SetComponentVerb.h"
#include "StatsVerb.h"
#include "UpdateVerbs.h"
#include "Usage.h"

#include <iostream>
#include <span>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace wycenix::cli;
    // Leaves out the program name, and stays empty even when argc is 0. For "quote folder 12" argc
    // is 4, the span holds 3 entries, and subspan(1) passes 2 to runQuote.
    const std::span<char* const> arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    if (arguments.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    // A string_view makes == compare characters; two char pointers would compare addresses.
    const std::string_view verb = arguments[0];
    if (verb == "--help" || verb == "-h") {
        printUsage(std::cout);
        return 0;
    }
    if (verb == "invoke")
        return runInvoke(arguments.subspan(1));
    if (verb == "new-offer")
        return runNewOffer(arguments.subspan(1));
    if (verb == "quote")
        return runQuote(arguments.subspan(1));
    if (verb == "export-offer")
        return runExportOffer(arguments.subspan(1));
    if (verb == "job-cards")
        return runJobCards(arguments.subspan(1));
    if (verb == "stats")
        return runStats(arguments.subspan(1));
    if (verb == "set-component")
        return runSetComponent(arguments.subspan(1));
    if (verb == "check")
        return runCheck(arguments.subspan(1));
    if (verb == "analyze")
        return runAnalyze(arguments.subspan(1));
    if (verb == "measure")
        return runMeasure(arguments.subspan(1));
    if (verb == "check-update")
        return runCheckUpdate(arguments.subspan(1));
    if (verb == "download-update")
        return runDownloadUpdate(arguments.subspan(1));
    if (verb == "verify-update")
        return runVerifyUpdate(arguments.subspan(1));
    std::cerr << "Nieznana komenda: " << verb << "\n\n";
    printUsage(std::cerr);
    return 2;
}
