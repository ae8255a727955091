/*
 * Builds edited copies of an offer's component, for single edits and for a whole JSON patch. An
 * edit that names an unknown step or catalog entry returns the component unchanged. A patch given
 * as text goes through readComponentPatch, which parses it, and then patchedComponent, which
 * checks it, merges it into the component's JSON form, fills gaps from the catalogs and marks the
 * result as quoted. New ids and update times are drawn from the Sources passed in.
 */
#include "wycenix/domain/ComponentEdits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace wycenix {

namespace {

// Gives the first record with the id, or end. The iterator points into the list passed in, so
// callers that write through it search their own copy.
template <class Record> auto findById(std::vector<Record>& records, const std::string& id)
{
    return std::find_if(records.begin(), records.end(), [&id](const Record& r) { return r.id == id; });
}

// Sets a member by its JSON key through a round trip, so one function serves steps, services and
// costs. The value is not checked here: what a wrong kind turns into is decided by the record's
// fromJson.
template <class Record> Record withMember(const Record& record, const std::string& field, const Json& value)
{
    Json json = record.toJson();
    json[field] = value;
    return Record::fromJson(json);
}

// An unset flag and a false one count alike, so a record holding only false flags is empty.
bool aiFilledEmpty(const AiFilled& filled)
{
    return !filled.material.value_or(false) && !filled.operations.value_or(false) &&
           !filled.externalServices.value_or(false);
}

// An unset text or list counts the same as an empty one.
bool aiUnmatchedEmpty(const AiUnmatched& unmatched)
{
    const auto none = [](const std::optional<std::vector<std::string>>& names) {
        return !names || names->empty();
    };
    return (!unmatched.material || unmatched.material->empty()) && none(unmatched.operations) &&
           none(unmatched.externalServices);
}

} // namespace

// Matches the exact name, and the first entry wins among duplicates. The pointer leads into the
// catalog, so it holds only while that vector lives and is not changed; null means no such entry.
const CatalogMaterial* catalogMaterialNamed(const std::vector<CatalogMaterial>& catalog,
                                            const std::string& name)
{
    const auto found = std::find_if(catalog.begin(), catalog.end(),
                                    [&name](const CatalogMaterial& m) { return m.name == name; });
    return found == catalog.end() ? nullptr : &*found;
}

const CatalogOperation* catalogOperationNamed(const std::vector<CatalogOperation>& catalog,
                                              const std::string& name)
{
    const auto found = std::find_if(catalog.begin(), catalog.end(),
                                    [&name](const CatalogOperation& o) { return o.name == name; });
    return found == catalog.end() ? nullptr : &*found;
}

// Drops the STEP volume, surface area and mass together with the old material, even when only the
// price differs. Material edits should go through here, or the old figures stay beside the new
// material.
OfferComponent withMaterial(OfferComponent component, MaterialSpec material)
{
    component.material = std::move(material);
    component.stepNetVolumeCm3.reset();
    component.stepNetSurfaceAreaCm2.reset();
    component.stepNetMassKg.reset();
    return component;
}

OfferComponent withCatalogMaterial(const OfferComponent& component,
                                   const std::vector<CatalogMaterial>& catalog, const std::string& name)
{
    const CatalogMaterial* entry = catalogMaterialNamed(catalog, name);
    // Returning early also keeps the STEP figures, which withMaterial would clear.
    if (!entry)
        return component;
    MaterialSpec material = component.material;
    material.name = entry->name;
    material.pricePerKg = entry->pricePerKg;
    // A catalog density of 0 means none is known: a component at 7.8 stays at 7.8 and takes only
    // the entry's name and price.
    if (entry->density != 0)
        material.density = entry->density;
    return withMaterial(component, std::move(material));
}

// Takes over the name and the three rates only; the step's id, times and factors stay.
MachiningStep withCatalogOperation(MachiningStep step, const CatalogOperation& operation)
{
    step.name = operation.name;
    step.millRate = operation.millRate;
    step.setupRate = operation.setupRate;
    step.programmingRate = operation.programmingRate;
    return step;
}

