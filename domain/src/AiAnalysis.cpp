/*
 * Turns the JSON answer of an AI part analysis into changes to an offer component.
 * readAnalysisReply takes the keys in a fixed order through ObjectReader; all readers of one
 * answer share a single defect string, and once it is filled nothing more is read and a message
 * comes back in place of a reply. applyAnalysisReply then edits a copy of the component: it looks
 * names up in the settings' catalogs, takes rates from there and gathers names without a match in
 * `aiUnmatched`. normaliseCatalogName and catalogNamesFit reduce names to a comparable form and
 * judge whether two such forms fit.
 */
#include "wycenix/domain/AiAnalysis.h"

#include "wycenix/domain/ComponentEdits.h"
#include "wycenix/domain/StepAnalysis.h"

#include <algorithm>
#include <cmath>

namespace wycenix {
namespace {

// Put before the first defect, so a message ends for example in "operacja 2: brak klucza `name`".
constexpr const char* kDefectPrefix = "Odpowiedź AI nie ma oczekiwanego formatu (cnc_analysis): ";

// What a key may hold.
enum class Kind { text, textOrNull, numberOrNull, list, objectOrNull };

// The words complete "oczekiwano …" in a defect message, so they must stay in the case that verb
// asks for.
const char* expectation(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return "tekstu";
    case Kind::textOrNull:
        return "tekstu lub null";
    case Kind::numberOrNull:
        return "liczby lub null";
    case Kind::list:
        return "listy";
    case Kind::objectOrNull:
        return "obiektu lub null";
    }
    // Reached only by a value outside the enumeration; every Kind returns from the switch.
    return "";
}

// Must accept exactly what expectation() names for the same kind, or the message would contradict
// the check.
bool fits(const Json& value, Kind kind)
{
    switch (kind) {
    case Kind::text:
        return value.is_string();
    case Kind::textOrNull:
        return value.is_string() || value.is_null();
    case Kind::numberOrNull:
        return value.is_number() || value.is_null();
    case Kind::list:
        return value.is_array();
    case Kind::objectOrNull:
        return value.is_object() || value.is_null();
    }
    return false;
}

// Reads the keys of one object in the schema's order; the first defect stops the rest.
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string where, std::string& defect)
        : m_object(object), m_where(std::move(where)), m_defect(defect)
    {
        // Only the first defect is kept: a reader made after an earlier defect must not overwrite
        // its message.
        if (m_defect.empty() && !m_object.is_object())
            fail(std::string("oczekiwano obiektu JSON, podano ") + m_object.type_name());
    }

    // The value of `key` when it has `kind`; null for a null value and after any defect.
    const Json* take(const char* key, Kind kind)
    {
        // This early return lets callers read key after key without checking in between; after a
        // defect each read simply yields nothing.
        if (!m_defect.empty())
            return nullptr;
        const auto found = m_object.find(key);
        if (found == m_object.end()) {
            // A missing key is a defect even where null is allowed: the answer has to name every
            // key and write null for what it does not know.
            fail(std::string("brak klucza `") + key + "`");
            return nullptr;
        }
        if (!fits(*found, kind)) {
            fail(std::string("klucz `") + key + "`: oczekiwano " + expectation(kind) + ", podano " +
                 found->type_name());
            return nullptr;
        }
        // Null gives the same nullptr as a defect, so a caller that must tell them apart has to
        // look at the defect string.
        return found->is_null() ? nullptr : &*found;
    }

    // `kind` must be text or textOrNull; with another kind a value that is no string could pass
    // the check and make get<std::string> throw.
    std::optional<std::string> text(const char* key, Kind kind = Kind::textOrNull)
    {
        const Json* value = take(key, kind);
        return value ? std::optional(value->get<std::string>()) : std::nullopt;
    }

    std::optional<double> number(const char* key)
    {
        const Json* value = take(key, Kind::numberOrNull);
        return value ? std::optional(value->get<double>()) : std::nullopt;
    }

    const std::string& where() const { return m_where; }

