/*
 * Covers what counts as a damaged JSON document and what happens to one: listing reports it,
 * saving copies it aside before replacing it, and deleting its offer folder is refused. A document
 * that cannot be read whole is neither copied nor replaced. The first tests call the defect and
 * naming functions directly; the later ones go through the command table or the folder functions
 * and compare the files on disk. A shared set of extreme documents is planted both as offers and
 * as a collection, to hold the depth and size limits in both places.
 */
#include "wycenix/core/DamagedDocument.h"

#include "CommandsFixture.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/Workspace.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace wycenix;
using namespace wycenix::test;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStrayComma = "{\n  \"number\": \"OF-2025-0003\",\n  \"status\": \"sent\",\n}";

class DamagedDocumentTest : public CommandsFixture {
protected:
    // Picks out the copies of one document by name; the document itself and copies of other
    // documents in the folder are left out.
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
        // Empty means the bytes are usable. Otherwise it is just the start of the expected text,
        // which leaves the parser's further wording free.
        std::optional<std::string_view> defectStart;
    };
    // An empty file and null hold nothing that could be lost, so they pass, but blanks alone do
    // not. A valid array or string is damaged as well, since a document must be an object.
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
        // Beyond what a double holds: told, never thrown at the reader.
        {"{\"a\": 1e400}", "Niepoprawny JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        const auto defect = documentDefect(c.bytes);
        // Has to stop the test on a mismatch, because the comparison below dereferences the
        // expected text whenever a defect was found.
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
    // A counter after the stamp still makes a copy, whereas the bare prefix with no stamp, as in
    // the next line, does not.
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
    // Unlike setCollectionAside, which moves the document, this leaves the original in place, so a
    // failure in a later write does not leave the folder without a document.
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
    // Offers lie directly in the workspace, orders below _production, and a collection is a file
    // named after it in the workspace itself.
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
    // Taken by value, because `contents` is added to the arguments.
    for (Case c : cases) {
        SCOPED_TRACE(c.command);
        writeFile(c.folder / c.document, kStrayComma);
        c.arguments["contents"] = "{\"nowy\": 1}";
        ok(c.command, c.arguments);
        EXPECT_EQ(readFile(c.folder / c.document), "{\"nowy\": 1}");
        const auto copies = keptCopies(c.folder, c.document);
        // One copy with the old bytes; the later saves compare against this list of names, so an
        // added or renamed copy would show.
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
    // The file inside shows that the save neither removed nor emptied what stood in the document's
    // place.
    writeFile(workspace / "OF-2025-0001" / "oferta.json" / "wazne.txt", "zostaje");
    const std::string error = fails(
        "save_offer", {{"workspace", workspace.string()}, {"folder", "OF-2025-0001"}, {"contents", "{}"}});
    // The reason after the colon comes from the failed read, so just the fixed beginning is
    // compared.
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
    // Covers both refused deletions: they must leave the files as they are, so the check has to
    // come before the first removal.
    const auto before = snapshot(workspace);

    const auto damaged = deleteOfferFolder(workspace.string(), "uszkodzona");
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error(), "Folder oferty zawiera uszkodzony dokument oferta.json, więc nie został "
                               "usunięty. Sprawdź dokument i usuń folder ręcznie.");
    // The document in this folder is usable; the kept copy alone blocks the deletion, and the
    // message names it.
    const auto kept = deleteOfferFolder(workspace.string(), "naprawiona");
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.error().find("(oferta.json.damaged-20250101-120000)"), std::string::npos) << kept.error();
    EXPECT_EQ(snapshot(workspace), before);

    // With a usable document and no copy the folder goes, which ties the two refusals above to the
    // damage.
    ASSERT_TRUE(deleteOfferFolder(workspace.string(), "zwykla"));
    EXPECT_FALSE(fs::exists(workspace / "zwykla"));
}

namespace {

std::string nested(int levels)
{
    // nested(3) gives "[[[]]]".
    return std::string(levels, '[') + std::string(levels, ']');
}

// An object nested `levels` deep in all.
std::string nestedObject(int levels)
{
    // The object is the first level, so one bracket pair fewer follows: 3 gives {"a": [[]]}. At
    // least 2 levels are needed, since 1 would leave no value after the colon.
    return "{\"a\": " + nested(levels - 1) + "}";
}

// Documents planted to exhaust a workstation, each at the place of an offer's oferta.json.
struct Pathological {
    const char* what;
    std::function<void(const fs::path& document)> plant;
    // The complete text expected from the listing, and after the fixed beginning of a refused
    // save.
    std::string defect;
    bool replaceable; // read whole within the limits, so it is kept as a copy and replaced
};

std::vector<Pathological> pathologicalDocuments()
{
    // Reading /dev/zero to its end would never finish, and a pipe without a writer would block, so
    // both must be refused by their kind. The last text is 40 << 20 bytes, well over the size
    // limit although its JSON is valid.
    return {
        {"100,000 levels deep", [](const fs::path& at) { writeFile(at, nestedObject(100000)); },
         jsonTooDeepText(), true},
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); },
         "Niepoprawna ścieżka pliku", false},
        {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         "Niepoprawna ścieżka pliku", false},
        {"40 MB of valid JSON",
         [](const fs::path& at) { writeFile(at, "{\"notes\": \"" + std::string(40 << 20, 'x') + "\"}"); },
         "Plik oferta.json jest za duży (ponad 32 MB)", false},
    };
}

} // namespace

