#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Every path below `root` (relative, sorted), with the content of each file: equal snapshots
// mean nothing was touched.
std::vector<std::string> snapshot(const std::filesystem::path& root);

// The names directly in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace wycenix::test