private:
    // The top-level reader has an empty `where`, so its defects carry no place; nested ones read
    // like "operacja 3: …".
    void fail(const std::string& what) { m_defect = m_where.empty() ? what : m_where + ": " + what; }

    const Json& m_object;
    std::string m_where;
    std::string& m_defect;
};

// `number` counts from 1 and serves only the message. After a defect the operation comes back with
// the remaining fields empty, which does no harm because readAnalysisReply then discards the whole
// reply.
AnalysisOperation readOperation(const Json& given, std::size_t number, std::string& defect)
{
    ObjectReader reader(given, "operacja " + std::to_string(number), defect);
    AnalysisOperation operation;
    operation.name = reader.text("name", Kind::text).value_or("");
    operation.setupTimeMin = reader.number("setup_time_min");
    operation.programmingTimeMin = reader.number("programming_time_min");
    operation.runTimeMinPerPart = reader.number("run_time_min_per_part");
    return operation;
}

AnalysisSummary readSummary(const Json& given, std::string& defect)
{
    ObjectReader reader(given, "podsumowanie", defect);
    // Braced initialisers are evaluated from left to right, so the keys are checked in this order
    // and the first defect is the same on each run.
    return {reader.text("tolerances"), reader.text("surface_finish"), reader.text("risks"),
            reader.text("time_rationale")};
}

// A dimension of 0 counts as not given, just like null, so it cannot wipe out a dimension the
// component already has.
bool isTruthy(const std::optional<double>& value)
{
    return value.has_value() && *value != 0;
}

bool isTruthy(const std::optional<std::string>& value)
{
    return value.has_value() && !value->empty();
}

// Text of white space alone gives "", which buildAiSummary relies on to skip blank lines.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r\f\v") - first + 1);
}

// Code point of the UTF-8 sequence at `at` and its length; an invalid byte counts alone.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    // The leading bits give the length: "ł" is C5 82, and 0xC5 >> 5 is 6, so two bytes.
    // Continuation bytes and 0xF8 upwards match no pattern and get 0.
    const std::size_t length = byte < 0x80         ? 1
                               : byte >> 5 == 0x6  ? 2
                               : byte >> 4 == 0xE  ? 3
                               : byte >> 3 == 0x1E ? 4
                                                   : 0;
    // Invalid or cut-off sequences yield the replacement character with length 1, so a caller that
    // adds the length always moves on and never reads past the end.
    if (length == 0 || at + length > text.size())
        return {0xFFFD, 1};
    // The mask strips the length bits: for "ł" 0xC5 & 0x1F is 5, and the loop makes 5 << 6 | 2 =
    // 0x142.
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
        const auto continuation = static_cast<unsigned char>(text[at + next]);
        if (continuation >> 6 != 0x2)
            return {0xFFFD, 1};
        point = point << 6 | (continuation & 0x3F);
    }
    return {point, length};
}

// The Polish letters kept by the comparison, upper case first, with the lower case they stand for.
struct PolishLetter {
    char32_t upper;
    char32_t lower;
    const char* lowerUtf8;
};
// The lower case is held as UTF-8 too, so keptCharacter can append it without an encoder.
constexpr PolishLetter kPolishLetters[] = {
    {U'Ą', U'ą', "ą"}, {U'Ć', U'ć', "ć"}, {U'Ę', U'ę', "ę"}, {U'Ł', U'ł', "ł"}, {U'Ń', U'ń', "ń"},
    {U'Ó', U'ó', "ó"}, {U'Ś', U'ś', "ś"}, {U'Ź', U'ź', "ź"}, {U'Ż', U'ż', "ż"},
};

