/*
 * Creates an offer, imports the given files into its folder and prints the offer as JSON. All
 * arguments are parsed before the workspace is opened, so an unknown option leaves nothing behind.
 * Later failures don't undo the offer.
 */
#include "NewOfferVerb.h"

#include "Usage.h"
#include "WorkspaceSession.h"
#include "platform/PlatformBridge.h"
#include "stores/OfferStore.h"
#include "wycenix/domain/DocumentText.h"

#include <iostream>
#include <string>
#include <vector>

namespace wycenix::cli {

int runNewOffer(std::span<char* const> arguments)
{
    if (arguments.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string workspace = arguments[0];
    NewOfferInput input;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // An option takes the next argument whatever it looks like: "--title --client" sets the
        // title to "--client". As the last argument it has no value and falls through to the
        // unknown-option branch. A repeated option keeps its last value.
        if ((argument == "--title" || argument == "--client") && i + 1 < arguments.size()) {
            (argument == "--title" ? input.title : input.clientId) = std::string(arguments[++i]);
        } else if (argument.starts_with("--")) {
            std::cerr << "Nieznana opcja: " << argument << "\n\n";
            printUsage(std::cerr);
            return 2;
        } else {
            files.emplace_back(argument);
        }
    }

    auto session = WorkspaceSession::open(workspace);
    if (!session) {
        std::cerr << session.error() << '\n';
        return 1;
    }
    OfferStore& offers = session.value()->offers();
    const Result<Offer> created = offers.createOffer(input);
    if (!created) {
        std::cerr << "Nie udało się utworzyć oferty: " << created.error() << '\n';
        return 1;
    }
    // As the offer list does it: the files one after the other, then one reconciliation. A file
    // that fails is named and the rest still come in; the offer stays.
    std::vector<std::string> failed;
    for (const std::string& file : files) {
        const auto stored =
            session.value()->bridge().importDrawingByPath(workspace, created.value().folder, file);
        if (!stored) {
            std::cerr << "Nie zaimportowano pliku " << file << ": " << stored.error() << '\n';
            failed.push_back(file);
        }
    }
    // Stands as the answer when there are no files, or when the refresh gives no offer back.
    Offer result = created.value();
    if (!files.empty()) {
        const auto refreshed = offers.refreshOfferComponents(created.value().id);
        if (!refreshed) {
            // The offer and the imported files remain, but no JSON is printed.
            std::cerr << "Nie udało się odświeżyć komponentów: " << refreshed.error() << '\n';
            return 1;
        }
        if (refreshed.value())
            result = *refreshed.value();
    }
    std::cout << toDocumentText(result.toJson()) << '\n';
    // Exit code 1 can thus come with a printed offer; standard error names the files that failed.
    return failed.empty() ? 0 : 1;
}

} // namespace wycenix::cli
