/*
 * Looks for a newer program version and downloads its package. checkForUpdate fetches a JSON
 * manifest, compares its version with the current one and, only when it is newer, reads the
 * signature and returns an offer. downloadUpdate takes such an offer, streams the package into a
 * temporary file, verifies it against the offer's signature and the configured public key, and
 * only then renames it to its final name. Both steps read the key from the installation settings
 * themselves. Failures are returned as Polish messages, most of them behind a prefix naming the
 * step that failed.
 */
#include "wycenix/core/Updates.h"

#include "wycenix/core/Base64.h"
#include "wycenix/core/HttpStatus.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Limits.h"
#include "wycenix/core/SystemError.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace wycenix {
namespace {

constexpr std::string_view kManifestFileTemplate = "{{target}}-{{arch}}-{{current_version}}.json";

Error checkFailed(const std::string& cause)
{
    return Error{"Nie udało się sprawdzić aktualizacji: " + cause};
}

Error downloadFailed(const std::string& cause)
{
    return Error{"Nie udało się pobrać aktualizacji: " + cause};
}

// The cause ends up behind two prefixes, the one for a bad manifest and the one checkFailed puts
// before it.
Error badManifest(const std::string& what)
{
    return checkFailed("Niepoprawny manifest aktualizacji: " + what);
}

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece.
// The version checks rely on this to refuse stray dots. The pieces point into the caller's text.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

bool isNumeric(std::string_view piece)
{
    return !piece.empty() &&
           std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifier(std::string_view piece)
{
    return !piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// Digits compared as numbers of any length.
std::strong_ordering compareNumbers(std::string_view left, std::string_view right)
{
    // Without leading zeros the longer number is the larger one, and equal lengths compare as
    // text: "007" against "12" becomes one digit against two, so it is less. A number of zeros
    // alone shrinks to nothing and equals any other zero. No conversion takes place, so nothing
    // can overflow.
    const auto significant = [](std::string_view digits) {
        const auto first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr(first);
    };
    left = significant(left);
    right = significant(right);
    if (left.size() != right.size())
        return left.size() <=> right.size();
    return left.compare(right) <=> 0;
}

// The pieces are views into the text given to parseVersion, which must outlive the Version.
struct Version {
    std::vector<std::string_view> release;    // three numbers
    std::vector<std::string_view> preRelease; // empty for a release
};

std::optional<Version> parseVersion(std::string_view text)
{
    text = text.substr(0, text.find('+')); // build metadata plays no part
    // Only the first dash separates; later ones belong to the identifiers. "1.4.0-beta.2+b7" loses
    // "+b7", then gives the release 1, 4, 0 and the pre-release "beta", "2".
    const auto dash = text.find('-');
    Version version{split(text.substr(0, dash), '.'), {}};
    if (version.release.size() != 3 ||
        !std::all_of(version.release.begin(), version.release.end(), isNumeric))
        return std::nullopt;
    if (dash != std::string_view::npos) {
        version.preRelease = split(text.substr(dash + 1), '.');
        // A dash with nothing behind it leaves one empty piece, which fails here, so "1.4.0-" is
        // not a version.
        if (!std::all_of(version.preRelease.begin(), version.preRelease.end(), isIdentifier))
            return std::nullopt;
    }
    return version;
}

// Numeric identifiers below alphanumeric ones, each kind in its own order.
std::strong_ordering compareIdentifiers(std::string_view left, std::string_view right)
{
    const bool leftNumeric = isNumeric(left);
    const bool rightNumeric = isNumeric(right);
    if (leftNumeric && rightNumeric)
        return compareNumbers(left, right);
    // Exactly one side is numeric here, and it is the lower one: "2" comes before "beta".
    if (leftNumeric != rightNumeric)
        return leftNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return left.compare(right) <=> 0;
}

std::strong_ordering compareParsed(const Version& left, const Version& right)
{
    // Indexing up to 3 is valid because parseVersion accepts no other number of release pieces.
    for (std::size_t i = 0; i < 3; ++i) {
        if (const auto order = compareNumbers(left.release[i], right.release[i]); order != 0)
            return order;
    }
    // False orders before true, so the side with a pre-release is the lower one: 1.4.0-rc.1 is
    // below 1.4.0. Two plain releases compare equal.
    if (left.preRelease.empty() || right.preRelease.empty())
        return left.preRelease.empty() <=> right.preRelease.empty();
    const std::size_t common = std::min(left.preRelease.size(), right.preRelease.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const auto order = compareIdentifiers(left.preRelease[i], right.preRelease[i]); order != 0)
            return order;
    }
    // With the shared identifiers equal, the longer list is higher: 1.4.0-beta is below
    // 1.4.0-beta.1.
    return left.preRelease.size() <=> right.preRelease.size();
}

// A text member of the manifest; nothing when absent, a failure when not a text.
Result<std::string> manifestText(const Json& manifest, const char* key)
{
    const auto found = manifest.find(key);
    // A null member counts as absent; both give an empty text, and the caller decides whether that
    // is acceptable.
    if (found == manifest.end() || found->is_null())
        return std::string();
    if (!found->is_string())
        return Error{std::string("pole ") + key + " nie jest tekstem"};
    return found->get<std::string>();
}

// The last segment of the package's address, as a file name in the target folder.
std::optional<std::string> packageFileName(std::string_view url)
{
    // The query and fragment go first, since a slash inside them would otherwise be taken for the
    // last path separator.
    url = url.substr(0, url.find_first_of("?#"));
    const auto scheme = url.find("://");
    // The scheme is cut off so that its own slashes do not count; an address with only a host then
    // has no slash left.
    if (scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    const auto slash = url.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt; // the host alone
    const std::string_view name = url.substr(slash + 1);
    // The name is joined to the target folder, so anything that could lead elsewhere is refused:
    // dot names, backslashes and colons, as well as control characters. An address ending in a
    // slash has an empty name and is refused too.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\:") != std::string_view::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return std::nullopt;
    return std::string(name);
}

std::string temporaryName()
{
    // Two draws make one 64-bit number, so downloads into the same folder are very unlikely to
    // share a temporary file. It prints as 16 hex digits, which makes a name of 37 characters and
    // fits the buffer with its terminator.
    std::random_device random;
    const auto number = (static_cast<unsigned long long>(random()) << 32) | random();
    char name[48];
    std::snprintf(name, sizeof name, ".wycenix-update-%016llx.part", number);
    return name;
}

// A file in the target folder that is deleted unless it was kept.
class TemporaryPackage {
public:
    explicit TemporaryPackage(std::filesystem::path path) : m_path(std::move(path)) {}
    // Not copyable, because the destructor of a copy would delete the file while the other object
    // still uses it.
    TemporaryPackage(const TemporaryPackage&) = delete;
    TemporaryPackage& operator=(const TemporaryPackage&) = delete;
    ~TemporaryPackage()
    {
        if (!m_kept) {
            // The error code overload keeps the destructor from throwing; a file that was never
            // created is no problem either.
            std::error_code ignored;
            std::filesystem::remove(m_path, ignored);
        }
    }
    const std::filesystem::path& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::filesystem::path m_path;
    bool m_kept = false;
};

Result<void> streamPackage(const std::string& url, const RequestControl& control,
                           const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return Error{"nie można utworzyć pliku " + file.string()};
    // The sink answers false once a write has failed, which tells the download that the piece was
    // not taken.
    const BodySink write = [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<bool>(out);
    };
    const auto reply = httpDownload(url, control, limits::kUpdatePackageBytes, write);
    // Checked before the reply, so that a failed local write is reported as such and not as
    // whatever the download made of it.
    if (!out)
        return Error{"nie można zapisać pliku " + file.string()};
    if (!reply)
        return Error{reply.error()};
    if (reply.value().status != 200)
        return Error{httpStatusText(reply.value().status)};
    if (reply.value().bodyFailure)
        return Error{*reply.value().bodyFailure};
    // Closing flushes what is still buffered, so a full disk may show only now; the stream is
    // therefore checked once more before success is reported.
    out.close();
    if (!out)
        return Error{"nie można zapisać pliku " + file.string()};
    return {};
}

} // namespace

std::string_view programVersion()
{
    return WYCENIX_VERSION;
}

// Chosen when the program is compiled, not by asking the running system.
UpdatePlatform UpdatePlatform::thisProgram()
{
#ifdef _WIN32
    std::string target = "windows";
#else
    std::string target = "linux";
#endif
#if defined(__aarch64__) || defined(_M_ARM64)
    std::string arch = "aarch64";
#else
    std::string arch = "x86_64";
#endif
    return {std::move(target), std::move(arch)};
}

std::string updateManifestAddress(std::string_view addressTemplate, const UpdatePlatform& platform,
                                  std::string_view currentVersion)
{
    std::string address(addressTemplate);
    // An address ending in a slash names a folder and gets the standard file name, such as
    // linux-x86_64-1.4.0.json. Any other address is used as it stands, with its placeholders
    // filled in if it has them.
    if (address.ends_with('/'))
        address += kManifestFileTemplate;
    replaceAll(address, "{{target}}", platform.target);
    replaceAll(address, "{{arch}}", platform.arch);
    replaceAll(address, "{{current_version}}", currentVersion);
    return address;
}

std::optional<std::strong_ordering> compareVersions(std::string_view left, std::string_view right)
{
    const auto leftVersion = parseVersion(left);
    const auto rightVersion = parseVersion(right);
    // No order is given when either text is not a version; callers must tell this apart from
    // equal.
    if (!leftVersion || !rightVersion)
        return std::nullopt;
    return compareParsed(*leftVersion, *rightVersion);
}

Result<UpdateCheck> checkForUpdate(const InstallationSettings& installation, const RequestControl& control,
                                   std::string_view currentVersion, const UpdatePlatform& platform)
{
    // Without a manifest address nothing is requested and a default UpdateCheck is returned.
    if (installation.updateManifestUrl.empty())
        return UpdateCheck{};
    // Read before the request, so an unusable key fails the check without any network traffic.
    const auto key = readUpdatePublicKey(installation.updatePublicKey);
    if (!key)
        return checkFailed(key.error());
    const auto reply =
        httpGet(updateManifestAddress(installation.updateManifestUrl, platform, currentVersion), {}, control,
                limits::kUpdateManifestReplyBytes);
    if (!reply)
        return checkFailed(reply.error());
    // Status 204 carries no body and means there is nothing to offer, so it is handled before the
    // check that demands 200.
    if (reply.value().status == 204)
        return UpdateCheck{true, std::nullopt};
    if (reply.value().status != 200)
        return checkFailed(httpStatusText(reply.value().status));
    if (reply.value().bodyFailure)
        return checkFailed(*reply.value().bodyFailure);

    // With exceptions turned off, a body that is not JSON gives a discarded value, which is no
    // object and fails the next test.
    const Json manifest = Json::parse(reply.value().body, nullptr, false);
    if (!manifest.is_object())
        return badManifest("odpowiedź nie jest obiektem JSON");
    UpdateOffer offer;
    // Each pair ties a field of the offer to its manifest member. An absent version fails the
    // comparison below and an absent url is refused later, while notes and date may stay empty.
    for (const auto& [member, field] :
         {std::pair{&offer.version, "version"}, std::pair{&offer.notes, "notes"},
          std::pair{&offer.date, "pub_date"}, std::pair{&offer.url, "url"}}) {
        auto text = manifestText(manifest, field);
        if (!text)
            return badManifest(text.error());
        *member = std::move(text).value();
    }
    const auto order = compareVersions(offer.version, currentVersion);
    if (!order)
        return badManifest("„" + offer.version + "” nie jest numerem wersji");
    // An equal or older version ends the check before the url and signature are looked at, so
    // mistakes in those go unreported until a newer version is announced.
    if (*order != std::strong_ordering::greater)
        return UpdateCheck{true, std::nullopt};
    if (offer.url.empty())
        return badManifest("brak adresu pakietu");

    auto signatureText = manifestText(manifest, "signature");
    if (!signatureText)
        return badManifest(signatureText.error());
    const auto signatureFile = decodeBase64(signatureText.value());
    if (!signatureFile)
        return Error{refusal::invalidSignature()};
    auto signature = readMinisignSignature(signatureFile.value());
    if (!signature)
        return Error{signature.error()};
    // Comparing key ids here refuses a package signed with another key before anything is
    // downloaded.
    if (signature.value().keyId != key.value().id)
        return Error{refusal::otherKey()};
    offer.signature = std::move(signature).value();
    return UpdateCheck{true, std::move(offer)};
}

Result<std::filesystem::path> downloadUpdate(const UpdateOffer& offer,
                                             const InstallationSettings& installation,
                                             const RequestControl& control,
                                             const std::filesystem::path& folder)
{
    const auto key = readUpdatePublicKey(installation.updatePublicKey);
    if (!key)
        return downloadFailed(key.error());
    const auto name = packageFileName(offer.url);
    if (!name)
        return downloadFailed("adres pakietu nie kończy się nazwą pliku");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return downloadFailed("folder " + folder.string() + " nie istnieje");

    // The temporary file lies in the target folder itself, so the later rename does not have to
    // cross file systems. From here on, each early return deletes it through the destructor.
    TemporaryPackage package(folder / temporaryName());
    if (auto streamed = streamPackage(offer.url, control, package.path()); !streamed)
        return downloadFailed(streamed.error());
    // Verification reads the finished file from disk and must come before the rename, so that the
    // final name is never given to a package that failed it.
    if (auto verified = verifyMinisignFile(package.path(), offer.signature, key.value()); !verified)
        return Error{verified.error()};
    const std::filesystem::path target = folder / *name;
    // If the rename fails, the package has not been marked as kept and is deleted on return.
    std::filesystem::rename(package.path(), target, error);
    if (error)
        return downloadFailed(systemErrorText(error));
    package.keep();
    return target;
}

} // namespace wycenix