// The kept character `point` stands for in lower case, or nothing for a separator.
std::optional<std::string> keptCharacter(char32_t point)
{
    // Letters are folded by hand for ASCII and the Polish alphabet only, independent of any
    // locale. Any other character, "é" for instance, is a separator.
    if (point >= U'A' && point <= U'Z')
        return std::string(1, static_cast<char>(point - U'A' + U'a'));
    if ((point >= U'a' && point <= U'z') || (point >= U'0' && point <= U'9'))
        return std::string(1, static_cast<char>(point));
    for (const PolishLetter& letter : kPolishLetters) {
        if (point == letter.upper || point == letter.lower)
            return letter.lowerUtf8;
    }
    return std::nullopt;
}

// Characters, not bytes: "łą" is two.
std::size_t characterCount(std::string_view text)
{
    // Counts the bytes that are not continuation bytes (10xxxxxx), since each UTF-8 character has
    // exactly one such byte.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) >> 6) != 0x2; }));
}

// Builds one machining step with the reply's times and the catalog's rates. The rates come from
// the matching entry, else from the first catalog entry, else from the kNewStep constants when the
// catalog is empty.
MachiningStep stepFor(const AnalysisOperation& operation, const std::vector<CatalogOperation>& catalog,
                      const Sources& sources, AiUnmatched& unmatched)
{
    MachiningStep step;
    step.id = newId(sources);
    // The step keeps the name from the reply even when an entry matches; only the rates are taken
    // from the catalog.
    step.name = operation.name;
    step.setupTimeMin = operation.setupTimeMin.value_or(0);
    step.programmingTimeMin = operation.programmingTimeMin.value_or(0);
    step.runTimeMinPerPart = operation.runTimeMinPerPart.value_or(0);
    const CatalogOperation* rates = matchCatalogName(catalog, operation.name);
    if (rates == nullptr) {
        // The list is created on the first miss, because applyAnalysisReply takes its mere
        // presence as a sign that something was unmatched.
        if (!unmatched.operations)
            unmatched.operations.emplace();
        unmatched.operations->push_back(operation.name);
        rates = catalog.empty() ? nullptr : &catalog.front();
    }
    step.programmingRate = rates ? rates->programmingRate : kNewStepProgrammingRate;
    step.setupRate = rates ? rates->setupRate : kNewStepSetupRate;
    step.millRate = rates ? rates->millRate : kNewStepMillRate;
    step.fineToleranceFactor = 1;
    step.complexityFactor = 1;
    return step;
}

// Switches the service on (adding its item when the component has none) at the catalog rate.
void switchServiceOn(OfferComponent& component, const CatalogService& service)
{
    auto item = std::find_if(component.postProcessing.begin(), component.postProcessing.end(),
                             [&service](const PostProcessingItem& given) { return given.id == service.id; });
    if (item == component.postProcessing.end()) {
        PostProcessingItem added;
        added.id = service.id;
        component.postProcessing.push_back(std::move(added));
        // push_back may move the items and end() changes in any case, so the iterator has to be
        // fetched again before it is used.
        item = std::prev(component.postProcessing.end());
    }
    item->enabled = true;
    // A catalog rate of 0 means no rate: an item already there keeps its cost, and a new one keeps
    // its default.
    if (service.ratePerUnit != 0)
        item->costPerPart = service.ratePerUnit;
}

} // namespace

AnalysisReplyReading readAnalysisReply(const Json& answer)
{
    std::string defect;
    ObjectReader reader(answer, "", defect);
    AnalysisReply reply;
    reply.materialName = reader.text("material_name");
    reply.materialShape = reader.text("material_shape");
    reply.lengthMm = reader.number("length_mm");
    reply.widthMm = reader.number("width_mm");
    reply.heightMm = reader.number("height_mm");
    reply.diameterMm = reader.number("diameter_mm");
    reply.quantity = reader.number("quantity");
    // take gives nullptr after an earlier defect too, so the loop runs only on a list from an
    // answer that is sound so far.
    if (const Json* operations = reader.take("operations", Kind::list)) {
        for (const Json& operation : *operations) {
            if (!defect.empty())
                break;
            // The size before the push plus one is the entry's position: the first operation is
            // number 1.
            reply.operations.push_back(readOperation(operation, reply.operations.size() + 1, defect));
        }
    }
    if (const Json* services = reader.take("external_services", Kind::list)) {
        for (const Json& service : *services) {
            // Services are bare strings without keys, so they are checked here rather than by an
            // ObjectReader, with a message in the same form.
            if (defect.empty() && !service.is_string())
                defect = "usługa " + std::to_string(reply.externalServices.size() + 1) +
                         ": oczekiwano tekstu, podano " + service.type_name();
            if (!defect.empty())
                break;
            reply.externalServices.push_back(service.get<std::string>());
        }
    }
    if (const Json* summary = reader.take("summary", Kind::objectOrNull))
        reply.summary = readSummary(*summary, defect);
    // Checked once at the end: whatever was read before the defect is dropped, so a caller gets a
    // complete reply or none.
    if (!defect.empty())
        return {std::nullopt, kDefectPrefix + defect};
    return {std::move(reply), {}};
}

