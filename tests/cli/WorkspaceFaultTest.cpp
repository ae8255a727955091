#include "../core/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::readFile;
using wycenix::test::snapshot;
using wycenix::test::writeFile;

namespace {

// Writes of every kind fail on real file systems that refuse them: a full disk, a read-only
// share, a share dropped mid-session, a folder the writer may not write to. Each failure is told
// with its Polish lead and the system's text, and the workspace stays exactly as it was: no
// document changed, no temporary file, nothing created where the dropped share was.
//
// The file systems are mounted in a mount namespace of a shell that runs wycenix-cli: as root
// `unshare -m`, otherwise `unshare -rm` where user namespaces are allowed.

const std::string kFull = "Brak miejsca na dysku folderu roboczego. No space left on device (os error 28)";
const std::string kReadOnly = "Folder roboczy jest tylko do odczytu. Read-only file system (os error 30)";
const std::string kDropped =
    "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym. No such "
    "file or directory (os error 2)";
const std::string kDenied = "Brak uprawnień do zapisu w folderze roboczym. Permission denied (os error 13)";

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class WorkspaceFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_unshare = ::geteuid() == 0 ? "unshare -m" : "unshare -rm";
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "share");
        writeFile(m_root / "wałek.pdf", std::string(16 << 10, 'p'));
        // The documents every write below tries to replace.
        writeFile(m_seed / "settings.json", "{\n  \"onboardingDone\": true\n}");
        writeFile(m_seed / "OF-2025-0001/oferta.json", "{\n  \"number\": \"OF-2025-0001\"\n}");
        writeFile(m_seed / "OF-2025-0001/Oferta-OF-2025-0001.pdf", "%PDF-1.4 poprzednia");
        writeFile(m_seed / "_production/ZP-2025-0001/zlecenie.json", "{\n  \"number\": \"ZP-2025-0001\"\n}");
    }

    // The writes of an offer, an order, the settings, an import and an export, each its own call.
    std::vector<std::pair<std::string, json>> writes() const
    {
        const std::string ws = workspace().string();
        const std::string big(16 << 10, 'x');
        return {
            {"save_offer", {{"workspace", ws}, {"folder", "OF-2025-0001"}, {"contents", big}}},
            {"save_production_order", {{"workspace", ws}, {"folder", "ZP-2025-0001"}, {"contents", big}}},
            {"write_collection", {{"workspace", ws}, {"name", "settings"}, {"contents", big}}},
            {"import_drawing",
             {{"workspace", ws},
              {"folder", "OF-2025-0001"},
              {"sourcePath", (m_root / "wałek.pdf").string()}}},
            {"save_pdf_file",
             {{"workspace", ws},
              {"folder", "OF-2025-0001"},
              {"filename", "Oferta-OF-2025-0001.pdf"},
              {"base64Data", std::string(16 << 10, 'A')}}},
        };
    }

    fs::path workspace() const { return m_root / "share" / "ws"; }

    // Runs `prepare` in a mount namespace, then each write through wycenix-cli (as `writer`, a
    // prefix such as setpriv's), then `after`. Answers each write's exit code and error text.
    std::vector<std::pair<int, std::string>> run(const std::string& prepare, const std::string& after = {},
                                                 const std::string& writer = {}, bool inNamespace = true)
    {
        std::string script = "set -e\nexport WYCENIX_USER_DATA_DIR=" + quoted((m_root / "user").string()) +
                             "\n" + prepare + "\nset +e\n";
        const auto calls = writes();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const fs::path arguments = m_root / ("arguments-" + std::to_string(i));
            writeFile(arguments, calls[i].second.dump());
            const std::string index = std::to_string(i);
            script += writer + " " + quoted(WYCENIX_CLI_PATH) + " invoke " + calls[i].first + " - < " +
                      quoted(arguments.string()) + " > /dev/null 2> " +
                      quoted((m_root / ("err-" + index)).string()) + "\necho $? > " +
                      quoted((m_root / ("rc-" + index)).string()) + "\n";
        }
        script += after + "\n";
        writeFile(m_root / "script.sh", script);
        const std::string shell = "sh " + quoted((m_root / "script.sh").string());
        const int status = std::system(((inNamespace ? m_unshare + " " : std::string()) + shell).c_str());
        EXPECT_EQ(status, 0) << script;
        std::vector<std::pair<int, std::string>> outcomes;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string index = std::to_string(i);
            std::string error =
                fs::exists(m_root / ("err-" + index)) ? readFile(m_root / ("err-" + index)) : "";
            if (!error.empty() && error.back() == '\n')
                error.pop_back();
            const std::string code =
                fs::exists(m_root / ("rc-" + index)) ? readFile(m_root / ("rc-" + index)) : "";
            outcomes.emplace_back(code.empty() ? -1 : std::stoi(code), error);
        }
        return outcomes;
    }

    // A fresh tmpfs of 64 KB as the share, holding the seed documents.
    std::string mountShare() const
    {
        const std::string share = quoted((m_root / "share").string());
        return "mount -t tmpfs -o size=64k wycenix-share " + share + "\ncp -R " + quoted(m_seed.string()) +
               " " + quoted(workspace().string());
    }

    void expectEveryWriteFailedWith(const std::vector<std::pair<int, std::string>>& outcomes,
                                    const std::string& text)
    {
        const auto calls = writes();
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_EQ(outcomes[i].first, 1) << calls[i].first;
            EXPECT_EQ(outcomes[i].second, text) << calls[i].first;
        }
    }

    void skipWithoutMountNamespaces()
    {
        if (std::system((m_unshare + " true 2> /dev/null").c_str()) != 0)
            GTEST_SKIP() << "'" << m_unshare << "' is refused here (user namespaces not allowed), so the "
                         << "file systems cannot be mounted";
    }

    wycenix::test::TemporaryFolder m_folder;
    const fs::path& m_root = m_folder.path();
    const fs::path m_seed = m_root / "seed";
    std::string m_unshare;
};