OfferComponent withStepOperation(const OfferComponent& component, const std::string& stepId,
                                 const std::vector<CatalogOperation>& catalog, const std::string& name)
{
    const CatalogOperation* operation = catalogOperationNamed(catalog, name);
    OfferComponent changed = component;
    // The search runs on the copy, since the found step is overwritten in place.
    const auto step = findById(changed.machining, stepId);
    if (!operation || step == changed.machining.end())
        return component;
    *step = withCatalogOperation(*step, *operation);
    return changed;
}

OfferComponent withStepAdded(const OfferComponent& component, const Sources& sources)
{
    OfferComponent changed = component;
    MachiningStep step;
    step.id = newId(sources);
    step.name = "Nowa operacja";
    step.runTimeMinPerPart = 10;
    // A new step takes its rates from the first step, so it follows rates already adjusted for
    // this component. With no steps the kNewStep constants apply.
    const bool hasFirst = !component.machining.empty();
    step.programmingRate = hasFirst ? component.machining.front().programmingRate : kNewStepProgrammingRate;
    step.setupRate = hasFirst ? component.machining.front().setupRate : kNewStepSetupRate;
    step.millRate = hasFirst ? component.machining.front().millRate : kNewStepMillRate;
    changed.machining.push_back(std::move(step));
    return changed;
}

OfferComponent withStepDuplicated(const OfferComponent& component, const std::string& stepId,
                                  const Sources& sources)
{
    OfferComponent changed = component;
    const auto step = findById(changed.machining, stepId);
    if (step == changed.machining.end())
        return component;
    // The copy is made before the insert, which may move the list's storage and leave the iterator
    // dangling. It gets its own id because steps are looked up by id, and it lands right after its
    // source.
    MachiningStep copy = *step;
    copy.id = newId(sources);
    changed.machining.insert(step + 1, std::move(copy));
    return changed;
}

// Keeps at least one step on the component: with two steps one may go, with one none may.
// withStepRemoved applies the same test itself, so callers need not ask first.
bool canRemoveStep(const OfferComponent& component)
{
    return component.machining.size() > 1;
}

OfferComponent withStepRemoved(const OfferComponent& component, const std::string& stepId)
{
    if (!canRemoveStep(component))
        return component;
    OfferComponent changed = component;
    std::erase_if(changed.machining, [&stepId](const MachiningStep& s) { return s.id == stepId; });
    return changed;
}

OfferComponent withStepField(const OfferComponent& component, const std::string& stepId,
                             const std::string& field, const Json& value)
{
    OfferComponent changed = component;
    const auto step = findById(changed.machining, stepId);
    if (step == changed.machining.end())
        return component;
    *step = withMember(*step, field, value);
    return changed;
}

// An item that is present but not enabled gives null, just like an absent one. The pointer leads
// into the component passed in.
const PostProcessingItem* checkedService(const OfferComponent& component, const std::string& serviceId)
{
    const auto found = std::find_if(
        component.postProcessing.begin(), component.postProcessing.end(),
        [&serviceId](const PostProcessingItem& item) { return item.id == serviceId && item.enabled; });
    return found == component.postProcessing.end() ? nullptr : &*found;
}

OfferComponent withServiceChecked(const OfferComponent& component, const std::string& serviceId, bool checked)
{
    OfferComponent changed = component;
    auto& items = changed.postProcessing;
    // Unchecking removes the item along with its amounts, so checking the service again starts
    // from a new item.
    if (!checked) {
        std::erase_if(items, [&serviceId](const PostProcessingItem& item) { return item.id == serviceId; });
        return changed;
    }
    // An item held as disabled is switched on again with its amounts kept, which also avoids a
    // second item with the same id.
    if (const auto item = findById(items, serviceId); item != items.end()) {
        item->enabled = true;
        return changed;
    }
    PostProcessingItem item;
    item.id = serviceId;
    item.enabled = true;
    items.push_back(std::move(item));
    return changed;
}

// Works on a disabled item too, but does not create one: the service has to be checked first for
// an amount to be stored.
OfferComponent withServiceAmount(const OfferComponent& component, const std::string& serviceId,
                                 const std::string& field, double amount)
{
    OfferComponent changed = component;
    const auto item = findById(changed.postProcessing, serviceId);
    if (item == changed.postProcessing.end())
        return component;
    *item = withMember(*item, field, amount);
    return changed;
}