// Gives lower-case words parted by single spaces: "Frezowanie 3-osiowe (CNC)" becomes "frezowanie
// 3 osiowe".
std::string normaliseCatalogName(std::string_view name)
{
    // Parenthesised parts go first, so that their separators do not count.
    std::string unbracketed(name);
    // Each pass removes at least one "(", so the loop ends. A bracket reaches to the first ")"
    // after it: "a (b (c) d) e" comes out as "a d e". An unclosed "(" stops the loop and later
    // counts as a separator.
    for (std::size_t open; (open = unbracketed.find('(')) != std::string::npos;) {
        const auto close = unbracketed.find(')', open);
        if (close == std::string::npos)
            break;
        unbracketed.replace(open, close - open + 1, " ");
    }
    std::string normalised;
    bool separated = false;
    for (std::size_t at = 0; at < unbracketed.size();) {
        const auto [point, length] = decode(unbracketed, at);
        at += length;
        const auto kept = keptCharacter(point);
        if (!kept) {
            separated = true;
            continue;
        }
        // The space is written only when a kept character follows, so runs of separators shrink to
        // one and none stands at either end.
        if (separated && !normalised.empty())
            normalised += ' ';
        separated = false;
        normalised += *kept;
    }
    return normalised;
}

// Both names must already be normalised. The loose test accepts containment in either direction,
// without regard to word boundaries: "stal" fits "stal nierdzewna" and the reverse.
bool catalogNamesFit(std::string_view normalisedEntry, std::string_view key, bool exact)
{
    if (exact)
        return normalisedEntry == key;
    // At least three characters are asked of both sides, since an empty or very short text is
    // contained in almost any name.
    return characterCount(normalisedEntry) > 2 && characterCount(key) > 2 &&
           (normalisedEntry.find(key) != std::string_view::npos ||
            key.find(normalisedEntry) != std::string_view::npos);
}

