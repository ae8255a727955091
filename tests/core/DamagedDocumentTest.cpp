#include "wycenix/core/DamagedDocument.h"

#include "CommandsFixture.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/Workspace.h"

#include <gtest/gtest.h>

using namespace wycenix;
using namespace wycenix::test;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStrayComma = "{\n  \"number\": \"OF-2025-0003\",\n  \"status\": \"sent\",\n}";

class DamagedDocumentTest : public CommandsFixture {
protected:
    std::vector<std::string> keptCopies(const fs::path& folder, const std::string& document) const
    {
        std::vector<std::string> copies;
        for (const std::string& name : namesIn(folder)) {
            if (isKeptCopyOf(name, document))
                copies.push_back(name);
        }
        return copies;
    }
};

} // namespace

TEST(DocumentDefect, OnlyTextThatHoldsSomethingUnusableIsDamaged)
{
    struct Case {
        std::string_view bytes;
        std::optional<std::string_view> defectStart;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"null", std::nullopt},
        {"{}", std::nullopt},
        {" {\"a\": [1, {\"b\": null}]}\n", std::nullopt},
        {kStrayComma, "Niepoprawny JSON: parse error at line 4"},
        {"{\"a\": 1", "Niepoprawny JSON: "},
        {"   ", "Niepoprawny JSON: "},
        {"[1, 2]", "Dokument JSON nie jest obiektem"},
        {"\"tekst\"", "Dokument JSON nie jest obiektem"},
        {"{\"a\": \"\xff\"}", kNotUtf8Text},
    };
    for (const Case& c : cases) {
        const auto defect = documentDefect(c.bytes);
        ASSERT_EQ(defect.has_value(), c.defectStart.has_value()) << c.bytes;
        if (defect) {
            EXPECT_TRUE(defect->starts_with(*c.defectStart)) << *defect;
        }
    }
}

TEST(KeptCopyNames, StampIsUtcAndCopiesAreRecognisedByTheirDocument)
{
    // 2024-12-15 03:15:00 UTC, whatever the local zone.
    EXPECT_EQ(keptCopyStamp(std::chrono::system_clock::time_point(std::chrono::seconds(1734232500))),
              "20241215-031500");
    EXPECT_EQ(keptCopyName("oferta.json", "20241215-031500"), "oferta.json.damaged-20241215-031500");
    EXPECT_TRUE(isKeptCopyOf("oferta.json.damaged-20241215-031500-2", "oferta.json"));
    EXPECT_FALSE(isKeptCopyOf("oferta.json.damaged-", "oferta.json"));
    EXPECT_FALSE(isKeptCopyOf("zlecenie.json.damaged-x", "oferta.json"));
    EXPECT_FALSE(isKeptCopyOf("oferta.json", "oferta.json"));
}

TEST_F(DamagedDocumentTest, CopyKeepsTheBytesBesideTheDocumentAndNeverReplacesAnEarlierCopy)
{
    writeFile(workspace / "settings.json.damaged-x", "pierwszy");
    writeFile(workspace / "settings.json.damaged-x-2", "drugi");
    writeFile(workspace / "settings.json", "trzeci");
    const auto kept = keepDamagedCopy(workspace, "settings.json", "x");
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept.value(), "settings.json.damaged-x-3");
    EXPECT_EQ(readFile(workspace / "settings.json"), "trzeci");
    EXPECT_EQ(readFile(workspace / "settings.json.damaged-x"), "pierwszy");
    EXPECT_EQ(readFile(workspace / "settings.json.damaged-x-2"), "drugi");
    EXPECT_EQ(readFile(workspace / "settings.json.damaged-x-3"), "trzeci");

    const auto missing = keepDamagedCopy(workspace, "brak.json", "x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("(os error 2)"), std::string::npos) << missing.error();
}

// Every command that writes a workspace document keeps a damaged one first, once.
TEST_F(DamagedDocumentTest, EveryDocumentWriteKeepsADamagedDocumentOnce)
{
    struct Case {
        fs::path folder;
        std::string document;
        std::string command;
        Json arguments;
    };
    const Case cases[] = {
        {workspace / "OF-2025-0003",
         "oferta.json",
         "save_offer",
         {{"workspace", workspace.string()}, {"folder", "OF-2025-0003"}}},
        {workspace / "_production" / "ZP-2025-0001",
         "zlecenie.json",
         "save_production_order",
         {{"workspace", workspace.string()}, {"folder", "ZP-2025-0001"}}},
        {workspace,
         "settings.json",
         "write_collection",
         {{"workspace", workspace.string()}, {"name", "settings"}}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.command);
        writeFile(c.folder / c.document, kStrayComma);
        c.arguments["contents"] = "{\"nowy\": 1}";
        ok(c.command, c.arguments);
        EXPECT_EQ(readFile(c.folder / c.document), "{\"nowy\": 1}");
        const auto copies = keptCopies(c.folder, c.document);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(c.folder / copies[0]), kStrayComma);

        // The same damage again, already kept (a write that failed after the copy): no second copy.
        writeFile(c.folder / c.document, kStrayComma);
        ok(c.command, c.arguments);
        EXPECT_EQ(keptCopies(c.folder, c.document), copies);

        // A usable document is replaced without a copy.
        ok(c.command, c.arguments);
        EXPECT_EQ(keptCopies(c.folder, c.document), copies);
    }
}

TEST_F(DamagedDocumentTest, ADocumentThatCannotBeReadIsNotReplaced)
{
    // An oferta.json that cannot be read as a file (here a folder of that name).
    fs::create_directories(workspace / "OF-2025-0001" / "oferta.json");
    writeFile(workspace / "OF-2025-0001" / "oferta.json" / "wazne.txt", "zostaje");
    const std::string error = fails(
        "save_offer", {{"workspace", workspace.string()}, {"folder", "OF-2025-0001"}, {"contents", "{}"}});
    EXPECT_TRUE(error.starts_with("Nie zastąpiono pliku oferta.json, bo nie udało się go odczytać: "))
        << error;
    EXPECT_EQ(readFile(workspace / "OF-2025-0001" / "oferta.json" / "wazne.txt"), "zostaje");
}

TEST_F(DamagedDocumentTest, AnOfferFolderWithADamagedDocumentOrAKeptCopyIsNotDeleted)
{
    writeFile(workspace / "uszkodzona" / "oferta.json", kStrayComma);
    writeFile(workspace / "uszkodzona" / "a.pdf", "%PDF");
    writeFile(workspace / "naprawiona" / "oferta.json", "{}");
    writeFile(workspace / "naprawiona" / "oferta.json.damaged-20250101-120000", kStrayComma);
    writeFile(workspace / "zwykla" / "oferta.json", "{}");
    const auto before = snapshot(workspace);

    const auto damaged = deleteOfferFolder(workspace.string(), "uszkodzona");
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error(), "Folder oferty zawiera uszkodzony dokument oferta.json, więc nie został "
                               "usunięty. Sprawdź dokument i usuń folder ręcznie.");
    const auto kept = deleteOfferFolder(workspace.string(), "naprawiona");
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.error().find("(oferta.json.damaged-20250101-120000)"), std::string::npos) << kept.error();
    EXPECT_EQ(snapshot(workspace), before);

    ASSERT_TRUE(deleteOfferFolder(workspace.string(), "zwykla"));
    EXPECT_FALSE(fs::exists(workspace / "zwykla"));
}
