/*
 * Reads and replaces JSON documents in a folder without discarding damaged content.
 * readStoredDocument sorts what lies under a name into absent, sound or defective, with
 * inspectDocument judging the bytes. saveWorkspaceDocument acts on that verdict: before a
 * defective document is replaced, its bytes must exist in a kept copy beside it. Copies are
 * recognised later by their file name, so keptCopyName and isKeptCopyOf have to agree on the
 * infix.
 */
#include "wycenix/core/DamagedDocument.h"

#include "StoredDocument.h"
#include "wycenix/core/ConfinedPath.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/SystemError.h"
#include "wycenix/core/Utf8.h"
#include "wycenix/core/Workspace.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

namespace wycenix {
namespace {

// Names tried for one stamp: the plain one, then the suffixes "-2" to "-100".
constexpr int kMaxAttempts = 100;
constexpr std::string_view kKeptCopyInfix = ".damaged-";

// Each step runs only if the one before succeeded, and close is checked too because a write error
// may surface only there. Removing the file on failure cannot hit an older copy: createFile
// refuses a taken name, and that case has already returned.
Result<void> writeNewFile(const ConfinedFolder& folder, const std::string& name, std::string_view bytes)
{
    auto file = folder.createFile(name);
    if (!file)
        return Error{file.error()};
    Result<void> written = file.value().writeAll(bytes);
    if (written)
        written = file.value().sync();
    if (written)
        written = file.value().close();
    if (!written)
        (void)folder.removeEntry(name);
    return written;
}

// Compares whole contents, so repeated saves over the same damaged bytes do not pile up copies. A
// copy that cannot be read counts as no match, which at worst yields one more copy.
bool keptAlready(const ConfinedFolder& folder, const std::string& document, std::string_view bytes)
{
    for (const std::string& copy : keptCopiesOf(folder, document)) {
        if (auto kept = folder.readFile(copy, limits::kDocumentBytes); kept && kept.value() == bytes)
            return true;
    }
    return false;
}

Result<std::string> keepCopyOf(const ConfinedFolder& folder, const std::string& document,
                               std::string_view bytes, const std::string& stamp)
{
    const std::string base = keptCopyName(document, stamp);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string copyName = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        auto written = writeNewFile(folder, copyName, bytes);
        if (written) {
            // Makes the copy's directory entry durable before a caller goes on to replace the
            // original.
            folder.sync();
            return copyName;
        }
        // Tells a taken name from other failures: if an entry exists, the next suffix is tried; if
        // none does, creating or writing failed for another reason and another name would not
        // help.
        if (folder.kindOf(copyName) == EntryKind::Missing)
            return Error{written.error()};
    }
    return Error{systemErrorText(EEXIST)};
}

// The bytes of a document that must be read whole before it is replaced or copied.
Result<std::string> wholeDocument(const StoredDocument& stored)
{
    // Without bytes, the defect says why (not a regular file, or too large); with no defect
    // either, the document was absent, hence ENOENT.
    if (!stored.bytes)
        return Error{stored.defect.value_or(systemErrorText(ENOENT))};
    return *stored.bytes;
}

} // namespace

// Hands the bytes over, so a second call returns nothing. Text with other defects, such as broken
// JSON or a top-level array, is still given out.
std::optional<std::string> StoredDocument::takeTextForReaders()
{
    // The inspection has already judged the bytes: no second pass over them, and no copy.
    if (!bytes || defect == kNotUtf8Text || defect == jsonTooDeepText())
        return std::nullopt;
    return std::exchange(bytes, std::nullopt);
}

// An Error means the state of the document could not be learned, while damage is a successful
// result with `defect` set. A missing entry returns with `present` false and no defect.
Result<StoredDocument> readStoredDocument(const ConfinedFolder& folder, const std::string& name)
{
    StoredDocument stored;
    const EntryKind kind = folder.kindOf(name);
    if (kind == EntryKind::Missing)
        return stored;
    stored.present = true;
    if (kind != EntryKind::File) {
        stored.defect = std::string(kInvalidFilePath);
        return stored;
    }
    auto bytes = folder.readFile(name, limits::kDocumentBytes);
    if (!bytes) {
        // Refused (replaced by something else meanwhile) or too large: damaged, not unreadable.
        if (bytes.error() != kInvalidFilePath &&
            bytes.error() != limits::fileTooLargeText(name, limits::kDocumentBytes))
            return Error{bytes.error()};
        stored.defect = bytes.error();
        return stored;
    }
    DocumentInspection inspected = inspectDocument(bytes.value());
    stored.defect = std::move(inspected.defect);
    stored.object = std::move(inspected.object);
    stored.bytes = std::move(bytes).value();
    return stored;
}

