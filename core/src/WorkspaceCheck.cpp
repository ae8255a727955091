/*
 * Inspects a workspace for damaged documents, leftover temporary files, refused entries, folders
 * without a document and numbers used twice, and separately deletes old temporary files. Both
 * walks visit the top folder, the offer folders in it, the production root and the order folders
 * in that, and go no deeper. checkWorkspace feeds what it meets to a Scan, whose finish() resolves
 * the claimed numbers and hands over the findings. removeAbandonedTemporaries walks on its own and
 * returns the paths it deleted. Below the top folder, one that cannot be listed counts as empty in
 * both.
 */
#include "wycenix/core/WorkspaceCheck.h"

#include "StoredDocument.h"
#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/ProductionFolders.h"
#include "wycenix/core/Utf8.h"

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>

namespace wycenix {
namespace {

// Damaged is reported by lookAt itself, whereas Missing is left to the caller, since not every
// absent document is a finding.
enum class DocumentState { Missing, Damaged, Usable };

struct DocumentLook {
    DocumentState state = DocumentState::Missing;
    Json document; // the usable document
};

// Gathers the findings of one walk. finish() must come last and only once, because it moves the
// collected findings and claims out.
class Scan {
public:
    explicit Scan(ConfinedFolder workspace) : m_workspace(std::move(workspace)) {}

    const ConfinedFolder& workspace() const { return m_workspace; }

    // One folder's entries, noting its links and special files and its temporary files;
    // `prefix` is the folder's path relative to the workspace with a "/" ("" for the workspace).
    std::vector<FolderEntry> entriesOf(const ConfinedFolder& folder, const std::string& prefix)
    {
        auto entries = folder.list();
        if (!entries)
            return {};
        for (const FolderEntry& entry : entries.value()) {
            // File names may hold bytes that are not UTF-8. Findings get the repaired text, but
            // the returned entries keep the raw name, which is needed to open or delete them.
            const std::string name = toValidUtf8(entry.name);
            if (entry.kind == EntryKind::Refused)
                m_findings.refusedEntries.push_back(prefix + name);
            else if (entry.kind == EntryKind::File && isTemporaryDocumentName(name))
                m_findings.temporaryFiles.push_back(prefix + name);
        }
        return std::move(entries).value();
    }

    DocumentLook lookAt(const ConfinedFolder& folder, const std::string& prefix, const char* documentName)
    {
        const auto stored = readStoredDocument(folder, documentName);
        if (stored && !stored.value().present)
            return {};
        // A failed read and a stored document with a defect both continue below as Damaged.
        if (stored && !stored.value().defect) {
            const std::string& bytes = *stored.value().bytes;
            // A zero-byte file is usable and stands for JSON null; it never reaches the parser.
            // The value() call counts on readStoredDocument having reported unparsable text as a
            // defect.
            return {DocumentState::Usable, bytes.empty() ? Json(nullptr) : parseJsonText(bytes).value()};
        }
        DamagedDocumentFinding damaged{
            prefix + documentName, stored ? *stored.value().defect : stored.error(), {}};
        for (const std::string& copy : keptCopiesOf(folder, documentName))
            damaged.keptCopies.push_back(prefix + copy);
        m_findings.damaged.push_back(std::move(damaged));
        return {DocumentState::Damaged, {}};
    }

    void claim(const std::string& number, const std::string& folder)
    {
        // Documents without a number claim nothing, or they would all be reported as duplicates of
        // one another.
        if (!number.empty())
            m_claims[number].push_back(folder);
    }

    void folderWithoutDocument(const std::string& folder)
    {
        m_findings.foldersWithoutDocument.push_back(folder);
    }

