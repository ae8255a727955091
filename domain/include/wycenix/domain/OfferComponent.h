#pragma once

#include "wycenix/domain/ComponentAiNotes.h"
#include "wycenix/domain/MachiningStep.h"
#include "wycenix/domain/MaterialSpec.h"
#include "wycenix/domain/OtherCost.h"
#include "wycenix/domain/PostProcessingItem.h"

#include <optional>
#include <string>
#include <vector>

namespace wycenix {

inline constexpr const char* kComponentDraft = "draft";
inline constexpr const char* kComponentQuoted = "quoted";

// The commercial terms of a component. Only marginPct enters any price; the other two are carried.
struct Commercial {
    double marginPct = 0;
    double shippingFlat = 0;
    std::string currency;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static Commercial fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const Commercial&) const = default;
};

// One priced part of an offer.
struct OfferComponent {
    std::string id;
    std::string pdf;                     // the main drawing: the PDF, or the STEP file when there is no PDF
    std::optional<std::string> stepFile; // the STEP model beside the PDF; no key when there is none
    std::string title;
    double quantity = 1;
    MaterialSpec material;
    std::vector<MachiningStep> machining;
    std::vector<PostProcessingItem> postProcessing;
    std::vector<OtherCost> otherCosts;
    Commercial commercial;
    std::string status = kComponentDraft;
    std::string createdAt;
    std::string updatedAt;
    std::optional<double> stepNetVolumeCm3;
    std::optional<double> stepNetSurfaceAreaCm2;
    std::optional<double> stepNetMassKg;
    std::optional<std::string> aiSummary;
    std::optional<AiFilled> aiFilled;
    std::optional<AiUnmatched> aiUnmatched;
    Json extra; // unknown members kept on a round trip; null (allocates nothing) while none

    static OfferComponent fromJson(const Json& stored);
    Json toJson() const;
    bool operator==(const OfferComponent&) const = default;
};

} // namespace wycenix
