/*
 * Changes one component of a draft offer by a patch read from standard input, saves the offer and
 * prints its new quote. changedComponent finds the component, checks the offer's status, reads the
 * patch and applies it, and hands back either the changed component or the text that refuses it.
 * Nothing is saved unless a component came back.
 */
#include "SetComponentVerb.h"

#include "QuoteVerb.h"
#include "Usage.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/ComponentEdits.h"

#include <algorithm>
#include <iostream>
#include <iterator>

namespace wycenix::cli {

namespace {

// The component with its changes, or the one line that refuses them.
ComponentPatchOutcome changedComponent(const Offer& offer, const std::string& componentId,
                                       const AppSettings& settings)
{
    const auto held = std::find_if(offer.components.begin(), offer.components.end(),
                                   [&](const OfferComponent& c) { return c.id == componentId; });
    if (held == offer.components.end())
        return {std::nullopt, "Nie znaleziono komponentu: " + componentId};
    // Both this check and the lookup come before standard input is read, so a hopeless call is
    // refused without waiting for a patch.
    if (offer.status != kOfferDraft)
        return {std::nullopt, readOnlyOfferText(offer)};
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    ComponentPatchText read = readComponentPatch(input);
    // The reader's own refusal is preferred; the general text about bad JSON serves when it gave
    // none.
    if (!read.patch)
        return {std::nullopt, read.refusal.empty() ? "Standardowe wejście nie jest poprawnym dokumentem JSON."
                                                   : std::move(read.refusal)};
    return patchedComponent(*held, *read.patch, settings, Sources::system());
}

} // namespace

int runSetComponent(std::span<char* const> arguments)
{
    if (arguments.size() != 3) {
        printUsage(std::cerr);
        return 2;
    }
    auto session = openWorkspace(arguments[0]);
    if (!session) {
        std::cerr << session.error() << '\n';
        return 1;
    }
    WorkspaceSession& workspace = *session.value();
    const auto offer = findOffer(workspace, arguments[1]);
    if (!offer) {
        std::cerr << "Nie znaleziono oferty: " << arguments[1] << '\n';
        return 1;
    }
    // Refers into the session, which lives until the function returns.
    const AppSettings& settings = workspace.settings().settings();
    const ComponentPatchOutcome outcome = changedComponent(*offer, arguments[2], settings);
    if (!outcome.component) {
        std::cerr << outcome.refusal << '\n';
        return 1;
    }
    // The whole offer is saved, with the one component exchanged.
    const Result<Offer> saved =
        workspace.offers().saveOffer(*withComponentReplaced(*offer, *outcome.component));
    if (!saved) {
        std::cerr << "Nie udało się zapisać oferty: " << saved.error() << '\n';
        return 1;
    }
    // Quotes the offer that saveOffer returned, not the one handed to it.
    std::cout << toDocumentText(quoteJson(saved.value(), settings.defaultCurrency)) << '\n';
    return 0;
}

} // namespace wycenix::cli
