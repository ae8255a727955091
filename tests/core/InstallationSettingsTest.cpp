/*
 * Checks how loadInstallationSettings merges installation.json from a list of directories with
 * environment variables, and how it rejects a file it cannot use. Each case writes its files into
 * a fresh temporary folder and passes the directories in order of rising precedence.
 */
#include "wycenix/core/InstallationSettings.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace wycenix::test {
namespace {

TEST(InstallationSettings, UserFileOverridesShippedFileAndEnvironmentOverridesBoth)
{
    TemporaryFolder temporary;
    const auto shipped = temporary.path() / "bin";
    const auto user = temporary.path() / "user";
    // The unknown key "other" must not make loading fail.
    writeFile(
        shipped / "installation.json",
        R"({"nbpServiceUrl": "https://nbp.example/api", "aiServiceUrl": "https://ai.example/v1", "other": 1})");
    writeFile(user / "installation.json",
              R"({"aiServiceUrl": "https://ai.local/v1", "configServiceKey": "k"})");
    ::setenv("WYCENIX_CONFIG_SERVICE_KEY", "from-environment", 1);
    ::setenv("WYCENIX_REFERRER_URL", "", 1); // empty: not set

    // aiServiceUrl is in both files and the later directory wins, while nbpServiceUrl survives
    // from the first, so files merge key by key. The directory that does not exist is skipped
    // without an error.
    const auto settings = loadInstallationSettings({shipped, user, temporary.path() / "missing"});
    ::unsetenv("WYCENIX_CONFIG_SERVICE_KEY");
    ::unsetenv("WYCENIX_REFERRER_URL");

    // The variables are already unset here, because a failing ASSERT returns at once and would
    // leave them set for later tests.
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(settings.value().nbpServiceUrl, "https://nbp.example/api");
    EXPECT_EQ(settings.value().aiServiceUrl, "https://ai.local/v1");
    EXPECT_EQ(settings.value().configServiceKey, "from-environment");
    EXPECT_EQ(settings.value().referrerUrl, "");
    EXPECT_EQ(settings.value().configServiceUrl, "");
    EXPECT_EQ(settings.value().updateManifestUrl, "");
    EXPECT_EQ(settings.value().updatePublicKey, "");
}

TEST(InstallationSettings, MalformedFileFailsNamingIt)
{
    TemporaryFolder temporary;
    // Broken syntax, a root that is not an object, and a value of the wrong type.
    for (const char* text : {"{not json", "[]", R"({"nbpServiceUrl": 5})"}) {
        writeFile(temporary.path() / "installation.json", text);
        const auto settings = loadInstallationSettings({temporary.path()});
        ASSERT_FALSE(settings.ok()) << text;
        EXPECT_NE(settings.error().find((temporary.path() / "installation.json").string()),
                  std::string::npos);
    }
}

} // namespace
} // namespace wycenix::test