OfferComponent withOtherCostAdded(const OfferComponent& component, const Sources& sources)
{
    OfferComponent changed = component;
    OtherCost cost;
    cost.id = newId(sources);
    cost.name = "Inny koszt";
    changed.otherCosts.push_back(std::move(cost));
    return changed;
}

OfferComponent withOtherCostRemoved(const OfferComponent& component, const std::string& costId)
{
    OfferComponent changed = component;
    std::erase_if(changed.otherCosts, [&costId](const OtherCost& c) { return c.id == costId; });
    return changed;
}

OfferComponent withOtherCostField(const OfferComponent& component, const std::string& costId,
                                  const std::string& field, const Json& value)
{
    OfferComponent changed = component;
    const auto cost = findById(changed.otherCosts, costId);
    if (cost == changed.otherCosts.end())
        return component;
    *cost = withMember(*cost, field, value);
    return changed;
}

// Takes over the quantity, material, steps, services, other costs and margin. The component's own
// id, title, files and remaining commercial terms are left as they were.
OfferComponent copiedFromPrevious(const OfferComponent& component, const OfferComponent& previous,
                                  const Sources& sources)
{
    OfferComponent changed = component;
    changed.quantity = previous.quantity;
    changed.material = previous.material;
    changed.machining = previous.machining;
    // Steps and other costs get new ids, so the copies do not share theirs with the previous
    // component.
    for (MachiningStep& step : changed.machining)
        step.id = newId(sources);
    // Service items keep their ids, because the id is the service's own, by which checkedService
    // finds them.
    changed.postProcessing = previous.postProcessing;
    changed.otherCosts = previous.otherCosts;
    for (OtherCost& cost : changed.otherCosts)
        cost.id = newId(sources);
    changed.commercial.marginPct = previous.commercial.marginPct;
    return changed;
}

// The unmatched argument chooses which record is touched; the same group in the other record
// stays.
OfferComponent withAiNoteDismissed(const OfferComponent& component, AiNoteGroup group, bool unmatched)
{
    // Both records name their groups alike.
    const auto dropGroup = [group](auto& notes) {
        if (group == AiNoteGroup::Material)
            notes.material.reset();
        else if (group == AiNoteGroup::Operations)
            notes.operations.reset();
        else
            notes.externalServices.reset();
    };
    OfferComponent changed = component;
    if (unmatched && changed.aiUnmatched) {
        dropGroup(*changed.aiUnmatched);
        // A record with nothing left to say is removed whole. If only the material was marked as
        // filled, dismissing that group leaves no aiFilled at all.
        if (aiUnmatchedEmpty(*changed.aiUnmatched))
            changed.aiUnmatched.reset();
    } else if (!unmatched && changed.aiFilled) {
        dropGroup(*changed.aiFilled);
        if (aiFilledEmpty(*changed.aiFilled))
            changed.aiFilled.reset();
    }
    return changed;
}

OfferComponent withAiSummaryDismissed(const OfferComponent& component)
{
    OfferComponent changed = component;
    changed.aiSummary = std::string();
    return changed;
}

std::string readOnlyOfferText(const Offer& offer)
{
    return "Oferta " + offer.number +
           " jest tylko do odczytu — zmień jej status na „Szkic”, żeby edytować wycenę.";
}

// The single edits above touch neither status nor update time, so their callers apply this
// themselves; patchedComponent does it as its last step.
OfferComponent quotedNow(OfferComponent component, const Sources& sources)
{
    component.status = kComponentQuoted;
    component.updatedAt = nowIso(sources);
    return component;
}

// Replaces the component with the same id at its place in the list. Nothing is returned when the
// offer no longer holds that id, so a removed component is not added back.
std::optional<Offer> withComponentReplaced(Offer offer, const OfferComponent& component)
{
    const auto held = findById(offer.components, component.id);
    if (held == offer.components.end())
        return std::nullopt;
    *held = component;
    return offer;
}

// Gives null both for the first component and for an unknown id. The pointer leads into the offer
// and holds only while its component list is unchanged.
const OfferComponent* previousComponent(const Offer& offer, const std::string& componentId)
{
    const auto& components = offer.components;
    const auto here = std::find_if(components.begin(), components.end(),
                                   [&componentId](const OfferComponent& c) { return c.id == componentId; });
    if (here == components.end() || here == components.begin())
        return nullptr;
    return &*(here - 1);
}

