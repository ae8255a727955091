#pragma once

#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/OfferComponent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The AI service's answer about one drawing (schema `cnc_analysis`). Nothing stands for null.
struct AnalysisOperation {
    std::string name;
    std::optional<double> setupTimeMin;
    std::optional<double> programmingTimeMin;
    std::optional<double> runTimeMinPerPart;
};

struct AnalysisSummary {
    std::optional<std::string> tolerances;
    std::optional<std::string> surfaceFinish;
    std::optional<std::string> risks;
    std::optional<std::string> timeRationale;
};

struct AnalysisReply {
    std::optional<std::string> materialName;
    std::optional<std::string> materialShape;
    std::optional<double> lengthMm;
    std::optional<double> widthMm;
    std::optional<double> heightMm;
    std::optional<double> diameterMm;
    std::optional<double> quantity; // the schema asks for an integer; any number is rounded
    std::vector<AnalysisOperation> operations;
    std::vector<std::string> externalServices;
    std::optional<AnalysisSummary> summary;
};

struct AnalysisReplyReading {
    std::optional<AnalysisReply> reply;
    // "Odpowiedź AI nie ma oczekiwanego formatu (cnc_analysis): " and the first defect; empty
    // when the reply was read.
    std::string defect;
};

// The parsed answer, when it fits the schema: an object with all ten keys of their types (null
// where the schema allows it, and for operation times, which count as 0), operations objects with
// a text name, services texts. Other keys are ignored. An answer that does not fit is refused
// rather than read as empty, which would wipe the notes of an earlier analysis. The first defect
// in the schema's key order is named: "brak klucza `material_shape`", "klucz `quantity`:
// oczekiwano liczby lub null, podano string", "operacja 2: brak klucza `name`".
AnalysisReplyReading readAnalysisReply(const Json& answer);

// The form in which catalog names and the AI's names are compared: lower case, parenthesised
// parts dropped, every run of characters other than a–z, ąćęłńóśźż and 0–9 one space, trimmed
// ("Stal nierdzewna 1.4301 (AISI 304)" → "stal nierdzewna 1 4301").
std::string normaliseCatalogName(std::string_view name);

// Whether the normalised names fit: equal (`exact`), or both longer than 2 characters and one contains
// the other.
bool catalogNamesFit(std::string_view normalisedEntry, std::string_view key, bool exact);

// The first catalog entry whose name fits `name`: an exact fit anywhere in the catalog wins over
// a containing one; catalog order decides among several. An empty key fits nothing.
template <class Entry> const Entry* matchCatalogName(const std::vector<Entry>& catalog, std::string_view name)
{
    const std::string key = normaliseCatalogName(name);
    if (key.empty())
        return nullptr;
    for (const bool exact : {true, false}) {
        for (const Entry& entry : catalog) {
            if (catalogNamesFit(normaliseCatalogName(entry.name), key, exact))
                return &entry;
        }
    }
    return nullptr;
}

// `component` with the analysis written in: material (catalog price and density when the name
// matches), stock shape and dimensions unless `hasStepModel` (the model measured them), quantity,
// machining steps, external services switched on, the summary and the notes of what was filled
// and what the catalogs lack. Fields the analysis does not name stay as they were.
OfferComponent applyAnalysisReply(const OfferComponent& component, const AnalysisReply& reply,
                                  const AppSettings& settings, bool hasStepModel, const Sources& sources);

// One line per summary field with content ("Tolerancje: ", "Chropowatość: ", "Ryzyka: ",
// "Czasy: "), or "Analiza zakończona — brak dodatkowych uwag." when there is none.
std::string buildAiSummary(const std::optional<AnalysisSummary>& summary);

} // namespace wycenix
