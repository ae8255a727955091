/*
 * Takes the update service through checking, asking for consent, downloading, verifying and
 * handing over a package. serve() starts a local server with scripted manifest replies and builds
 * a new service on it, check() or checkNow() starts a request, and settle() runs the event loop
 * until the work is done. The scripted platform records every dialog and opened path, and this
 * record carries over from one serve() to the next within a test.
 */
#include "shell/UpdateService.h"

#include "../core/TemporaryFolder.h"
#include "../core/TestHttpServer.h"
#include "../core/UpdateSigning.h"
#include "platform/ScriptedPlatformServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

// These bytes are both what gets signed and what the server sends as the genuine package.
const std::string kPackage = "pakiet deb 1.1.0";

// The service on the real core against a local server; the dialogs answer from a script.
class UpdateServiceTest : public ::testing::Test {
protected:
    // Serves the scripted manifest replies and builds the service on them.
    UpdateService& serve(std::vector<std::string> replies)
    {
        // The server comes first because its address goes into the installation settings. The
        // service is replaced right after it, so references from an earlier serve() are no longer
        // valid.
        manifests = std::make_unique<test::TestHttpServer>(std::move(replies));
        InstallationSettings installation{.updateManifestUrl = manifests->url() + "/",
                                          .updatePublicKey = signer.installationKey()};
        service = std::make_unique<UpdateService>(UpdateService::updaterFor(installation, {}), platform,
                                                  downloads.path() / "Pobrane");
        return *service;
    }

    // A manifest of 1.1.0 whose package is at `packageUrl`, signed for `signedPackage`.
    std::string manifest(const std::string& packageUrl = "https://pobieranie.example/wycenix_1.1.0_amd64.deb",
                         std::string_view signedPackage = kPackage)
    {
        // The signature is made over the package's bytes, so a manifest can be correct while the
        // package that arrives does not match it.
        return test::jsonReply(test::updateManifest("1.1.0", packageUrl, signer.sign(signedPackage)));
    }

    // Handles events at least once, even if nothing seems to be running. After 20 seconds it
    // simply returns without a failure of its own, and the checks that follow have to notice.
    void settle()
    {
        const QDeadlineTimer patience(20'000);
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while ((service->checking() || service->downloading()) && !patience.hasExpired());
    }

    QStringList shown(const QString& kind) const
    {
        QStringList texts;
        for (const auto& item : platform.shown)
            if (item.kind == kind)
                texts << item.text;
        return texts;
    }

    // Members are destroyed in reverse order: the service goes first, while the server, the
    // platform and the folder still exist.
    test::UpdateSigner signer;
    test::TemporaryFolder downloads;
    ScriptedPlatformServices platform;
    std::unique_ptr<test::TestHttpServer> manifests;
    std::unique_ptr<UpdateService> service;
};

TEST_F(UpdateServiceTest, TheStartUpCheckShowsAnUpdateAndKeepsFailuresToItself)
{
    serve({manifest()}).check();
    EXPECT_TRUE(service->checking());
    settle();
    EXPECT_TRUE(service->available());
    EXPECT_EQ(service->version(), "1.1.0");

    // A server error, a body that is not JSON, and a manifest signed by a second signer whose key
    // is not the installation's.
    for (const std::string& failing :
         {test::httpReply(500, "Internal Server Error", ""), test::jsonReply("nie JSON"),
          test::jsonReply(
              test::updateManifest("1.1.0", "https://x/p.deb", test::UpdateSigner().sign(kPackage)))}) {
        serve({failing}).check();
        settle();
        EXPECT_FALSE(service->available()) << failing;
    }
    // Covers all four checks above, the successful one included: check() opens no dialog.
    EXPECT_TRUE(platform.shown.isEmpty());
}

TEST_F(UpdateServiceTest, AnAskedCheckAnswers)
{
    // A 204 reply means there is no newer version. Unlike check(), checkNow() reports this, and a
    // failure too.
    serve({test::httpReply(204, "No Content", "")}).checkNow();
    settle();
    serve({test::httpReply(500, "Internal Server Error", "")}).checkNow();
    settle();
    EXPECT_EQ(shown("alert"),
              QStringList({"Masz najnowszą wersję.",
                           "Nie udało się sprawdzić aktualizacji: 500 Internal Server Error"}));
    EXPECT_FALSE(service->available());
}

TEST_F(UpdateServiceTest, InstallsOnlyAfterConsentAndOnlyAVerifiedPackage)
{
    // The altered package is first in line, the genuine one second. The declined run must fetch
    // neither, or the later runs would get the wrong reply.
    test::TestHttpServer packages(
        {test::httpReply(200, "OK", "podmieniony pakiet"), test::httpReply(200, "OK", kPackage)});
    const std::string packageUrl = packages.url() + "/wycenix_1.1.0_amd64.deb";
    const auto folder = downloads.path() / "Pobrane";

    // Declined: nothing is downloaded.
    serve({manifest(packageUrl)}).check();
    settle();
    // Queued beforehand because install() asks for consent before it returns.
    platform.confirmAnswers.enqueue(false);
    service->install();
    EXPECT_FALSE(service->downloading());
    ASSERT_EQ(shown("confirm").size(), 1);
    EXPECT_EQ(shown("confirm")[0], "Dostępna jest wersja 1.1.0 (zainstalowana: 1.0.0).\n\n"
                                   "Poprawki wyceny.\nNowy raport.\n\nPobrać i zainstalować aktualizację?");
    // Only the check reached the server; declining caused no further request.
    EXPECT_EQ(manifests->requests().size(), 1u);

    // An altered package is refused, deleted and never opened.
    serve({manifest(packageUrl), manifest(packageUrl)}).check();
    settle();
    platform.confirmAnswers.enqueue(true);
    service->install();
    EXPECT_TRUE(service->downloading());
    settle();
    EXPECT_EQ(shown("alert"),
              QStringList{"Podpis nie zgadza się z pobranym pakietem — aktualizacja nie zostanie "
                          "zainstalowana."});
    // The download folder holds nothing afterwards, not even a partial file.
    EXPECT_TRUE(test::namesIn(folder).empty());
    EXPECT_TRUE(shown("openPath").isEmpty());

    // The verified package goes to the system's installer and its path is told.
    platform.shown.clear();
    // The record was emptied first, so the confirmation and the alert of the earlier runs do not
    // count here.
    serve({manifest(packageUrl), manifest(packageUrl)}).check();
    settle();
    platform.confirmAnswers.enqueue(true);
    service->install();
    settle();
    // The file takes its name from the last part of the package address.
    const QString path = QString::fromStdString((folder / "wycenix_1.1.0_amd64.deb").string());
    EXPECT_EQ(shown("openPath"), QStringList{path});
    ASSERT_EQ(shown("alert").size(), 1);
    EXPECT_TRUE(shown("alert")[0].contains(path)) << shown("alert")[0].toStdString();
    // Unlike the refused package, this one stays on disk, byte for byte as it was signed.
    EXPECT_EQ(test::readFile(folder / "wycenix_1.1.0_amd64.deb"), kPackage);
}

} // namespace
} // namespace wycenix