// ---- set-component ----

namespace {

// The top-level keys a patch may change; patchFault and patchedComponent both go by this list. A
// key added here also needs its own branch in patchFault, where the last branch treats whatever
// remains as commercial.
constexpr std::array<std::string_view, 6> kPricingKeys{"quantity",       "material",   "machining",
                                                       "postProcessing", "otherCosts", "commercial"};

// Sorts the keys of one record by the kind of value they must hold. The views point at string
// literals, so they stay valid for the whole run.
struct FieldKinds {
    std::vector<std::string_view> numbers;
    std::vector<std::string_view> texts;
    std::vector<std::string_view> flags;
};

// The three brace groups are numbers, texts and flags, in that order.
const FieldKinds kMaterialFields{
    {"length", "width", "height", "diameter", "density", "pricePerKg", "scrapFactor"}, {"name", "shape"}, {}};
const FieldKinds kStepFields{{"setupTimeMin", "programmingTimeMin", "runTimeMinPerPart", "programmingRate",
                              "setupRate", "millRate", "fineToleranceFactor", "complexityFactor"},
                             {"id", "name"},
                             {}};
const FieldKinds kServiceFields{{"costPerPart", "costFlat"}, {"id", "name"}, {"enabled"}};
const FieldKinds kCostFields{{"costPerPart", "costFlat"}, {"id", "name"}, {}};
const FieldKinds kCommercialFields{{"marginPct", "shippingFlat"}, {"currency"}, {}};

bool listed(const std::vector<std::string_view>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Shared by numberFault and readComponentPatch, so a number gets the same message whether the
// parser or the check refuses it.
std::string notFiniteText(const std::string& path)
{
    return "„" + path + "” musi być skończoną liczbą.";
}

// The first fault of a number given in the patch, "" when it is a usable amount.
std::string numberFault(const Json& value, const std::string& path)
{
    if (!value.is_number())
        return "„" + path + "” musi być liczbą.";
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return notFiniteText(path);
    if (number < 0)
        return "„" + path + "” nie może być ujemne.";
    return {};
}

// The patch of one record (a material, a step …): known fields of the right kind, null to drop.
std::string recordFault(const Json& record, const FieldKinds& kinds, const std::string& path)
{
    if (!record.is_object())
        return "„" + path + "” musi być obiektem JSON.";
    for (const auto& [key, value] : record.items()) {
        const std::string at = path + "." + key;
        // Null is let through before the kind is checked, because in a merge it removes the
        // member.
        if (value.is_null())
            continue;
        // A key found in none of the three lists passes without a fault.
        if (listed(kinds.numbers, key)) {
            if (std::string fault = numberFault(value, at); !fault.empty())
                return fault;
        } else if (listed(kinds.texts, key) && !value.is_string()) {
            return "„" + at + "” musi być tekstem.";
        } else if (listed(kinds.flags, key) && !value.is_boolean()) {
            return "„" + at + "” musi mieć wartość true albo false.";
        }
    }
    return {};
}

// Adds the index to the path, so a fault in the second step reads "machining[1].setupTimeMin". A
// null element is refused, since each element must be an object.
std::string listFault(const Json& list, const FieldKinds& kinds, const std::string& path)
{
    if (!list.is_array())
        return "„" + path + "” musi być listą.";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::string fault = recordFault(list[i], kinds, path + "[" + std::to_string(i) + "]");
            !fault.empty())
            return fault;
    }
    return {};
}

// Returns the first fault found, or "" when the patch can be merged.
std::string patchFault(const Json& patch, const Json& stored)
{
    for (const auto& [key, value] : patch.items()) {
        if (std::find(kPricingKeys.begin(), kPricingKeys.end(), key) == kPricingKeys.end()) {
            // Keys outside pricing may be present if they change nothing, so a caller can send
            // back a whole component with only the prices edited. With id "a" stored, "id": "a"
            // passes and "id": "b" is refused; a key not stored at all may only be null.
            const bool same = stored.contains(key) ? stored[key] == value : value.is_null();
            if (!same)
                return "„" + key + "” nie należy do wyceny i nie może zostać zmienione.";
            continue;
        }
        std::string fault;
        if (key == "quantity")
            fault = numberFault(value, key);
        else if (key == "material")
            fault = recordFault(value, kMaterialFields, key);
        else if (key == "machining")
            fault = listFault(value, kStepFields, key);
        else if (key == "postProcessing")
            fault = listFault(value, kServiceFields, key);
        else if (key == "otherCosts")
            fault = listFault(value, kCostFields, key);
        else
            fault = recordFault(value, kCommercialFields, key);
        if (!fault.empty())
            return fault;
    }
    return {};
}

