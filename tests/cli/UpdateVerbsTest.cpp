/*
 * Runs the program's check-update, download-update and verify-update verbs against local HTTP
 * servers that hand out prepared replies. The fixture sets the installation's public key in the
 * environment, and serve() starts a manifest server and points the program at it. Manifests carry
 * a signature made by the fixture's signer over the package text, so a test can serve other bytes
 * or sign with another key and expect a refusal.
 */
#include "../core/TemporaryFolder.h"
#include "../core/TestHttpServer.h"
#include "../core/UpdateSigning.h"
#include "CliProcess.h"
#include "wycenix/core/Json.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace wycenix::test {
namespace {

// The verbs read the installation's manifest address and key from the environment here; the
// user data folder is a fresh one, so no installation.json of the user's plays a part.
class UpdateVerbsTest : public ::testing::Test {
protected:
    // The manifest address is left out here, which is what makes the first run in the check-update
    // test unconfigured.
    void SetUp() override
    {
        ::setenv("WYCENIX_USER_DATA_DIR", (temporary.path() / "user").c_str(), 1);
        ::setenv("WYCENIX_UPDATE_PUBLIC_KEY", signer.installationKey().c_str(), 1);
    }
    void TearDown() override
    {
        // The manifest address is removed too, though serve() sets it; otherwise the next test in
        // this process would start out configured, with the address of a stopped server.
        for (const char* name :
             {"WYCENIX_USER_DATA_DIR", "WYCENIX_UPDATE_PUBLIC_KEY", "WYCENIX_UPDATE_MANIFEST_URL"})
            ::unsetenv(name);
    }

    // Replaces the previous server, so requests it recorded must be read before the next call. The
    // new server has its own address, hence the variable is set again. The program fills in
    // {{target}} itself, as the request for /linux.json shows.
    void serve(std::vector<std::string> replies)
    {
        server = std::make_unique<TestHttpServer>(std::move(replies));
        ::setenv("WYCENIX_UPDATE_MANIFEST_URL", (server->url() + "/{{target}}.json").c_str(), 1);
    }

    // The signature covers the package member whatever the address really delivers; the download
    // test relies on this to serve a package that does not match.
    std::string manifest(std::string_view packageUrl)
    {
        return jsonReply(updateManifest("1.2.0", packageUrl, signer.sign(package)));
    }

    TemporaryFolder temporary;
    UpdateSigner signer;
    std::unique_ptr<TestHttpServer> server;
    const std::string package = "pakiet deb";
};

TEST_F(UpdateVerbsTest, CheckUpdateTellsTheOfferOrThatNothingIsConfigured)
{
    // Having no manifest address is a normal answer with exit code 0, not an error.
    const auto unconfigured = runCli({"check-update"});
    EXPECT_EQ(unconfigured.exitCode, 0) << unconfigured.err;
    EXPECT_EQ(Json::parse(unconfigured.out), Json({{"available", false}, {"configured", false}}));

    serve({manifest("https://pobieranie.example/wycenix_1.2.0_amd64.deb")});
    const auto checked = runCli({"check-update"});
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(Json::parse(checked.out),
              Json({{"available", true},
                    {"currentVersion", "1.0.0"},
                    {"version", "1.2.0"},
                    {"notes", "Poprawki wyceny.\nNowy raport."},
                    {"date", "2026-12-01T10:00:00Z"},
                    {"url", "https://pobieranie.example/wycenix_1.2.0_amd64.deb"}}));
    EXPECT_EQ(server->requests().at(0).requestLine, "GET /linux.json HTTP/1.1");

    // An error status from the server, unlike a missing configuration, ends with code 1 and
    // repeats the status line.
    serve({httpReply(500, "Internal Server Error", "")});
    const auto failed = runCli({"check-update"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Nie udało się sprawdzić aktualizacji: 500 Internal Server Error\n");
}

TEST_F(UpdateVerbsTest, DownloadUpdateKeepsOnlyAVerifiedPackage)
{
    const auto folder = temporary.path() / "pobrane";
    std::filesystem::create_directories(folder);
    // A separate server for the packages, answering the first download with the signed bytes and
    // the second with altered ones. It lives for the whole test, while serve() replaces the
    // manifest server between the runs.
    TestHttpServer packages({httpReply(200, "OK", package), httpReply(200, "OK", "podmieniony pakiet")});
    const std::string packageUrl = packages.url() + "/wycenix_1.2.0_amd64.deb";
    serve({manifest(packageUrl)});
    const auto downloaded = runCli({"download-update", folder.string()});
    ASSERT_EQ(downloaded.exitCode, 0) << downloaded.err;
    // The saved file takes its name from the last part of the package address.
    const auto file = folder / "wycenix_1.2.0_amd64.deb";
    EXPECT_EQ(Json::parse(downloaded.out),
              Json({{"available", true}, {"version", "1.2.0"}, {"file", file.string()}}));
    EXPECT_EQ(readFile(file), package);

    // Without removing the good package, the closing check for an empty folder could not tell
    // whether the refused download had left something behind.
    std::filesystem::remove(file);
    serve({manifest(packageUrl)});
    const auto refused = runCli({"download-update", folder.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Podpis nie zgadza się z pobranym pakietem — aktualizacja nie zostanie zainstalowana.\n");
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST_F(UpdateVerbsTest, VerifyUpdateNamesTheKeyAndTheTrustedComment)
{
    const auto file = temporary.path() / "pakiet.deb";
    const auto signature = temporary.path() / "pakiet.deb.minisig";
    writeFile(file, package);
    writeFile(signature, signer.sign(package, true, "Wycenix 1.2.0"));
    const auto verified = runCli({"verify-update", file.string(), signature.string()});
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    const Json answer = Json::parse(verified.out);
    EXPECT_EQ(answer["valid"], true);
    EXPECT_EQ(answer["trustedComment"], "Wycenix 1.2.0");
    // Only the shape of the key id is checked: sixteen uppercase hexadecimal digits.
    EXPECT_TRUE(std::regex_match(answer["keyId"].get<std::string>(), std::regex("[0-9A-F]{16}")));

    // Signs the same bytes with another signer, so the key is the one thing that differs and the
    // error must name it rather than a damaged package.
    writeFile(signature, UpdateSigner().sign(package));
    const auto otherKey = runCli({"verify-update", file.string(), signature.string()});
    EXPECT_EQ(otherKey.exitCode, 1);
    EXPECT_EQ(
        otherKey.err,
        "Podpisano innym kluczem niż klucz tej instalacji — aktualizacja nie zostanie zainstalowana.\n");
}

} // namespace
} // namespace wycenix::test
