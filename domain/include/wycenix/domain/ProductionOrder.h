#pragma once

#include "wycenix/domain/StatusChange.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

// Production statuses, in the order in which every screen lists them; any may follow any.
inline constexpr const char* kProductionQueued = "queued";
inline constexpr const char* kProductionInProgress = "in_progress";
inline constexpr const char* kProductionExternal = "external";
inline constexpr const char* kProductionDone = "done";
inline constexpr std::array<const char*, 4> kProductionStatuses{kProductionQueued, kProductionInProgress,
                                                                kProductionExternal, kProductionDone};

// The label of a production status; a value without a label shows as it is.
std::string productionStatusLabel(const std::string& status);
// The mark shown before a production status's label; "" for a value that is not a status.
std::string productionStatusMark(const std::string& status);

// One line of a production order: a snapshot of a quoted offer component.
struct ProductionItem {
    std::string id;
    std::string sourceComponentId;
    std::string title;
    double quantity = 1;
    std::string materialName;
    std::string materialSummary; // stock size as one text, "" when unknown
    std::vector<std::string> operations;
    std::vector<std::string> externalServices;
    std::string pdf;
    std::optional<std::string> stepFile; // no key when the line has no STEP model beside its PDF
    std::string status = kProductionQueued;
    std::vector<StatusChange> statusHistory;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static ProductionItem fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const ProductionItem&) const = default;
};

// A production order, the document `zlecenie.json` in its folder under `_production`.
struct ProductionOrder {
    std::string id;
    std::string number;
    std::string folder;
    std::string offerId;
    std::string offerNumber;
    std::optional<std::string> clientId;
    std::vector<ProductionItem> components;
    std::string createdAt;
    std::string createdBy;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static ProductionOrder fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const ProductionOrder&) const = default;
};

// The order held in a `zlecenie.json` text; nothing when the text is not a JSON object.
std::optional<ProductionOrder> parseProductionOrder(const std::string& text);

} // namespace wycenix
