#pragma once

#include "WorkspaceSession.h"
#include "wycenix/domain/Offer.h"

#include <optional>
#include <span>
#include <string>

namespace wycenix::cli {

class WorkspaceSession;

// The offer whose number or folder name is `wanted`.
std::optional<Offer> findOffer(WorkspaceSession& session, const std::string& wanted);

// What `quote` prints for an offer: every component's costs and prices and the offer's totals.
Json quoteJson(const Offer& offer, const std::string& baseCurrency);

// The workspace of a verb's first argument, loaded; the Polish reason when it is missing or cannot
// be read.
Result<std::unique_ptr<WorkspaceSession>> openWorkspace(const std::string& workspace);

struct OpenedOffer {
    std::unique_ptr<WorkspaceSession> session;
    Offer offer;
};

// The loaded workspace and the offer a verb names; nullopt after telling the reason on stderr
// ("Nie znaleziono oferty: …", a missing or unreadable workspace).
std::optional<OpenedOffer> openOffer(const std::string& workspace, const std::string& wanted);

// wycenix-cli quote <workspace> <offer number or folder>
int runQuote(std::span<char* const> arguments);

} // namespace wycenix::cli
