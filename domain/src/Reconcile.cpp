/*
 * Brings an offer's components in line with the drawing files that now exist. Files are grouped by
 * base name, and each group becomes one component: the existing one that held a file of the group,
 * or else a new one. Components whose files are all gone drop out, and the result follows the
 * Polish order of the base names, not the earlier order.
 */
#include "wycenix/domain/Reconcile.h"

#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/NewComponent.h"
#include "wycenix/domain/PolishText.h"

#include <algorithm>
#include <map>
#include <optional>

namespace wycenix {
namespace {

// At least one of the two is set, because a group is created only at the moment a file is put into
// it.
struct DrawingGroup {
    std::optional<std::string> pdf;
    std::optional<std::string> step;
};

// Files that are neither PDF nor STEP are ignored. If two files of one kind share a base name, the
// later in the list replaces the earlier.
std::map<std::string, DrawingGroup> groupByBaseName(const std::vector<std::string>& fileNames)
{
    std::map<std::string, DrawingGroup> groups;
    for (const std::string& name : fileNames) {
        if (isPdfFile(name))
            groups[baseName(name)].pdf = name;
        else if (isStepFile(name))
            groups[baseName(name)].step = name;
    }
    return groups;
}

} // namespace

std::vector<OfferComponent> reconcileComponents(std::vector<OfferComponent> components,
                                                const std::vector<std::string>& fileNames,
                                                const OfferContext& context)
{
    const std::map<std::string, DrawingGroup> groups = groupByBaseName(fileNames);

    // Maps each file name to the index of the component holding it; if two components hold the
    // same file, the later one is found.
    std::map<std::string, std::size_t> byFile;
    for (std::size_t i = 0; i < components.size(); ++i) {
        byFile[components[i].pdf] = i;
        if (components[i].stepFile && !components[i].stepFile->empty())
            byFile[*components[i].stepFile] = i;
    }
    const auto existingFor = [&byFile](const std::optional<std::string>& file) -> std::optional<std::size_t> {
        if (!file)
            return std::nullopt;
        const auto it = byFile.find(*file);
        return it == byFile.end() ? std::nullopt : std::optional(it->second);
    };

    std::vector<std::string> baseNames;
    for (const auto& [name, group] : groups)
        baseNames.push_back(name);
    // The map is ordered by bytes, which misplaces Polish letters, so the names are sorted again.
    std::sort(baseNames.begin(), baseNames.end(), PolishLess());

    std::vector<OfferComponent> result;
    result.reserve(baseNames.size());
    // A kept component is moved into the result; should a second group claim it too (its PDF in
    // one group, its STEP file in another), that group gets a copy of what was moved.
    std::map<std::size_t, std::size_t> movedTo;
    // Counts all groups, kept ones too, so a new component gets its place in the whole list,
    // starting from 1.
    int position = 0;
    for (const std::string& name : baseNames) {
        ++position;
        const DrawingGroup& group = groups.at(name);
        // A STEP file without a PDF takes the main slot, and then there is no paired file.
        const std::string primary = group.pdf ? *group.pdf : *group.step;
        const std::optional<std::string> paired = group.pdf ? group.step : std::nullopt;
        // The PDF decides first; the STEP file is consulted only when no component holds the PDF.
        std::optional<std::size_t> existing = existingFor(group.pdf);
        if (!existing)
            existing = existingFor(group.step);
        if (existing) {
            const auto moved = movedTo.find(*existing);
            // Example: a component held a.pdf and a.step, and the files are now a.pdf and b.step.
            // Group a takes the component by move, and group b finds the same index and copies it
            // from the result, as the original is already emptied.
            OfferComponent kept =
                moved != movedTo.end() ? result[moved->second] : std::move(components[*existing]);
            // Has to run before the push_back, while the size is still the index the component
            // will get. A second claim leaves the first entry in place.
            movedTo.emplace(*existing, result.size());
            kept.pdf = primary;
            kept.stepFile = paired;
            result.push_back(std::move(kept));
        } else {
            result.push_back(newComponent(primary, position, paired, context));
        }
    }
    return result;
}

Offer withReconciledComponents(Offer offer, const std::vector<std::string>& fileNames,
                               const OfferContext& context)
{
    // The printed offer is among the file names but is not a drawing; left in, it would become a
    // component of its own.
    const std::string printedOffer = offerDocumentFileName(offer.number);
    std::vector<std::string> drawings;
    std::copy_if(fileNames.begin(), fileNames.end(), std::back_inserter(drawings),
                 [&printedOffer](const std::string& name) { return name != printedOffer; });
    offer.components = reconcileComponents(std::move(offer.components), drawings, context);
    return offer;
}

} // namespace wycenix
