#include "wycenix/core/OpenRouterKey.h"

#include "CommandsFixture.h"
#include "wycenix/core/KeyProtection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace wycenix {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

class OpenRouterKeyTest : public test::CommandsFixture {
protected:
    std::string storedKey() { return ok("get_openrouter_config", Json::object())["api_key"]; }
    std::string keyFile() const { return readFile(userData / "openrouter.json"); }
};

TEST_F(OpenRouterKeyTest, StoresTheTrimmedKeyOnlyInProtectedForm)
{
    ok("set_openrouter_config", {{"apiKey", "  sk-or-v1-tajny  "}});
    EXPECT_EQ(storedKey(), "sk-or-v1-tajny");
    const std::string text = keyFile();
    EXPECT_EQ(text.find("sk-or-v1-tajny"), std::string::npos);
    EXPECT_EQ(text.find("tajny"), std::string::npos);
    const Json stored = Json::parse(text);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored["api_key_protected"].is_string());
    EXPECT_EQ(text.back(), '}');

    struct stat secret {};
    ASSERT_EQ(::stat((userData / "key-protection.secret").c_str(), &secret), 0);
    EXPECT_EQ(secret.st_mode & 0777, 0600u);
}

TEST_F(OpenRouterKeyTest, BlanksStoreTheEmptyKey)
{
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-x"}});
    ok("set_openrouter_config", {{"apiKey", "  "}});
    EXPECT_EQ(storedKey(), "");
    EXPECT_EQ(keyFile(), "{\n  \"api_key_protected\": \"\"\n}");
}

TEST_F(OpenRouterKeyTest, ReadsThePlainKeyOfOlderFilesUntilTheNextStore)
{
    writeFile(userData / "openrouter.json", R"({"api_key": "sk-or-v1-stary", "inne": 1})");
    EXPECT_EQ(storedKey(), "sk-or-v1-stary");
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-nowy"}});
    EXPECT_EQ(Json::parse(keyFile()).count("api_key"), 0u);
    EXPECT_EQ(storedKey(), "sk-or-v1-nowy");
}

TEST_F(OpenRouterKeyTest, AnythingUnreadableGivesTheEmptyKey)
{
    EXPECT_EQ(storedKey(), ""); // no file
    const char* files[] = {"nie json", "[1, 2]", R"({"api_key_protected": "!!!"})",
                           R"({"api_key_protected": "c2Vrd2VuY2phIGJleiBrbHVjemE="})",
                           R"({"api_key_protected": 7, "api_key": "sk-or-v1-stary"})"};
    for (const char* text : files) {
        writeFile(userData / "openrouter.json", text);
        EXPECT_EQ(storedKey(), "") << text;
    }
}

TEST_F(OpenRouterKeyTest, AKeySealedWithAnotherSecretCannotBeOpened)
{
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-tajny"}});
    fs::remove(userData / "key-protection.secret");
    EXPECT_EQ(storedKey(), "");

    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-tajny"}});
    fs::permissions(userData / "key-protection.secret", fs::perms::group_read, fs::perm_options::add);
    EXPECT_EQ(storedKey(), "") << "a secret others can read is not used";
}

TEST_F(OpenRouterKeyTest, TheSameKeySealsDifferentlyEachTime)
{
    const auto protection = userKeyProtection(userData);
    ASSERT_NE(protection, nullptr);
    const auto first = protection->protect("sk-or-v1-tajny");
    const auto second = protection->protect("sk-or-v1-tajny");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(protection->unprotect(first.value()), "sk-or-v1-tajny");
    std::string tampered = first.value();
    tampered.back() ^= 1;
    EXPECT_EQ(protection->unprotect(tampered), std::nullopt);
}

} // namespace
} // namespace wycenix
