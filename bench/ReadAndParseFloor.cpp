// The least any whole-workspace load can do: read settings.json and every offer folder's
// oferta.json and parse them with the program's JSON library, keeping nothing. bench/run.sh sets
// the time of `wycenix-cli quote` against this.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// The number of components the document lists; -1 when it is missing or not an offer.
long componentsIn(const fs::path& document)
{
    std::ifstream in(document, std::ios::binary);
    if (!in)
        return -1;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!parsed.is_object())
        return -1;
    const auto components = parsed.find("components");
    return components != parsed.end() && components->is_array() ? static_cast<long>(components->size()) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: wycenix_bench_floor WORKSPACE\n";
        return 2;
    }
    const fs::path workspace = argv[1];
    componentsIn(workspace / "settings.json");
    long offers = 0;
    long components = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(workspace)) {
        if (!folder.is_directory() || folder.path().filename() == "_production")
            continue;
        if (const long found = componentsIn(folder.path() / "oferta.json"); found >= 0) {
            ++offers;
            components += found;
        }
    }
    // Printed so that the work cannot be left out, and as a check on the generated workspace.
    std::printf("%ld offers, %ld components\n", offers, components);
    return 0;
}