// RFC 7386: objects merge member by member, null removes, anything else replaces.
Json mergePatch(Json target, const Json& patch)
{
    // Lists are replaced whole, not merged by element, so a patch that changes one step has to
    // give all of them.
    if (!patch.is_object())
        return patch;
    // A missing target starts as an empty object, so nulls inside a new object are dropped as
    // well: merging {"a": null, "b": 1} into nothing gives {"b": 1}.
    if (!target.is_object())
        target = Json::object();
    for (const auto& [key, value] : patch.items()) {
        if (value.is_null())
            target.erase(key);
        else
            target[key] = mergePatch(target.contains(key) ? target[key] : Json(), value);
    }
    return target;
}

// nlohmann's own document builder, told where in the document each value goes, so that the
// number the parser refuses as too large to be finite can be named by its key as patchFault names
// one ("material.length", "machining[1].setupTimeMin").
class KeyedPatchParser {
public:
    using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

    // With false the builder reports errors by its return value and does not throw, so
    // readComponentPatch can ask for the path afterwards.
    explicit KeyedPatchParser(Json& result) : m_dom(result, false) {}

    // The path of the number that overflowed; "" when none did or the document is no object.
    const std::string& overflowPath() const { return m_overflowPath; }

    // Each value first passes enter, so that the element count is right before the builder takes
    // the value.
    bool null() { return enter() && m_dom.null(); }
    bool boolean(bool value) { return enter() && m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return enter() && m_dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return enter() && m_dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text)
    {
        return enter() && m_dom.number_float(value, text);
    }
    bool string(Json::string_t& value) { return enter() && m_dom.string(value); }
    bool binary(Json::binary_t& value) { return enter() && m_dom.binary(value); }
    bool start_object(std::size_t size)
    {
        // The new object is counted in its parent before it is pushed; after the push, enter would
        // look at the new object and the parent's index would lag behind.
        enter();
        m_open.push_back({false, {}, 0});
        return m_dom.start_object(size);
    }
    bool key(Json::string_t& name)
    {
        // The parser reports a key only inside an open object, so the last entry is that object.
        // The name is copied before the builder gets hold of the string.
        m_open.back().key = name;
        return m_dom.key(name);
    }
    bool end_object()
    {
        m_open.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t size)
    {
        // As with objects, the parent is counted first, and the new list starts at zero elements.
        enter();
        m_open.push_back({true, {}, 0});
        return m_dom.start_array(size);
    }
    bool end_array()
    {
        m_open.pop_back();
        return m_dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        constexpr int kNumberOverflow = 406;
        // Only the library's overflow error gets a path, and only when the outermost value is an
        // object, since a patch of any other shape has no key to name.
        if (error.id == kNumberOverflow && !m_open.empty() && !m_open.front().array) {
            enter(); // the refused number is the next value where the parser stands
            // For an overflow in the second step the open values are the object at "machining", a
            // list with 2 elements begun and an object at "setupTimeMin", giving "machining",
            // "[1]" and ".setupTimeMin". The count is one ahead of the index, hence the minus one.
            for (const Open& open : m_open)
                m_overflowPath += open.array ? "[" + std::to_string(open.elements - 1) + "]"
                                             : (m_overflowPath.empty() ? "" : ".") + open.key;
        }
        return m_dom.parse_error(position, token, error);
    }

private:
    struct Open {
        bool array;
        std::string key;      // of an object: the key whose value is being read
        std::size_t elements; // of an array: the values begun so far
    };

    // A value begins: in an array it is the next element.
    bool enter()
    {
        if (!m_open.empty() && m_open.back().array)
            ++m_open.back().elements;
        // The constant true lets the callers chain enter in front of the builder's call with &&.
        return true;
    }

    DomParser m_dom;
    std::vector<Open> m_open;
    std::string m_overflowPath;
};