TEST_F(WorkspaceFault, AFullDiskChangesNothing)
{
    skipWithoutMountNamespaces();
    const std::string after = "rm " + quoted((m_root / "share" / "filler").string()) + "\ncp -R " +
                              quoted(workspace().string()) + " " + quoted((m_root / "after").string());
    const auto outcomes =
        run(mountShare() + "\ndd if=/dev/zero of=" + quoted((m_root / "share" / "filler").string()) +
                " bs=1k count=128 2> /dev/null || true",
            after);
    expectEveryWriteFailedWith(outcomes, kFull);
    EXPECT_EQ(snapshot(m_root / "after"), snapshot(m_seed));
}

TEST_F(WorkspaceFault, AReadOnlyShareChangesNothing)
{
    skipWithoutMountNamespaces();
    const std::string share = quoted((m_root / "share").string());
    const auto outcomes =
        run(mountShare() + "\nmount --bind " + share + " " + share + "\nmount -o remount,bind,ro " + share,
            "cp -R " + quoted(workspace().string()) + " " + quoted((m_root / "after").string()));
    expectEveryWriteFailedWith(outcomes, kReadOnly);
    EXPECT_EQ(snapshot(m_root / "after"), snapshot(m_seed));
}

// The share goes while the program runs: its mount point stays, empty, and nothing may be made
// there, where the next workstation would take it for the workspace.
TEST_F(WorkspaceFault, ADroppedShareIsNeverWrittenToItsMountPoint)
{
    skipWithoutMountNamespaces();
    const auto outcomes = run(mountShare() + "\numount -l " + quoted((m_root / "share").string()));
    expectEveryWriteFailedWith(outcomes, kDropped);
    EXPECT_TRUE(wycenix::test::namesIn(m_root / "share").empty());
}

// Root ignores modes, so the writer is made nobody (uid 65534) when the test runs as root.
TEST_F(WorkspaceFault, AFolderWithoutWritePermissionChangesNothing)
{
    fs::copy(m_seed, workspace(), fs::copy_options::recursive);
    const auto before = snapshot(workspace());
    const std::string ws = quoted(workspace().string());
    const std::string writer = ::geteuid() == 0 ? "setpriv --reuid 65534 --regid 65534 --clear-groups" : "";
    if (::geteuid() == 0 && std::system("setpriv --reuid 65534 --regid 65534 --clear-groups true") != 0)
        GTEST_SKIP() << "setpriv cannot make the writer uid 65534 here";
    const auto outcomes =
        run("chmod 0755 " + quoted(m_root.string()) + "\nfind " + ws +
                " -type d -exec chmod 0555 {} +\nfind " + ws + " -type f -exec chmod 0444 {} +",
            "chmod -R u+w " + ws, writer, false);
    expectEveryWriteFailedWith(outcomes, kDenied);
    EXPECT_EQ(snapshot(workspace()), before);
}

} // namespace