TEST(DocumentDefect, NestingBeyondTheLimitIsDamagedBeforeItIsBuilt)
{
    // The limit is inclusive: 256 levels pass and 257 do not.
    EXPECT_EQ(documentDefect(nestedObject(256)), std::nullopt);
    EXPECT_EQ(documentDefect(nestedObject(257)), jsonTooDeepText());
    EXPECT_EQ(jsonTooDeepText(), "JSON jest zagnieżdżony głębiej niż 256 poziomów");
    // These brackets are never closed, yet the depth is reported, as the limit is passed before
    // the missing ends could be noticed.
    EXPECT_EQ(documentDefect("{\"a\": " + std::string(1000000, '[')), jsonTooDeepText());
    // Brackets in texts, an escaped quote among them, open nothing.
    const std::string brackets(300, '[');
    // The object and nested(255) together reach exactly 256 levels, so counting even one bracket
    // from the text would push the document over the limit.
    EXPECT_EQ(documentDefect("{\"a\": \"" + brackets + "\\\"" + brackets + "\", \"b\": " + nested(255) + "}"),
              std::nullopt);
    // A syntax error ahead of the excess is what is told, as the parser meets it first.
    EXPECT_NE(documentDefect("{\"a\": tru, \"b\": " + nested(300) + "}"), jsonTooDeepText());
}

// The offer list goes on with the other offers and tells which document is damaged; a save keeps
// what it can read whole as a copy and refuses what it cannot.
TEST_F(DamagedDocumentTest, DocumentsBeyondTheLimitsAreDamagedAndListingGoesOn)
{
    for (const Pathological& document : pathologicalDocuments()) {
        SCOPED_TRACE(document.what);
        // The previous round left its planted document or a kept copy behind, and a second copy
        // would spoil the count below.
        fs::remove_all(workspace);
        writeFile(workspace / "OF-1" / "oferta.json", "{\"number\": \"OF-1\"}");
        // Creating a link or a pipe does not create its parent folder.
        fs::create_directories(workspace / "OF-2");
        document.plant(workspace / "OF-2" / "oferta.json");

        const Json offers = ok("list_offers", {{"workspace", workspace.string()}});
        ASSERT_EQ(offers.size(), 2u);
        for (const Json& offer : offers) {
            // The entries are told apart by folder, so the order of the list does not matter.
            if (offer["folder"] == "OF-1") {
                EXPECT_EQ(offer["json"], "{\"number\": \"OF-1\"}");
                EXPECT_FALSE(offer.contains("damaged"));
            } else {
                EXPECT_EQ(offer["json"], nullptr);
                EXPECT_EQ(offer["damaged"], document.defect);
            }
        }

        const Json save = {{"workspace", workspace.string()}, {"folder", "OF-2"}, {"contents", "{}"}};
        if (document.replaceable) {
            ok("save_offer", save);
            EXPECT_EQ(keptCopies(workspace / "OF-2", "oferta.json").size(), 1u);
        } else {
            EXPECT_EQ(fails("save_offer", save),
                      "Nie zastąpiono pliku oferta.json, bo nie udało się go odczytać: " + document.defect);
        }
        // Refused in each round, for one of two reasons: after a successful save the kept copy
        // blocks the deletion, otherwise the unusable document is still there.
        EXPECT_FALSE(deleteOfferFolder(workspace.string(), "OF-2"));
    }
}

TEST_F(DamagedDocumentTest, ACollectionBeyondTheLimitsFailsWithItsDefect)
{
    for (const Pathological& document : pathologicalDocuments()) {
        SCOPED_TRACE(document.what);
        fs::remove_all(workspace);
        fs::create_directories(workspace);
        // The collection is called "oferta" so that its file is oferta.json, the name that the
        // size defect mentions.
        document.plant(workspace / "oferta.json");
        const Json read = {{"workspace", workspace.string()}, {"name", "oferta"}};
        // The deep document has 6 bytes up to the first bracket, 99,999 bracket pairs and a
        // closing brace: 6 + 199,998 + 1 = 200,005.
        if (document.replaceable) {
            // The text is handed on; its readers parse it within the limit.
            EXPECT_EQ(ok("read_collection", read).get<std::string>().size(), 200005u);
        } else {
            EXPECT_EQ(fails("read_collection", read), document.defect);
            // Callers can tell damage from other failures by the text and the document's name; an
            // ordinary system error such as the one below must not count as damage.
            EXPECT_TRUE(isDamagedDocumentFailure(document.defect, "oferta.json"));
        }
    }
    EXPECT_FALSE(isDamagedDocumentFailure("Permission denied (os error 13)", "settings.json"));
}
