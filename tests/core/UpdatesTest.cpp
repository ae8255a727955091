/*
 * Checks the whole update path: ordering versions, building the manifest address, reading keys and
 * signatures, checking a package file against them, asking for an offer and downloading it.
 * Signatures come from an UpdateSigner that each fixture owns and, in one test, from the real
 * minisign tool. The check and download tests run against a TestHttpServer loaded with the exact
 * replies to send, so the requests it recorded also show what was asked, or that nothing was.
 * Refusals are compared by their full text, because the cause is part of the behaviour. A test
 * that fails a download also looks into the target folder, which has to stay empty.
 */
#include "wycenix/core/Updates.h"

#include "TemporaryFolder.h"
#include "TestHttpServer.h"
#include "UpdateSigning.h"
#include "wycenix/core/Base64.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace wycenix::test {
namespace {

// These two words fill the {{target}} and {{arch}} places of an address and form the
// "linux-x86_64" part of a manifest's file name.
const UpdatePlatform kLinux{"linux", "x86_64"};

TEST(UpdateVersions, CompareByPrecedence)
{
    struct Case {
        const char* left;
        const char* right;
        std::strong_ordering expected;
    };
    // The last pair has twenty-digit numbers, above the 64-bit limit of 18446744073709551615, so a
    // comparison that parses the parts into machine integers would fail on it or call them equal.
    const Case cases[] = {
        {"1.0.1", "1.0.0", std::strong_ordering::greater},
        {"1.10.0", "1.9.0", std::strong_ordering::greater}, // numbers, not texts
        {"2.0.0", "10.0.0", std::strong_ordering::less},
        {"1.0.0-rc.1", "1.0.0", std::strong_ordering::less}, // a pre-release below its release
        {"1.0.0-alpha", "1.0.0-alpha.1", std::strong_ordering::less},
        {"1.0.0-alpha.beta", "1.0.0-alpha.1", std::strong_ordering::greater}, // words above numbers
        {"1.0.0-rc.2", "1.0.0-rc.10", std::strong_ordering::less},
        {"1.0.0+build.7", "1.0.0", std::strong_ordering::equal}, // build metadata ignored
        {"1.0.0+a", "1.0.0+b", std::strong_ordering::equal},
        {"99999999999999999999.0.0", "99999999999999999998.0.0", std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        const auto order = compareVersions(c.left, c.right);
        // Stops the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(order.has_value()) << c.left << " " << c.right;
        EXPECT_TRUE(*order == c.expected) << c.left << " vs " << c.right;
    }
    // Each text breaks the form in its own way: empty, too few or too many parts, a leading
    // letter, a part that is no number, an empty pre-release and an empty identifier between dots.
    // The answer must be no order at all, not "less" or "equal".
    for (const char* notAVersion : {"", "1.0", "1.0.0.0", "v1.0.0", "1.x.0", "1.0.0-", "1.0.0-a..b"})
        EXPECT_FALSE(compareVersions(notAVersion, "1.0.0").has_value()) << notAVersion;
}

TEST(UpdateManifestAddress, FillsTheTemplateAndNamesTheFileOfAFolderAddress)
{
    // An address with placeholders is used as it stands once they are filled; no file name is
    // added to it.
    EXPECT_EQ(
        updateManifestAddress("https://u.example/{{target}}/{{arch}}?v={{current_version}}", kLinux, "1.0.0"),
        "https://u.example/linux/x86_64?v=1.0.0");
    // An address that ends in a slash gets a name made of target, arch and current version, here
    // windows-aarch64-1.2.3.json.
    EXPECT_EQ(updateManifestAddress("https://u.example/wycenix/", {"windows", "aarch64"}, "1.2.3"),
              "https://u.example/wycenix/windows-aarch64-1.2.3.json");
}

// A package file with its signature, checked against the key of the signer.
class UpdateSignatureTest : public ::testing::Test {
protected:
    // Goes through the three steps in order: read the key, read the signature, compare with the
    // file. An unreadable signature is returned as the error, so a test sees one result whichever
    // step refused. The key has to be readable in every use, hence an expectation and not a
    // returned error.
    Result<void> verify(std::string_view signatureFile, const UpdateSigner& keyOwner)
    {
        const auto key = readUpdatePublicKey(keyOwner.installationKey());
        EXPECT_TRUE(key) << key.error();
        const auto signature = readMinisignSignature(signatureFile);
        if (!signature)
            return Error{signature.error()};
        return verifyMinisignFile(package, signature.value(), key.value());
    }

    TemporaryFolder folder;
    // Initialised from the folder above it, so the two must stay in this order. The file itself
    // does not exist until a test writes it.
    std::filesystem::path package = folder.path() / "wycenix_1.1.0_amd64.deb";
    // 100006 bytes, with an ending that differs from the long run before it.
    std::string content = std::string(100000, 'p') + "koniec";
    UpdateSigner signer;
};

TEST_F(UpdateSignatureTest, AcceptsBothKindsAndRefusesEveryAlteration)
{
    writeFile(package, content);
    // The trusted comment is signed too, by minisign's second signature. Swapping one digit keeps
    // the length and the layout of the file, so only that signature can give the change away.
    std::string changedComment = signer.sign(content, true, "timestamp:1\tfile:pakiet");
    changedComment.replace(changedComment.find("timestamp:1"), 11, "timestamp:2");
    std::string flippedSignature = signer.sign(content);
    // The second line starts with the algorithm and the key id, 10 bytes that take up the first 14
    // base64 characters. The 20th character lies behind them, so the key id still matches and the
    // refusal is about the signature, not about another key.
    flippedSignature[flippedSignature.find('\n') + 20] ^= 0x01;
    const UpdateSigner stranger;

    struct Case {
        const char* name;
        std::string signatureFile;
        const UpdateSigner* keyOwner;
        std::string expected; // empty: valid
    };
    // The expected texts separate four causes: the key id belongs to another key, the signature
    // file is damaged, it is absent or blank, or it is sound but made for other content. A
    // stranger's signature and a stranger's key give the same refusal, as the ids differ in both.
    const Case cases[] = {
        {"prehashed", signer.sign(content, true), &signer, ""},
        {"of the content", signer.sign(content, false), &signer, ""},
        {"another key's signature", stranger.sign(content), &signer, refusal::otherKey()},
        {"checked with another key", signer.sign(content), &stranger, refusal::otherKey()},
        {"trusted comment changed", changedComment, &signer, refusal::invalidSignature()},
        {"other content signed", signer.sign(content + "!"), &signer, refusal::packageMismatch()},
        {"signature line altered", flippedSignature, &signer, refusal::invalidSignature()},
        {"unsigned", "", &signer, refusal::missingSignature()},
        {"blank", " \n", &signer, refusal::missingSignature()},
        {"garbage", "untrusted comment: x\n!!!\ntrusted comment: y\nzzz\n", &signer,
         refusal::invalidSignature()},
        {"a public key instead", signer.publicKeyFile(), &signer, refusal::invalidSignature()},
    };
    for (const Case& c : cases) {
        const auto verified = verify(c.signatureFile, *c.keyOwner);
        // A success becomes the empty text, so one comparison covers the valid and the refused
        // cases.
        EXPECT_EQ(verified ? std::string() : verified.error(), c.expected) << c.name;
    }

    // One bit changes and the size does not, so a check of the length alone would miss it. This
    // comes after the table because the cases above need the intact file on disk.
    std::string flippedPackage = content;
    flippedPackage[5000] ^= 0x01;
    writeFile(package, flippedPackage);
    // The two kinds of signature take different input, a hash of the file or the file itself, so
    // each must notice the change.
    for (const bool prehashed : {true, false}) {
        const auto verified = verify(signer.sign(content, prehashed), signer);
        EXPECT_EQ(verified ? std::string() : verified.error(), refusal::packageMismatch()) << prehashed;
    }
}

TEST_F(UpdateSignatureTest, ReadsTheInstallationKeyAsAFileOrAKeyLine)
{
    // The installation key holds a whole public key file in base64, as the minisign test below
    // also builds it; the bare key line is the other accepted form, with white space around it
    // ignored.
    const auto fromFile = readUpdatePublicKey(signer.installationKey());
    const auto fromLine = readUpdatePublicKey(" " + signer.publicKeyLine() + "\n");
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromLine);
    EXPECT_EQ(fromFile.value().key, fromLine.value().key);
    // An absent key has its own message, apart from a malformed one.
    EXPECT_EQ(readUpdatePublicKey("").error(),
              "Brak klucza publicznego aktualizacji w ustawieniach instalacji.");
    // Three ways to be wrong: a plain word, a key file whose key line is far too short, and a
    // signature file where a key file belongs.
    for (const std::string& notAKey :
         {std::string("klucz"), encodeBase64("untrusted comment: x\nRWQ=\n"), encodeBase64(signer.sign("x"))})
        EXPECT_EQ(readUpdatePublicKey(notAKey).error(),
                  "Niepoprawny klucz publiczny aktualizacji w ustawieniach instalacji.")
            << notAKey;
}

// The id is one little-endian number, always in 16 digits.
TEST(UpdateSignature, KeyIdReadsAsOneLittleEndianNumber)
{
    // The last byte is printed first: 0x03 at the end gives the leading "03", and 0x0B at the
    // start gives the final "0B". The low ids check the padding, as a first byte of 0x10 alone
    // must still show fourteen zeros in front.
    const std::pair<MinisignKeyId, std::string> cases[] = {
        {{0x0B, 0x5B, 0x1E, 0x2E, 0x6B, 0x6E, 0x1F, 0x03}, "031F6E6B2E1E5B0B"},
        {{0x0B, 0x5B, 0x1E, 0x2E, 0x6B, 0x6E, 0x1F, 0xA3}, "A31F6E6B2E1E5B0B"},
        {{0x10, 0, 0, 0, 0, 0, 0, 0}, "0000000000000010"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "0000000000000000"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(minisignKeyIdText(id), text);
}

// What the minisign tool itself writes is read and verified, with its key id as it prints it.
TEST_F(UpdateSignatureTest, VerifiesSignaturesOfTheMinisignTool)
{
    // The tool signs the file on disk, so the package has to be there before the signing commands
    // run.
    writeFile(package, content);
    const auto dir = folder.path().string();
    // The -W option makes a key without a password; otherwise the tool would ask for one and the
    // test would wait for input.
    const std::string keys = "minisign -G -W -p " + dir + "/k.pub -s " + dir + "/k.sec >/dev/null 2>&1";
    ASSERT_EQ(std::system(keys.c_str()), 0) << "minisign is missing (scripts/install-deps.sh installs it)";
    const std::string prehashed = "minisign -S -s " + dir + "/k.sec -m " + package.string() + " -x " + dir +
                                  "/ED.minisig -t 'Wycenix 1.1.0' >/dev/null 2>&1";
    // The -l option asks for the legacy kind, which signs the content itself and not its hash. The
    // files are named after the kind, and the loop below builds the names from the same two
    // letters.
    const std::string legacy = "minisign -S -l -s " + dir + "/k.sec -m " + package.string() + " -x " + dir +
                               "/Ed.minisig -t 'Wycenix 1.1.0' >/dev/null 2>&1";
    ASSERT_EQ(std::system(prehashed.c_str()), 0);
    ASSERT_EQ(std::system(legacy.c_str()), 0);

    const std::string publicKeyFile = readFile(folder.path() / "k.pub");
    const auto key = readUpdatePublicKey(encodeBase64(publicKeyFile));
    ASSERT_TRUE(key) << key.error();
    // The tool prints the id without its leading zeros.
    const std::string firstLine = publicKeyFile.substr(0, publicKeyFile.find('\n'));
    // The id is the last word of the key file's first line.
    const std::string printedId = firstLine.substr(firstLine.rfind(' ') + 1);
    // A printed id of 15 digits, for example, gets one zero in front before the comparison.
    EXPECT_EQ(minisignKeyIdText(key.value().id), std::string(16 - printedId.size(), '0') + printedId);

    for (const char* kind : {"ED", "Ed"}) {
        const auto signature =
            readMinisignSignature(readFile(folder.path() / (std::string(kind) + ".minisig")));
        ASSERT_TRUE(signature) << kind;
        EXPECT_EQ(signature.value().prehashed, std::string(kind) == "ED");
        EXPECT_EQ(signature.value().trustedComment, "Wycenix 1.1.0");
        EXPECT_TRUE(verifyMinisignFile(package, signature.value(), key.value())) << kind;
        // One more byte at the end must be enough for a refusal.
        writeFile(package, content + "x");
        EXPECT_EQ(verifyMinisignFile(package, signature.value(), key.value()).error(),
                  refusal::packageMismatch());
        // Puts the signed content back, or the second kind would be checked against the longer
        // file and fail.
        writeFile(package, content);
    }
}

// Each call of check starts a server of its own with the given replies and points the installation
// at it. The server stays in the fixture afterwards, so a test can read the requests it received.
class UpdateCheckTest : public ::testing::Test {
protected:
    Result<UpdateCheck> check(std::vector<std::string> replies, std::string manifestPath = "/wycenix/")
    {
        server = std::make_unique<TestHttpServer>(std::move(replies));
        // The address comes from the running server, so it can be set only after the server is
        // created. The default path ends in a slash, which makes the check add the platform's file
        // name.
        installation.updateManifestUrl = server->url() + manifestPath;
        return checkForUpdate(installation, {}, "1.0.0", kLinux);
    }

    // Signs a short text and not a real package: a check has no package at hand, so it can judge
    // only whether the signature is readable and carries the id of the installation's key.
    std::string signedManifest(std::string_view version, const UpdateSigner& by)
    {
        return updateManifest(version,
                              "https://pobieranie.example/wycenix_" + std::string(version) + "_amd64.deb",
                              by.sign("pakiet"));
    }

    UpdateSigner signer;
    // Reads the signer declared above it, so the signer must stay first.
    InstallationSettings installation{.updatePublicKey = signer.installationKey()};
    std::unique_ptr<TestHttpServer> server;
};

TEST_F(UpdateCheckTest, OffersANewerSignedVersionFromTheManifestOfThisPlatform)
{
    const auto checked = check({jsonReply(signedManifest("1.1.0", signer))});
    ASSERT_TRUE(checked) << checked.error();
    // The offer is optional even in a successful check, so this has to hold before the reference
    // below is taken.
    ASSERT_TRUE(checked.value().offer.has_value());
    const UpdateOffer& offer = *checked.value().offer;
    EXPECT_EQ(offer.version, "1.1.0");
    EXPECT_EQ(offer.notes, "Poprawki wyceny.\nNowy raport.");
    EXPECT_EQ(offer.date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(offer.url, "https://pobieranie.example/wycenix_1.1.0_amd64.deb");
    // The running version, 1.0.0, is in the file name, not the offered one.
    EXPECT_EQ(server->requests().at(0).requestLine, "GET /wycenix/linux-x86_64-1.0.0.json HTTP/1.1");
}

TEST_F(UpdateCheckTest, NoContentOrNoGreaterVersionIsNoUpdate)
{
    // Against 1.0.0 none of these is greater: no manifest at all, the same version, a pre-release
    // of it, the same with build metadata, and a lower one. All count as a successful check, which
    // differs from an installation without an address only in the configured flag.
    for (const std::string& reply :
         {httpReply(204, "No Content", ""), jsonReply(signedManifest("1.0.0", signer)),
          jsonReply(signedManifest("1.0.0-rc.9", signer)), jsonReply(signedManifest("1.0.0+build.2", signer)),
          jsonReply(signedManifest("0.9.9", signer))}) {
        const auto checked = check({reply});
        ASSERT_TRUE(checked) << checked.error();
        EXPECT_TRUE(checked.value().configured);
        EXPECT_FALSE(checked.value().offer.has_value()) << reply;
    }
}

TEST_F(UpdateCheckTest, FailsWithTheCauseOfABadReplyOrAnUnverifiableOffer)
{
    const std::string prefix = "Nie udało się sprawdzić aktualizacji: ";
    const UpdateSigner stranger;
    std::string unsigned_ = signedManifest("1.1.0", signer);
    // Renames the key and leaves its value, so the manifest stays valid JSON and merely lacks a
    // signature.
    unsigned_.replace(unsigned_.find("\"signature\""), 11, "\"podpis\"");
    struct Case {
        std::string reply;
        std::string expected;
    };
    // Failures of the reply or the manifest carry the prefix; refusals of the signature come as
    // they are.
    const Case cases[] = {
        {httpReply(500, "Internal Server Error", "awaria"), prefix + "500 Internal Server Error"},
        {httpReply(404, "Not Found", ""), prefix + "404 Not Found"},
        {jsonReply("<html>nie JSON</html>"),
         prefix + "Niepoprawny manifest aktualizacji: odpowiedź nie jest obiektem JSON"},
        {jsonReply("[1]"), prefix + "Niepoprawny manifest aktualizacji: odpowiedź nie jest obiektem JSON"},
        {jsonReply(R"({"version": 2, "url": "x"})"),
         prefix + "Niepoprawny manifest aktualizacji: pole version nie jest tekstem"},
        {jsonReply(R"({"version": "nowa", "url": "x"})"),
         prefix + "Niepoprawny manifest aktualizacji: „nowa” nie jest numerem wersji"},
        {jsonReply(unsigned_), refusal::missingSignature()},
        {jsonReply(R"({"version":"1.1.0","url":"https://x/p.deb","signature":"%%%"})"),
         refusal::invalidSignature()},
        {jsonReply(signedManifest("1.1.0", stranger)), refusal::otherKey()},
    };
    for (const Case& c : cases) {
        const auto checked = check({c.reply});
        // The success text matches no expected message, so a check that wrongly succeeds shows up
        // in the comparison.
        EXPECT_EQ(checked ? std::string("(no failure)") : checked.error(), c.expected) << c.reply;
    }
}

TEST_F(UpdateCheckTest, AsksNothingWithoutAnAddressAndNeedsTheKeyWithOne)
{
    // A key without an address means that updates are not set up, which is a success with nothing
    // to offer and not an error.
    const auto unconfigured =
        checkForUpdate({.updatePublicKey = signer.installationKey()}, {}, "1.0.0", kLinux);
    ASSERT_TRUE(unconfigured);
    EXPECT_FALSE(unconfigured.value().configured);

    installation.updatePublicKey.clear();
    const auto keyless = check({jsonReply(signedManifest("1.1.0", signer))});
    EXPECT_EQ(keyless.error(), "Nie udało się sprawdzić aktualizacji: Brak klucza publicznego aktualizacji w "
                               "ustawieniach instalacji.");
    // The key is examined before the request, so the server that was ready to answer has heard
    // nothing.
    EXPECT_TRUE(server->requests().empty());
}

class UpdateDownloadTest : public ::testing::Test {
protected:
    // Serves a redirect to the package and the package; answers the download into `target`.
    Result<std::filesystem::path> download(std::string_view served, std::string_view signed_,
                                           std::string packageName = "wycenix_1.1.0_amd64.deb")
    {
        // The replies are sent in order, so the first request gets the redirect and the second one
        // the package. The Location has no host and must be resolved against the address that was
        // asked.
        server = std::make_unique<TestHttpServer>(
            std::vector<std::string>{"HTTP/1.1 302 Found\r\nLocation: /pakiety/" + packageName +
                                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                                     httpReply(200, "OK", served)});
        // The query must not end up in the file name. The signature is made over signed_, which a
        // test can let differ from what is served.
        UpdateOffer offer{"1.1.0", "", "", server->url() + "/najnowszy/" + packageName + "?kanal=stabilny",
                          readMinisignSignature(signer.sign(signed_)).value()};
        return downloadUpdate(offer, installation, {}, target.path());
    }

    UpdateSigner signer;
    InstallationSettings installation{.updatePublicKey = signer.installationKey()};
    TemporaryFolder target;
    std::unique_ptr<TestHttpServer> server;
    // 300003 bytes, which a test may serve unchanged or with one byte altered.
    const std::string package = std::string(300000, 'd') + "deb";
};

TEST_F(UpdateDownloadTest, FollowsARedirectAndKeepsTheVerifiedPackageUnderItsName)
{
    const auto downloaded = download(package, package);
    ASSERT_TRUE(downloaded) << downloaded.error();
    EXPECT_EQ(downloaded.value(), target.path() / "wycenix_1.1.0_amd64.deb");
    EXPECT_EQ(readFile(downloaded.value()), package);
    // The package is the only entry, so no partial or temporary file remains next to it.
    EXPECT_EQ(namesIn(target.path()), std::vector<std::string>{"wycenix_1.1.0_amd64.deb"});
    EXPECT_EQ(server->requests().at(1).requestLine, "GET /pakiety/wycenix_1.1.0_amd64.deb HTTP/1.1");
}

TEST_F(UpdateDownloadTest, LeavesNothingBehindAfterARefusalOrAFailure)
{
    std::string altered = package;
    // Same length, one byte different: the transfer succeeds and only the signature check can
    // refuse it.
    altered[1000] = 'x';
    EXPECT_EQ(download(altered, package).error(), refusal::packageMismatch());
    EXPECT_TRUE(namesIn(target.path()).empty());

    server = std::make_unique<TestHttpServer>(std::vector<std::string>{httpReply(404, "Not Found", "brak")});
    const UpdateOffer missing{"1.1.0", "", "", server->url() + "/p.deb",
                              readMinisignSignature(signer.sign("")).value()};
    EXPECT_EQ(downloadUpdate(missing, installation, {}, target.path()).error(),
              "Nie udało się pobrać aktualizacji: 404 Not Found");
    EXPECT_TRUE(namesIn(target.path()).empty());

    // Five redirects are followed, a sixth is not, nor one to another scheme.
    const std::string again =
        "HTTP/1.1 302 Found\r\nLocation: /p.deb\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const std::string elsewhere = "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: "
                                  "0\r\nConnection: close\r\n\r\n";
    struct Case {
        std::vector<std::string> replies;
        bool kept;
    };
    // Five redirects and the package make six replies, six redirects and the package seven. The
    // package is ready in both, so only the limit decides whether it is reached.
    std::vector<std::string> five(5, again), six(6, again);
    five.push_back(httpReply(200, "OK", package));
    six.push_back(httpReply(200, "OK", package));
    // The case that keeps a file comes last, because the folder is shared and the failing ones
    // expect it to be empty.
    for (const Case& c : {Case{six, false}, Case{{elsewhere}, false}, Case{five, true}}) {
        server = std::make_unique<TestHttpServer>(c.replies);
        const UpdateOffer redirected{"1.1.0", "", "", server->url() + "/p.deb",
                                     readMinisignSignature(signer.sign(package)).value()};
        const auto downloaded = downloadUpdate(redirected, installation, {}, target.path());
        EXPECT_EQ(static_cast<bool>(downloaded), c.kept) << (downloaded ? "" : downloaded.error());
        if (!downloaded) {
            EXPECT_TRUE(downloaded.error().starts_with("Nie udało się pobrać aktualizacji: "))
                << downloaded.error();
        }
        EXPECT_EQ(namesIn(target.path()).size(), c.kept ? 1u : 0u) << c.replies.size();
    }
    // Removes the package kept by the last case, so that the checks for an empty folder below mean
    // something.
    std::filesystem::remove(target.path() / "p.deb");

    // Neither can name a file in the target folder. The name is taken from the offered address
    // before anything is requested, so the server sees no request.
    for (const char* badName : {"..", "."}) {
        EXPECT_EQ(download(package, package, badName).error(),
                  "Nie udało się pobrać aktualizacji: adres pakietu nie kończy się nazwą pliku");
        EXPECT_TRUE(server->requests().empty());
    }
    EXPECT_TRUE(namesIn(target.path()).empty());
}

} // namespace
} // namespace wycenix::test