// Missing values leave the component's data as it is, while the summary and the filled and
// unmatched marks are always replaced. Names that match nothing never stop the rest from being
// applied.
OfferComponent applyAnalysisReply(const OfferComponent& component, const AnalysisReply& reply,
                                  const AppSettings& settings, bool hasStepModel, const Sources& sources)
{
    OfferComponent analysed = component;
    MaterialSpec& material = analysed.material;
    AiUnmatched unmatched;
    bool materialFilled = false;
    bool operationsFilled = false;
    bool servicesFilled = false;

    if (isTruthy(reply.materialName)) {
        materialFilled = true;
        if (const CatalogMaterial* entry = matchCatalogName(settings.materials, *reply.materialName)) {
            material.name = entry->name;
            material.pricePerKg = entry->pricePerKg;
            // An entry without a density leaves the present one, which the net mass below is
            // worked out from.
            if (entry->density != 0)
                material.density = entry->density;
        } else {
            // An unmatched material takes over its name only; price and density remain those the
            // component had. It still counts as filled.
            material.name = *reply.materialName;
            unmatched.material = *reply.materialName;
        }
    }

    // With a STEP model present, the shape and dimensions in the reply are passed over and the
    // component's own stay.
    if (!hasStepModel) {
        if (reply.materialShape == "block" || reply.materialShape == "round") {
            material.shape = *reply.materialShape;
            materialFilled = true;
        }
        // Decides which dimensions are read. A null shape falls back on the component's; an
        // unknown word is not stored, yet counts as not round, so width and height are taken.
        const std::string shape = reply.materialShape.value_or(material.shape);
        const auto setDimension = [&materialFilled](double& dimension, const std::optional<double>& given) {
            if (!isTruthy(given))
                return;
            dimension = *given;
            materialFilled = true;
        };
        setDimension(material.length, reply.lengthMm);
        if (shape == "round") {
            setDimension(material.diameter, reply.diameterMm);
        } else {
            setDimension(material.width, reply.widthMm);
            setDimension(material.height, reply.heightMm);
        }
    }
    // The measured mass follows the density the analysis may have changed.
    if (analysed.stepNetVolumeCm3)
        analysed.stepNetMassKg = netMassKg(*analysed.stepNetVolumeCm3, material.density);

    // A quantity below a half would round to no pieces at all; it leaves the quantity.
    if (reply.quantity && *reply.quantity > 0 && std::floor(*reply.quantity + 0.5) > 0)
        analysed.quantity = std::floor(*reply.quantity + 0.5);

    // A non-empty list replaces the whole machining, earlier steps included; an empty one leaves
    // the steps alone.
    if (!reply.operations.empty()) {
        operationsFilled = true;
        analysed.machining.clear();
        for (const AnalysisOperation& operation : reply.operations)
            analysed.machining.push_back(stepFor(operation, settings.operations, sources, unmatched));
    }

    // Services are only ever switched on here; those the reply does not mention keep their state.
    // A repeated name finds the same item again and adds no second one.
    for (const std::string& name : reply.externalServices) {
        const CatalogService* service = matchCatalogName(settings.externalServices, name);
        if (service == nullptr) {
            if (!unmatched.externalServices)
                unmatched.externalServices.emplace();
            unmatched.externalServices->push_back(name);
            continue;
        }
        servicesFilled = true;
        switchServiceOn(analysed, *service);
    }

    analysed.aiSummary = buildAiSummary(reply.summary);
    // Marks of an earlier analysis must not outlive this one, so both sets are cleared first and
    // stay absent when there is nothing to mark.
    analysed.aiFilled.reset();
    if (materialFilled || operationsFilled || servicesFilled) {
        AiFilled filled;
        // Only flags that apply are set; the others keep the state a new AiFilled gives them.
        if (materialFilled)
            filled.material = true;
        if (operationsFilled)
            filled.operations = true;
        if (servicesFilled)
            filled.externalServices = true;
        analysed.aiFilled = filled;
    }
    analysed.aiUnmatched.reset();
    if (unmatched.material || unmatched.operations || unmatched.externalServices)
        analysed.aiUnmatched = unmatched;
    return analysed;
}

// One labelled line per non-blank remark, in the order of the table. Without a summary, or when
// all four remarks are blank, a fixed sentence is returned, so the text is never empty.
std::string buildAiSummary(const std::optional<AnalysisSummary>& summary)
{
    std::string text;
    if (summary) {
        const std::pair<const char*, const std::optional<std::string>*> lines[] = {
            {"Tolerancje: ", &summary->tolerances},
            {"Chropowatość: ", &summary->surfaceFinish},
            {"Ryzyka: ", &summary->risks},
            {"Czasy: ", &summary->timeRationale},
        };
        for (const auto& [label, value] : lines) {
            const std::string content = value->has_value() ? trimmed(**value) : std::string();
            // The line break goes before every line but the first, so skipped remarks leave no
            // blank lines.
            if (!content.empty())
                text.append(text.empty() ? "" : "\n").append(label).append(content);
        }
    }
    return text.empty() ? "Analiza zakończona — brak dodatkowych uwag." : text;
}

} // namespace wycenix
