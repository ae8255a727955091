#include "wycenix/core/WorkspaceCheck.h"

#include "FileDescriptor.h"
#include "FolderListing.h"
#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/ProductionFolders.h"
#include "wycenix/core/SystemError.h"

#include <algorithm>
#include <fcntl.h>
#include <map>

namespace wycenix {
namespace {

namespace fs = std::filesystem;

enum class DocumentState { Missing, Damaged, Usable };

struct DocumentLook {
    DocumentState state = DocumentState::Missing;
    Json document; // the usable document
};

Result<std::string> readWithoutFollowing(const fs::path& file)
{
    auto opened = FileDescriptor::open(file, O_RDONLY | O_NOFOLLOW);
    if (!opened)
        return Error{opened.error()};
    return opened.value().readAll();
}

class Scan {
public:
    explicit Scan(fs::path workspace) : m_workspace(std::move(workspace)) {}

    // One folder holding `documentName` (`relative` "" for the workspace itself).
    DocumentLook lookAt(const std::string& relative, const char* documentName)
    {
        const fs::path folder = relative.empty() ? m_workspace : m_workspace / relative;
        const std::string prefix = relative.empty() ? std::string() : relative + "/";
        noteTemporaryFiles(folder, prefix);

        const fs::path file = folder / documentName;
        std::error_code error;
        const fs::file_type type = fs::symlink_status(file, error).type();
        if (type == fs::file_type::not_found)
            return {};
        std::string defect;
        if (error) {
            defect = systemErrorText(error);
        } else if (type != fs::file_type::regular) {
            defect = "To nie jest zwykły plik";
        } else if (auto bytes = readWithoutFollowing(file); !bytes) {
            defect = bytes.error();
        } else if (auto found = documentDefect(bytes.value())) {
            defect = *found;
        } else {
            return {DocumentState::Usable,
                    bytes.value().empty() ? Json(nullptr) : Json::parse(bytes.value(), nullptr, false)};
        }
        DamagedDocumentFinding damaged{prefix + documentName, defect, {}};
        for (const std::string& copy : keptCopiesOf(folder, documentName))
            damaged.keptCopies.push_back(prefix + copy);
        m_findings.damaged.push_back(std::move(damaged));
        return {DocumentState::Damaged, {}};
    }

    // Every folder directly in `relative` that is a folder itself (links are not followed).
    std::vector<std::string> subfolders(const std::string& relative, const std::string& skipped = {})
    {
        std::vector<std::string> names;
        std::error_code error;
        if (!relative.empty() &&
            fs::symlink_status(m_workspace / relative, error).type() != fs::file_type::directory)
            return names;
        auto entries =
            listEntries(m_workspace / relative, [](const fs::directory_entry& entry, std::error_code& error) {
                return entry.symlink_status(error).type() == fs::file_type::directory;
            });
        if (entries) {
            for (const auto& entry : entries.value()) {
                if (std::string name = entryName(entry); name != skipped)
                    names.push_back(std::move(name));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void claim(const std::string& number, const std::string& folder)
    {
        if (!number.empty())
            m_claims[number].push_back(folder);
    }

    void folderWithoutDocument(const std::string& folder)
    {
        m_findings.foldersWithoutDocument.push_back(folder);
    }

    WorkspaceFindings finish()
    {
        for (auto& [number, folders] : m_claims) {
            if (folders.size() > 1)
                m_findings.duplicateNumbers.push_back({number, std::move(folders)});
        }
        auto byPath = [](const DamagedDocumentFinding& a, const DamagedDocumentFinding& b) {
            return a.path < b.path;
        };
        std::sort(m_findings.damaged.begin(), m_findings.damaged.end(), byPath);
        std::sort(m_findings.temporaryFiles.begin(), m_findings.temporaryFiles.end());
        return std::move(m_findings);
    }

private:
    void noteTemporaryFiles(const fs::path& folder, const std::string& prefix)
    {
        auto entries = listEntries(folder, [](const fs::directory_entry& entry, std::error_code& error) {
            return entry.symlink_status(error).type() == fs::file_type::regular &&
                   isTemporaryDocumentName(entryName(entry));
        });
        if (!entries)
            return;
        for (const auto& entry : entries.value())
            m_findings.temporaryFiles.push_back(prefix + entryName(entry));
    }

    fs::path m_workspace;
    WorkspaceFindings m_findings;
    std::map<std::string, std::vector<std::string>> m_claims;
};

std::string numberOf(const Json& document)
{
    const auto number = document.is_object() ? document.find("number") : document.end();
    return document.is_object() && number != document.end() && number->is_string()
               ? number->get<std::string>()
               : std::string();
}

} // namespace

void to_json(Json& out, const WorkspaceFindings& findings)
{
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
    out["foldersWithoutDocument"] = findings.foldersWithoutDocument;
    out["duplicateNumbers"] = std::move(duplicates);
}

Result<WorkspaceFindings> checkWorkspace(const std::filesystem::path& workspace)
{
    std::error_code error;
    if (fs::directory_iterator probe(workspace, error); error)
        return systemError(error);

    Scan scan(workspace);
    (void)scan.lookAt("", "settings.json");
    for (const std::string& folder : scan.subfolders("", kProductionRoot)) {
        const DocumentLook look = scan.lookAt(folder, kOfferDocument);
        if (look.state == DocumentState::Missing)
            scan.folderWithoutDocument(folder);
        // The offer list shows an offer without a usable document under its folder's name.
        scan.claim(look.state == DocumentState::Usable ? numberOf(look.document) : folder, folder);
    }
    for (const std::string& order : scan.subfolders(kProductionRoot)) {
        const std::string folder = std::string(kProductionRoot) + "/" + order;
        const DocumentLook look = scan.lookAt(folder, kProductionDocument);
        if (look.state == DocumentState::Missing)
            scan.folderWithoutDocument(folder);
        if (look.state == DocumentState::Usable)
            scan.claim(numberOf(look.document), folder);
    }
    return scan.finish();
}

} // namespace wycenix