    WorkspaceFindings finish()
    {
        // A number is a duplicate once two folders claim it: claims of "A-7" by "x" and "y" give
        // one finding with both. The map yields the findings ordered by number.
        for (auto& [number, folders] : m_claims) {
            if (folders.size() > 1)
                m_findings.duplicateNumbers.push_back({number, std::move(folders)});
        }
        auto byPath = [](const DamagedDocumentFinding& a, const DamagedDocumentFinding& b) {
            return a.path < b.path;
        };
        // These lists were filled partly in directory listing order, so they are sorted for a
        // stable report. foldersWithoutDocument needs no sorting here, as the walk already goes by
        // name within offers and then within orders.
        std::sort(m_findings.damaged.begin(), m_findings.damaged.end(), byPath);
        std::sort(m_findings.temporaryFiles.begin(), m_findings.temporaryFiles.end());
        std::sort(m_findings.refusedEntries.begin(), m_findings.refusedEntries.end());
        return std::move(m_findings);
    }

private:
    ConfinedFolder m_workspace;
    WorkspaceFindings m_findings;
    std::map<std::string, std::vector<std::string>> m_claims;
};

// The folders among `entries`, opened, by name in order.
std::vector<std::pair<std::string, ConfinedFolder>> foldersAmong(const ConfinedFolder& parent,
                                                                 const std::vector<FolderEntry>& entries,
                                                                 std::string_view skipped = {})
{
    std::vector<std::pair<std::string, ConfinedFolder>> folders;
    for (const FolderEntry& entry : entries) {
        // `skipped` keeps the production root, which lies beside the offers, from being taken for
        // one. The default empty name matches no entry.
        if (entry.kind != EntryKind::Folder || entry.name == skipped)
            continue;
        // Opened by the raw name, returned under the repaired one. A folder that cannot be opened,
        // perhaps gone since the listing, is left out.
        if (auto folder = parent.folder(entry.name, ConfinedFolder::Missing::Fail))
            folders.emplace_back(toValidUtf8(entry.name), std::move(folder).value());
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return folders;
}

// Removes from `folder` the temporary files among `entries` last changed before `cutoff`.
void removeTemporariesBefore(const ConfinedFolder& folder, const std::vector<FolderEntry>& entries,
                             const std::string& prefix, std::chrono::system_clock::time_point cutoff,
                             std::vector<std::string>& removed)
{
    for (const FolderEntry& entry : entries) {
        if (entry.kind != EntryKind::File || !isTemporaryDocumentName(entry.name))
            continue;
        struct stat status {};
        // The status is read afresh relative to the open folder and without following links, so a
        // name that has become a symbolic link since the listing fails S_ISREG and is kept.
        if (::fstatat(folder.descriptor(), entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        // Fractions of a second are dropped: a change at 100.9 s counts as 100 s.
        const auto changed = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
        // A file changed exactly at the cutoff stays, and only successful removals are listed.
        if (changed < cutoff && folder.removeEntry(entry.name))
            removed.push_back(prefix + toValidUtf8(entry.name));
    }
}

std::string numberOf(const Json& document)
{
    // Anything but an object with a text `number` gives an empty string, which claim() ignores.
    // That includes the null of a zero-byte document.
    const auto number = document.is_object() ? document.find("number") : document.end();
    return document.is_object() && number != document.end() && number->is_string()
               ? number->get<std::string>()
               : std::string();
}

} // namespace

void to_json(Json& out, const WorkspaceFindings& findings)
{
    // Starting from an array makes an empty list come out as [] rather than null.
    Json damaged = Json::array();
    for (const DamagedDocumentFinding& finding : findings.damaged)
        damaged.push_back(
            {{"path", finding.path}, {"error", finding.error}, {"keptCopies", finding.keptCopies}});
    Json duplicates = Json::array();
    for (const DuplicateNumberFinding& finding : findings.duplicateNumbers)
        duplicates.push_back({{"number", finding.number}, {"folders", finding.folders}});
    out = Json::object();
    out["damaged"] = std::move(damaged);
    out["temporaryFiles"] = findings.temporaryFiles;
    out["refusedEntries"] = findings.refusedEntries;
    out["foldersWithoutDocument"] = findings.foldersWithoutDocument;
    out["duplicateNumbers"] = std::move(duplicates);
}

Result<WorkspaceFindings> checkWorkspace(const std::filesystem::path& workspace)
{
    auto root = ConfinedFolder::openWorkspace(workspace);
    if (!root)
        return Error{root.error()};
    // Scan::entriesOf turns a listing failure into an empty list. Listing the top folder here
    // first makes an unreadable workspace an Error instead of a report with hardly any findings.
    if (auto listed = root.value().list(); !listed)
        return Error{listed.error()};

    Scan scan(std::move(root).value());
    // `root` has been moved from, so the top folder is reached through the scan from here on.
    const ConfinedFolder& top = scan.workspace();
    const std::vector<FolderEntry> topEntries = scan.entriesOf(top, "");
    (void)scan.lookAt(top, "", "settings.json");
    // Offers are all top-level folders except the production root.
    for (const auto& [folder, offer] : foldersAmong(top, topEntries, kProductionRoot)) {
        (void)scan.entriesOf(offer, folder + "/");
        // Since a folder name can stand in for a number, a folder "A-7" with no usable document
        // and another offer numbered "A-7" are reported as duplicates.
        const DocumentLook look = scan.lookAt(offer, folder + "/", kOfferDocument);
        if (look.state == DocumentState::Missing)
            scan.folderWithoutDocument(folder);
        // The offer list shows an offer without a usable document under its folder's name.
        scan.claim(look.state == DocumentState::Usable ? numberOf(look.document) : folder, folder);
    }
    // A workspace without a production folder is normal and gives no finding.
    if (auto production = top.folder(kProductionRoot, ConfinedFolder::Missing::Fail)) {
        // This `root` is the folder's name and hides the moved-from folder above.
        const std::string root = kProductionRoot;
        const std::vector<FolderEntry> orders = scan.entriesOf(production.value(), root + "/");
        for (const auto& [order, orderFolder] : foldersAmong(production.value(), orders)) {
            const std::string folder = root + "/" + order;
            (void)scan.entriesOf(orderFolder, folder + "/");
            const DocumentLook look = scan.lookAt(orderFolder, folder + "/", kProductionDocument);
            if (look.state == DocumentState::Missing)
                scan.folderWithoutDocument(folder);
            // Orders share the claims with offers, so a number used by both is reported. Unlike an
            // offer, an order without a usable document claims nothing.
            if (look.state == DocumentState::Usable)
                scan.claim(numberOf(look.document), folder);
        }
    }
    return scan.finish();
}

// Works as far as it can: a folder that cannot be opened or listed is passed over without an
// error, and an unopenable workspace gives an empty list.
std::vector<std::string> removeAbandonedTemporaries(const std::filesystem::path& workspace,
                                                    std::chrono::system_clock::time_point now)
{
    std::vector<std::string> removed;
    // Computed once from the caller's `now`, so every folder is judged by the same limit.
    const auto cutoff = now - kAbandonedTemporaryAge;
    auto root = ConfinedFolder::openWorkspace(workspace);
    if (!root)
        return removed;
    const auto tidy = [&](const ConfinedFolder& folder, const std::string& prefix) {
        auto entries = folder.list();
        if (!entries)
            return std::vector<FolderEntry>();
        removeTemporariesBefore(folder, entries.value(), prefix, cutoff, removed);
        // The list predates the removals and may still name deleted files. That does no harm, as
        // foldersAmong looks only at folders.
        return std::move(entries).value();
    };
    const std::vector<FolderEntry> topEntries = tidy(root.value(), "");
    for (const auto& [folder, offer] : foldersAmong(root.value(), topEntries, kProductionRoot))
        (void)tidy(offer, folder + "/");
    if (auto production = root.value().folder(kProductionRoot, ConfinedFolder::Missing::Fail)) {
        const std::string prefix = std::string(kProductionRoot) + "/";
        const std::vector<FolderEntry> orders = tidy(production.value(), prefix);
        for (const auto& [order, orderFolder] : foldersAmong(production.value(), orders))
            (void)tidy(orderFolder, prefix + order + "/");
    }
    return removed;
}

} // namespace wycenix