// Null counts as not given, so a rate or price sent as null is filled from the catalog like a
// missing one.
bool gives(const Json& record, const char* key)
{
    return record.is_object() && record.contains(key) && !record[key].is_null();
}

} // namespace

// Returns either the changed component or a message, never both. The whole patch is checked before
// anything is merged, so one bad field refuses all of it.
ComponentPatchOutcome patchedComponent(const OfferComponent& component, const Json& patch,
                                       const AppSettings& settings, const Sources& sources)
{
    if (!patch.is_object())
        return {std::nullopt, "Oczekiwano obiektu JSON ze zmianami komponentu."};
    const Json stored = component.toJson();
    if (std::string fault = patchFault(patch, stored); !fault.empty())
        return {std::nullopt, std::move(fault)};
    // Only pricing keys are merged; the others have already been found equal to what is stored.
    Json pricing = Json::object();
    for (const auto& [key, value] : patch.items()) {
        if (std::find(kPricingKeys.begin(), kPricingKeys.end(), key) != kPricingKeys.end())
            pricing[key] = value;
    }
    OfferComponent changed = OfferComponent::fromJson(mergePatch(stored, pricing));

    if (pricing.contains("material")) {
        const Json& given = pricing["material"];
        MaterialSpec material = changed.material;
        // The catalog fills in only when the patch itself names the material. Changing just the
        // diameter keeps a price set by hand, while giving a known name brings the catalog price
        // and density unless the patch gives its own.
        if (const CatalogMaterial* entry = catalogMaterialNamed(settings.materials, material.name);
            entry && gives(given, "name")) {
            if (!gives(given, "pricePerKg"))
                material.pricePerKg = entry->pricePerKg;
            if (!gives(given, "density") && entry->density != 0)
                material.density = entry->density;
        }
        // Any material patch, even of a single dimension, clears the STEP figures this way.
        changed = withMaterial(std::move(changed), std::move(material));
    }
    if (pricing.contains("machining")) {
        // The patch list has replaced the stored one, so step i of the result belongs to element i
        // of the patch. This pairing depends on fromJson keeping the elements in order.
        const Json& given = pricing["machining"];
        for (std::size_t i = 0; i < changed.machining.size(); ++i) {
            MachiningStep& step = changed.machining[i];
            // Steps sent without an id are new and get one, while a given id is kept.
            if (!gives(given[i], "id"))
                step.id = newId(sources);
            // Unlike the material, a step needs no check that its name was given: the list is
            // replaced whole, so nothing of the old step remains to be preserved.
            const CatalogOperation* operation = catalogOperationNamed(settings.operations, step.name);
            if (!operation)
                continue;
            // A scratch copy with all the catalog rates, from which only those the patch leaves
            // out are taken over.
            const MachiningStep rated = withCatalogOperation(step, *operation);
            if (!gives(given[i], "millRate"))
                step.millRate = rated.millRate;
            if (!gives(given[i], "setupRate"))
                step.setupRate = rated.setupRate;
            if (!gives(given[i], "programmingRate"))
                step.programmingRate = rated.programmingRate;
        }
    }
    if (pricing.contains("otherCosts")) {
        const Json& given = pricing["otherCosts"];
        for (std::size_t i = 0; i < changed.otherCosts.size(); ++i) {
            // Pairs by index just as the steps do; other costs have no catalog, so only the id may
            // need filling in.
            if (!gives(given[i], "id"))
                changed.otherCosts[i].id = newId(sources);
        }
    }
    // Runs last, so only a patch that was accepted marks the component as quoted and moves its
    // update time.
    return {quotedNow(std::move(changed), sources), {}};
}

// There are three outcomes: the parsed document, no document with a message naming the number that
// is too large, or no document and no message for any other syntax error. The shape is not checked
// here, so a list parses well and is refused later by patchedComponent.
ComponentPatchText readComponentPatch(std::string_view text)
{
    Json patch;
    // The parser writes into patch through a reference, so patch must be declared first and
    // outlive it.
    KeyedPatchParser parser(patch);
    if (Json::sax_parse(text, &parser))
        return {std::move(patch), {}};
    if (parser.overflowPath().empty())
        return {};
    return {std::nullopt, notFiniteText(parser.overflowPath())};
}

} // namespace wycenix
