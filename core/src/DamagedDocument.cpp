#include "wycenix/core/DamagedDocument.h"

#include "FileDescriptor.h"
#include "FolderListing.h"
#include "wycenix/core/AtomicReplace.h"
#include "wycenix/core/FileContent.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/SystemError.h"
#include "wycenix/core/Utf8.h"
#include "wycenix/core/Workspace.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace wycenix {
namespace {

constexpr int kMaxAttempts = 100;
constexpr std::string_view kKeptCopyInfix = ".damaged-";

Result<void> writeNewFile(const std::filesystem::path& path, std::string_view bytes)
{
    auto file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL);
    if (!file)
        return Error{file.error()};
    Result<void> written = file.value().writeAll(bytes);
    if (written)
        written = file.value().sync();
    if (written)
        written = file.value().close();
    if (!written)
        ::unlink(path.c_str());
    return written;
}

bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

bool keptAlready(const std::filesystem::path& document, std::string_view bytes)
{
    const std::filesystem::path folder = document.parent_path();
    for (const std::string& copy : keptCopiesOf(folder, document.filename().string())) {
        if (!isRegularFile(folder / copy))
            continue;
        if (auto kept = readFileBytes(folder / copy); kept && kept.value() == bytes)
            return true;
    }
    return false;
}

Result<std::string> keepCopyOf(const std::filesystem::path& document, std::string_view bytes,
                               const std::string& stamp)
{
    const std::string base = keptCopyName(document.filename().string(), stamp);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string copyName = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const std::filesystem::path copy = document.parent_path() / copyName;
        auto written = writeNewFile(copy, bytes);
        if (written) {
            syncFolder(document.parent_path());
            return copyName;
        }
        if (!entryExists(copy))
            return Error{written.error()};
    }
    return Error{systemErrorText(EEXIST)};
}

} // namespace

std::optional<std::string> documentDefect(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    if (!isValidUtf8(bytes))
        return std::string(kNotUtf8Text);
    auto parsed = parseJsonText(bytes);
    if (!parsed)
        return "Niepoprawny JSON: " + parsed.error();
    if (!parsed.value().is_object() && !parsed.value().is_null())
        return std::string("Dokument JSON nie jest obiektem");
    return std::nullopt;
}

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

bool isKeptCopyOf(std::string_view fileName, std::string_view documentName)
{
    return fileName.size() > documentName.size() + kKeptCopyInfix.size() &&
           fileName.starts_with(documentName) &&
           fileName.substr(documentName.size()).starts_with(kKeptCopyInfix);
}

std::vector<std::string> keptCopiesOf(const std::filesystem::path& folder, std::string_view documentName)
{
    std::vector<std::string> copies;
    auto entries =
        listEntries(folder, [documentName](const std::filesystem::directory_entry& entry, std::error_code&) {
            return isKeptCopyOf(entryName(entry), documentName);
        });
    if (entries) {
        for (const auto& entry : entries.value())
            copies.push_back(entryName(entry));
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

Result<std::string> keepDamagedCopy(const std::filesystem::path& document, const std::string& stamp)
{
    auto bytes = readFileBytes(document);
    if (!bytes)
        return Error{bytes.error()};
    return keepCopyOf(document, bytes.value(), stamp);
}

Result<void> saveWorkspaceDocument(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view contents)
{
    const std::filesystem::path document = folder / name;
    if (entryExists(document)) {
        auto bytes = readFileBytes(document);
        if (!bytes)
            return Error{"Nie zastąpiono pliku " + name + ", bo nie udało się go odczytać: " + bytes.error()};
        if (documentDefect(bytes.value()) && !keptAlready(document, bytes.value())) {
            if (auto kept =
                    keepCopyOf(document, bytes.value(), keptCopyStamp(std::chrono::system_clock::now()));
                !kept)
                return Error{"Nie zastąpiono uszkodzonego pliku " + name +
                             ", bo nie udało się zachować jego kopii: " + kept.error()};
        }
    }
    return saveDocument(folder, name, contents);
}

} // namespace wycenix
