/*
 * Checks how the cache and user data folders are chosen from environment variables. Each case
 * builds an Environment, asks for both folders while it lives, and lets its destructor put the old
 * values back.
 */
#include "wycenix/core/UserDataDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

using namespace wycenix;

namespace {

// Sets the variables for one case and restores what was there before.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            // Copied before the variable is changed, as the pointer from getenv may not stay valid
            // after setenv.
            m_saved[name] = before ? std::optional<std::string>(before) : std::nullopt;
            set(name, value);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved)
            set(name, value);
    }

private:
    // No value removes the variable, while an empty text sets it to empty; the cases below need
    // both.
    static void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace

TEST(UserFolders, TheCacheFolderFollowsItsVariableThenXdgThenHome)
{
    // An empty cache variable counts as unset and a relative XDG path is ignored, so the third
    // case falls through to .cache under HOME.
    const struct {
        std::optional<std::string> cacheDir;
        std::optional<std::string> xdgCacheHome;
        std::string expected;
    } cases[] = {
        {"/srv/pamięć", "/xdg", "/srv/pamięć"},
        {std::nullopt, "/xdg", "/xdg/pl.trasbit.wycenix"},
        {"", "relative/xdg", "/home/ktoś/.cache/pl.trasbit.wycenix"},
        {std::nullopt, std::nullopt, "/home/ktoś/.cache/pl.trasbit.wycenix"},
    };
    for (const auto& c : cases) {
        Environment environment({{"WYCENIX_CACHE_DIR", c.cacheDir},
                                 {"XDG_CACHE_HOME", c.xdgCacheHome},
                                 {"HOME", "/home/ktoś"},
                                 {"XDG_CONFIG_HOME", "/config"},
                                 {"WYCENIX_USER_DATA_DIR", std::nullopt}});
        EXPECT_EQ(userCacheDirectory(), std::filesystem::path(c.expected));
        // The per-user data stays where it was, whatever the cache's variables say.
        EXPECT_EQ(userDataDirectory(), std::filesystem::path("/config/pl.trasbit.wycenix"));
    }
}
