#include "StepFixtures.h"

#include "../core/TemporaryFolder.h"

#include <regex>

namespace wycenix::test {

std::string fixtureBytes(const std::string& name)
{
    return readFile(std::filesystem::path(WYCENIX_FIXTURES_DIR) / name);
}

step::StepReaderOptions helperOptions(std::optional<std::filesystem::path> cacheFolder)
{
    step::StepReaderOptions options;
    options.helperPath = WYCENIX_STEP_HELPER_PATH;
    options.cacheFolder = std::move(cacheFolder);
    return options;
}

std::string rodWithUnresolvedReference()
{
    const std::string rod = fixtureBytes("bug3883_xr2-ct-214_rod.stp");
    return std::regex_replace(rod, std::regex(R"(ADVANCED_FACE\('[^']*',\(#\d+)"),
                              "ADVANCED_FACE('',(#999999", std::regex_constants::format_first_only);
}

} // namespace wycenix::test