// A folder that cannot be listed gives an empty result. Sorting by name puts stamps from
// keptCopyStamp in time order, since their fields have fixed widths and run from year to second.
std::vector<std::string> keptCopiesOf(const ConfinedFolder& folder, std::string_view documentName)
{
    std::vector<std::string> copies;
    if (auto entries = folder.list()) {
        for (const FolderEntry& entry : entries.value()) {
            if (entry.kind == EntryKind::File && isKeptCopyOf(entry.name, documentName))
                copies.push_back(entry.name);
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The replacement happens only after the old content was found absent, sound or already preserved.
// A link or an oversized file has no bytes to preserve, so the save is refused and the entry stays
// as it is.
Result<void> saveWorkspaceDocument(const ConfinedFolder& folder, const std::string& name,
                                   std::string_view contents)
{
    auto stored = readStoredDocument(folder, name);
    if (stored && stored.value().present) {
        auto bytes = wholeDocument(stored.value());
        if (!bytes)
            return Error{"Nie zastąpiono pliku " + name + ", bo nie udało się go odczytać: " + bytes.error()};
        if (stored.value().defect && !keptAlready(folder, name, bytes.value())) {
            if (auto kept =
                    keepCopyOf(folder, name, bytes.value(), keptCopyStamp(std::chrono::system_clock::now()));
                !kept)
                return Error{"Nie zastąpiono uszkodzonego pliku " + name +
                             ", bo nie udało się zachować jego kopii: " + kept.error()};
        }
    } else if (!stored) {
        return Error{"Nie zastąpiono pliku " + name + ", bo nie udało się go odczytać: " + stored.error()};
    }
    return folder.replaceFile(name, contents);
}

std::optional<std::string> documentDefect(std::string_view bytes)
{
    return inspectDocument(bytes).defect;
}

// Empty input and a JSON `null` give neither defect nor object, so such a document may be replaced
// without a copy.
DocumentInspection inspectDocument(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    if (!isValidUtf8(bytes))
        return {std::string(kNotUtf8Text), std::nullopt};
    auto parsed = parseJsonText(bytes);
    // The too-deep text is passed on without the prefix because takeTextForReaders recognises it
    // by exact comparison.
    if (!parsed)
        return {parsed.error() == jsonTooDeepText() ? parsed.error() : "Niepoprawny JSON: " + parsed.error(),
                std::nullopt};
    if (parsed.value().is_null())
        return {};
    if (!parsed.value().is_object())
        return {std::string("Dokument JSON nie jest obiektem"), std::nullopt};
    return {std::nullopt, std::move(parsed).value()};
}

// Matches exact texts, so these must stay identical to what the reading functions return; the file
// name is needed because the size message is built from it.
bool isDamagedDocumentFailure(std::string_view failure, const std::string& fileName)
{
    return failure == kNotUtf8Text || failure == kInvalidFilePath ||
           failure == limits::fileTooLargeText(fileName, limits::kDocumentBytes);
}

// Uses UTC, so the stamp does not depend on the machine's time zone; time_t 0 gives
// "19700101-000000".
std::string keptCopyStamp(std::chrono::system_clock::time_point at)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::string keptCopyName(std::string_view documentName, std::string_view stamp)
{
    return std::string(documentName).append(kKeptCopyInfix).append(stamp);
}

// The strict size comparison demands at least one character after the infix: "a.json.damaged-1" is
// a copy of "a.json", "a.json.damaged-" is not.
bool isKeptCopyOf(std::string_view fileName, std::string_view documentName)
{
    return fileName.size() > documentName.size() + kKeptCopyInfix.size() &&
           fileName.starts_with(documentName) &&
           fileName.substr(documentName.size()).starts_with(kKeptCopyInfix);
}

// Copies any document that can be read whole, with or without a defect, and does not look for an
// identical earlier copy. The name must be a single piece, and a missing folder is an error
// because openWorkspace never creates one.
Result<std::string> keepDamagedCopy(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& stamp)
{
    auto document = confinedName(name);
    if (!document)
        return Error{document.error()};
    auto opened = ConfinedFolder::openWorkspace(folder);
    if (!opened)
        return Error{opened.error()};
    auto stored = readStoredDocument(opened.value(), name);
    if (!stored)
        return Error{stored.error()};
    auto bytes = wholeDocument(stored.value());
    if (!bytes)
        return Error{bytes.error()};
    return keepCopyOf(opened.value(), name, bytes.value(), stamp);
}

} // namespace wycenix
