#pragma once

#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The editing rules of one component, shared by the component editor and `wycenix-cli
// set-component`. Each takes a component and answers the changed copy; none touches a store.

// The rates of a step made with "+ Operacja" when the component has no step to take them from.
inline constexpr double kNewStepProgrammingRate = 150;
inline constexpr double kNewStepSetupRate = 140;
inline constexpr double kNewStepMillRate = 180;

const CatalogMaterial* catalogMaterialNamed(const std::vector<CatalogMaterial>& catalog,
                                            const std::string& name);
const CatalogOperation* catalogOperationNamed(const std::vector<CatalogOperation>& catalog,
                                              const std::string& name);

// The material replaced; the net figures measured from the STEP model go with the old stock.
OfferComponent withMaterial(OfferComponent component, MaterialSpec material);

// The catalog material of that name: its name and price, and its density unless that is 0. A name
// the catalog lacks (the list's "-- wybierz materiał --") changes nothing.
OfferComponent withCatalogMaterial(const OfferComponent& component,
                                   const std::vector<CatalogMaterial>& catalog, const std::string& name);

// The step's name and three rates from the catalog operation of that name; factors and times stay.
MachiningStep withCatalogOperation(MachiningStep step, const CatalogOperation& operation);
// The same on the step with `stepId`; a name the catalog lacks changes nothing.
OfferComponent withStepOperation(const OfferComponent& component, const std::string& stepId,
                                 const std::vector<CatalogOperation>& catalog, const std::string& name);

// "Nowa operacja", 10 minutes a piece, the rates of the first step.
OfferComponent withStepAdded(const OfferComponent& component, const Sources& sources);
// A copy with a new id right after the step.
OfferComponent withStepDuplicated(const OfferComponent& component, const std::string& stepId,
                                  const Sources& sources);
// The last remaining step stays: a component is always priced with at least one.
OfferComponent withStepRemoved(const OfferComponent& component, const std::string& stepId);
bool canRemoveStep(const OfferComponent& component);
// One field of a step: "name", "programmingTimeMin", "setupTimeMin", "runTimeMinPerPart".
OfferComponent withStepField(const OfferComponent& component, const std::string& stepId,
                             const std::string& field, const Json& value);

// The enabled item of a catalog service, or nothing when it is unchecked.
const PostProcessingItem* checkedService(const OfferComponent& component, const std::string& serviceId);
// Checking adds an item with zero prices (or enables a disabled one); unchecking removes it with its
// prices, so checking again starts from zero.
OfferComponent withServiceChecked(const OfferComponent& component, const std::string& serviceId,
                                  bool checked);
// "costPerPart" or "costFlat" of the service's item.
OfferComponent withServiceAmount(const OfferComponent& component, const std::string& serviceId,
                                 const std::string& field, double amount);

OfferComponent withOtherCostAdded(const OfferComponent& component, const Sources& sources);
OfferComponent withOtherCostRemoved(const OfferComponent& component, const std::string& costId);
// "name", "costPerPart" or "costFlat".
OfferComponent withOtherCostField(const OfferComponent& component, const std::string& costId,
                                  const std::string& field, const Json& value);

// Quantity, material, steps (new ids), services (ids kept: they are catalog ids), other costs (new
// ids) and margin of `previous`; title, files, AI fields and STEP figures of `component` stay.
OfferComponent copiedFromPrevious(const OfferComponent& component, const OfferComponent& previous,
                                  const Sources& sources);

// The AI groups a note stands for.
enum class AiNoteGroup { Material, Operations, ExternalServices };
// "✕" on a note: an ⚠ note (`unmatched`) leaves `aiUnmatched`, a 🤖 note `aiFilled`; a field left
// without any group with content goes.
OfferComponent withAiNoteDismissed(const OfferComponent& component, AiNoteGroup group, bool unmatched);
OfferComponent withAiSummaryDismissed(const OfferComponent& component);

// Why no component of `offer` may be changed while it is not a draft.
std::string readOnlyOfferText(const Offer& offer);

// What a save records: the component priced ("quoted") now.
OfferComponent quotedNow(OfferComponent component, const Sources& sources);

// `offer` with the component of the same id replaced; nothing when the offer no longer has it (a
// component whose drawings were removed is not brought back).
std::optional<Offer> withComponentReplaced(Offer offer, const OfferComponent& component);

// The component before `componentId` in the offer's order, if any.
const OfferComponent* previousComponent(const Offer& offer, const std::string& componentId);

// `wycenix-cli set-component`: `patch` is a JSON merge patch of the pricing keys (`quantity`,
// `material`, `machining`, `postProcessing`, `otherCosts`, `commercial`); any other key must equal
// the stored value, so a component taken whole from the document can be given back. The editor's
// rules apply: a catalog material fills the price and a non-zero density the patch does not give, a
// step named after a catalog operation takes the rates it does not give, steps and costs without an
// id get one, a new material drops the STEP figures. The answer is quoted now; a refusal is one
// Polish line naming the key.
struct ComponentPatchOutcome {
    std::optional<OfferComponent> component;
    std::string refusal; // empty when the patch was taken
};
ComponentPatchOutcome patchedComponent(const OfferComponent& component, const Json& patch,
                                       const AppSettings& settings, const Sources& sources);

// The patch's text parsed. The parser refuses a number too large to be finite (1e999) before
// patchedComponent could see it; that refusal names its key as patchedComponent names a
// non-finite number. Other text that is no JSON gives neither patch nor refusal.
struct ComponentPatchText {
    std::optional<Json> patch;
    std::string refusal;
};
ComponentPatchText readComponentPatch(std::string_view text);

} // namespace wycenix
