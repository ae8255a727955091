/*
 * Checks that the API key stored by one command comes back through another while the disk holds it
 * only in sealed form. Two files in the user data folder matter: openrouter.json with the sealed
 * key and key-protection.secret, which is needed to open it. The tests mostly store a key by
 * command, change or delete one of these files and read again, so the outcome is what a caller
 * sees: the key, an empty key or an error text. The last test uses the protection object directly.
 */
#include "wycenix/core/OpenRouterKey.h"

#include "CommandsFixture.h"
#include "wycenix/core/KeyProtection.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Searching for the tail alone also catches a file that kept the key with just its prefix cut
    // off.
    EXPECT_EQ(text.find("tajny"), std::string::npos);
    const Json stored = Json::parse(text);
    // One entry in all means no plain `api_key` stands beside the sealed one.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored["api_key_protected"].is_string());
    EXPECT_EQ(text.back(), '}');

    struct stat secret {};
    ASSERT_EQ(::stat((userData / "key-protection.secret").c_str(), &secret), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits; 0600 lets
    // the owner alone read and write.
    EXPECT_EQ(secret.st_mode & 0777, 0600u);
}

TEST_F(OpenRouterKeyTest, BlanksStoreTheEmptyKey)
{
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-x"}});
    // A real key is stored first, so the empty result shows that blanks overwrite it and are not
    // ignored.
    ok("set_openrouter_config", {{"apiKey", "  "}});
    EXPECT_EQ(storedKey(), "");
    EXPECT_EQ(keyFile(), "{\n  \"api_key_protected\": \"\"\n}");
}

TEST_F(OpenRouterKeyTest, ReadsThePlainKeyOfOlderFilesUntilTheNextStore)
{
    writeFile(userData / "openrouter.json", R"({"api_key": "sk-or-v1-stary", "inne": 1})");
    EXPECT_EQ(storedKey(), "sk-or-v1-stary");
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-nowy"}});
    // The first store after reading an old file must drop the readable key, not leave it next to
    // the sealed one.
    EXPECT_EQ(Json::parse(keyFile()).count("api_key"), 0u);
    EXPECT_EQ(storedKey(), "sk-or-v1-nowy");
}

TEST_F(OpenRouterKeyTest, AnythingUnreadableGivesTheEmptyKey)
{
    EXPECT_EQ(storedKey(), ""); // no file
    // The contents fail at different depths: no JSON, JSON that is no object, protected strings
    // that do not open, and a protected value of the wrong type. In the last one a plain key is
    // present too, and it must not be used as a fallback.
    const char* files[] = {"nie json", "[1, 2]", R"({"api_key_protected": "!!!"})",
                           R"({"api_key_protected": "c2Vrd2VuY2phIGJleiBrbHVjemE="})",
                           R"({"api_key_protected": 7, "api_key": "sk-or-v1-stary"})"};
    for (const char* text : files) {
        writeFile(userData / "openrouter.json", text);
        EXPECT_EQ(storedKey(), "") << text;
    }
}

TEST_F(OpenRouterKeyTest, AKeySealedWithASecretThatIsGoneReadsAsNoKey)
{
    ok("set_openrouter_config", {{"apiKey", "sk-or-v1-tajny"}});
    fs::remove(userData / "key-protection.secret");
    EXPECT_EQ(storedKey(), "");
}

// A secret that is there but cannot be used is an error naming it, never an empty key; the next
// save replaces it.
TEST_F(OpenRouterKeyTest, ASecretThatCannotBeReadIsAnErrorNamingTheFile)
{
    const fs::path secret = userData / "key-protection.secret";
    const std::string prefix = "Nie udało się odczytać sekretu klucza API " + secret.string() + ": ";
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { fs::permissions(secret, fs::perms::group_read, fs::perm_options::add); },
         "inni użytkownicy mogą odczytać plik"},
        {[&] { writeFile(secret, "za krótki"); }, "plik ma niepoprawną długość"},
        {[&] {
             fs::remove(secret);
             // Reading /dev/zero never reaches an end, so the file has to be refused by its type.
             fs::create_symlink("/dev/zero", secret);
         },
         "to nie jest zwykły plik"},
    };
    // Each round stores a key first, so there is a valid secret to spoil, and removes the spoiled
    // one afterwards. For the symlink, fs::remove deletes the link and not its target.
    for (const auto& [spoil, reason] : cases) {
        ok("set_openrouter_config", {{"apiKey", "sk-or-v1-tajny"}});
        spoil();
        EXPECT_EQ(fails("get_openrouter_config", Json::object()), prefix + reason);
        fs::remove(secret);
    }
    if (::geteuid() != 0) { // root reads what it likes
        ok("set_openrouter_config", {{"apiKey", "sk-or-v1-tajny"}});
        fs::permissions(secret, fs::perms::none);
        EXPECT_EQ(fails("get_openrouter_config", Json::object()), prefix + "Permission denied (os error 13)");
        ok("set_openrouter_config", {{"apiKey", "sk-or-v1-nowy"}});
        EXPECT_EQ(storedKey(), "sk-or-v1-nowy");
    }
}

TEST_F(OpenRouterKeyTest, TheSameKeySealsDifferentlyEachTime)
{
    const auto protection = userKeyProtection(userData);
    ASSERT_NE(protection, nullptr);
    const auto first = protection->protect("sk-or-v1-tajny");
    const auto second = protection->protect("sk-or-v1-tajny");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(protection->unprotect(first.value()).value(), "sk-or-v1-tajny");
    std::string tampered = first.value();
    // One flipped bit keeps the length the same. The outcome is a result without a key, not an
    // error.
    tampered.back() ^= 1;
    EXPECT_EQ(protection->unprotect(tampered).value(), std::nullopt);
}

} // namespace
} // namespace wycenix
