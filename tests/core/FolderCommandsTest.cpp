/*
 * Runs the folder commands on a real temporary workspace and compares their answers with the files
 * left on disk. The tests follow offers, drawings and production orders from creation through
 * listing and copying to deletion, and fix when a file is replaced, when it is stored under
 * another name and when a missing one counts as success. Most calls go through inWorkspace(),
 * which adds the workspace path to the arguments. The last test tries bad names in the path
 * arguments of many commands and checks that the disk is unchanged.
 */
#include "CommandsFixture.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/OfferFolders.h"

#include <algorithm>

namespace wycenix::test {
namespace {

class FolderCommandsTest : public CommandsFixture {
protected:
    // Works on its own copy of the arguments, so a test can reuse its Json for several calls.
    Json inWorkspace(Json arguments) const
    {
        arguments["workspace"] = workspace.string();
        return arguments;
    }
    // list_offers entries sorted by folder (the file system's listing order is its own).
    Json offersByFolder()
    {
        Json offers = ok("list_offers", inWorkspace(Json::object()));
        // Compares names byte by byte, which puts "_Production" after the names starting with
        // "OF-".
        std::sort(offers.begin(), offers.end(),
                  [](const Json& a, const Json& b) { return a["folder"] < b["folder"]; });
        return offers;
    }
};

// A workspace that is not there (a share dropped, its mount point left empty) is never made anew by
// a write, which would fork the shop's data, nor listed as empty: every command that needs it
// fails saying so, and nothing is created.
TEST_F(FolderCommandsTest, AVanishedWorkspaceIsToldAndNeverRecreated)
{
    // The parent folder is missing as well, so the check at the end also catches a command that
    // creates the whole chain of folders.
    const std::filesystem::path vanished = temporary.path() / "share" / "ws";
    const std::string ws = vanished.string();
    // The file to import does exist, so the workspace is the only thing that can make the import
    // fail.
    writeFile(temporary.path() / "wałek.pdf", "%PDF");
    const std::string unavailable =
        "Folder roboczy jest niedostępny — sprawdź połączenie z dyskiem sieciowym. No such file or "
        "directory (os error 2)";
    const std::pair<std::string, Json> commands[] = {
        {"list_offers", {{"workspace", ws}}},
        {"list_production_orders", {{"workspace", ws}}},
        {"read_collection", {{"workspace", ws}, {"name", "settings"}}},
        {"read_drawing", {{"workspace", ws}, {"folder", "OF-2025-0001"}, {"name", "a.pdf"}}},
        {"write_collection", {{"workspace", ws}, {"name", "settings"}, {"contents", "{}"}}},
        {"create_offer_folder", {{"workspace", ws}, {"folder", "OF-2025-0001"}}},
        {"save_offer", {{"workspace", ws}, {"folder", "OF-2025-0001"}, {"contents", "{}"}}},
        {"save_production_order", {{"workspace", ws}, {"folder", "ZP-2025-0001"}, {"contents", "{}"}}},
        {"import_drawing",
         {{"workspace", ws},
          {"folder", "OF-2025-0001"},
          {"sourcePath", (temporary.path() / "wałek.pdf").string()}}},
        {"write_drawing",
         {{"workspace", ws}, {"folder", "OF-2025-0001"}, {"name", "a.pdf"}, {"base64Data", "eA=="}}},
        {"save_pdf_file",
         {{"workspace", ws},
          {"folder", "OF-2025-0001"},
          {"filename", "Oferta-OF-2025-0001.pdf"},
          {"base64Data", "eA=="}}},
        {"copy_offer_drawings",
         {{"workspace", ws}, {"srcFolder", "OF-2025-0001"}, {"dstFolder", "OF-2025-0002"}}},
        {"copy_drawings_to_production",
         {{"workspace", ws},
          {"offerFolder", "OF-2025-0001"},
          {"productionFolder", "ZP-2025-0001"},
          {"names", {"a.pdf"}}}},
    };
    for (const auto& [command, arguments] : commands)
        EXPECT_EQ(fails(command, arguments), unavailable) << command;
    // The exception among these commands: it answers with an empty list where the others fail.
    EXPECT_EQ(ok("list_drawings", {{"workspace", ws}, {"folder", "OF-2025-0001"}}), Json::array());
    EXPECT_FALSE(std::filesystem::exists(vanished.parent_path()));
}

TEST_F(FolderCommandsTest, ListsOfferFoldersWithDocumentAndDrawings)
{
    writeFile(workspace / "OF-2025-0001" / "oferta.json", "{\"number\": \"OF-2025-0001\"}");
    // Extensions count in any letter case, so "Rysunek.PDF" and "korpus.Stp" are drawings, while
    // "notes.txt" and "x.pdf.bak" are not.
    for (const char* name :
         {"b.pdf", "A.pdf", "a.step", "notes.txt", "Rysunek.PDF", "korpus.Stp", "x.pdf.bak"})
        writeFile(workspace / "OF-2025-0001" / name, name);
    // A folder whose name ends like a drawing must not be listed as one.
    std::filesystem::create_directories(workspace / "OF-2025-0001" / "x.step");
    std::filesystem::create_directories(workspace / "OF-2025-0002");
    // The byte FF cannot occur in UTF-8. The offer stays in the list without its document and with
    // the reason under "damaged".
    writeFile(workspace / "OF-2025-0003" / "oferta.json", "\xFF not text");
    writeFile(workspace / "_production" / "ZP-2025-0001" / "zlecenie.json", "{}");
    // Only the exact name "_production" is left out of the offers; this one, with a capital
    // letter, is listed like any other folder.
    std::filesystem::create_directories(workspace / "_Production");
    writeFile(workspace / "settings.json", "{}");

    // Sorted by byte value, so capitals come first: "Rysunek.PDF" stands before "a.step".
    const Json drawings = {"A.pdf", "Rysunek.PDF", "a.step", "b.pdf", "korpus.Stp"};
    // The document is handed over as the text of the file, not as parsed JSON, hence the escaped
    // quotes.
    EXPECT_EQ(offersByFolder(), Json::parse(R"([
        {"folder": "OF-2025-0001", "json": "{\"number\": \"OF-2025-0001\"}",
         "pdfs": ["A.pdf", "Rysunek.PDF", "a.step", "b.pdf", "korpus.Stp"]},
        {"folder": "OF-2025-0002", "json": null, "pdfs": []},
        {"folder": "OF-2025-0003", "json": null, "pdfs": [], "damaged": "Plik nie zawiera poprawnego tekstu UTF-8"},
        {"folder": "_Production", "json": null, "pdfs": []}
    ])"));
    EXPECT_EQ(ok("list_drawings", inWorkspace({{"folder", "OF-2025-0001"}})), drawings);
}

// Folders are read by several threads at once but handed over one at a time in listing order, each
// with its own document; a visitor that gives up midway ends the reading without waiting for the rest.
TEST_F(FolderCommandsTest, VisitingHandsEveryOfferOnceInListingOrder)
{
    // Adding 1000 gives every name the same length, from OF-2025-1000 to OF-2025-1299. Every
    // seventh document is cut off in the middle, 43 in all, and 30 plain files lie between the
    // folders and must be passed over.
    for (int i = 0; i < 300; ++i) {
        const std::string folder = "OF-2025-" + std::to_string(1000 + i);
        if (i % 7 == 0)
            writeFile(workspace / folder / "oferta.json", "{\"title\": ");
        else
            writeFile(workspace / folder / "oferta.json", Json{{"title", folder}}.dump());
        if (i % 10 == 0)
            writeFile(workspace / (folder + ".pdf"), "not a folder");
    }
    writeFile(workspace / "_production" / "ZP-2025-0001" / "zlecenie.json", "{}");
    std::vector<std::string> listed;
    // Takes the expected order from the file system itself. This holds because nothing in the
    // workspace changes between this listing and the visit.
    for (const auto& entry : std::filesystem::directory_iterator(workspace))
        if (entry.is_directory() && entry.path().filename() != "_production")
            listed.push_back(entry.path().filename().string());

    std::vector<std::string> visited;
    const Result<void> all = visitOffers(workspace.string(), [&](OfferFolderEntry entry) {
        // The title equals the folder name, so a document handed over with the wrong folder is
        // noticed. An entry without a document must be marked as damaged.
        if (entry.document)
            EXPECT_EQ((*entry.document)["title"], entry.folder);
        else
            EXPECT_TRUE(entry.damaged) << entry.folder;
        visited.push_back(entry.folder);
    });
    ASSERT_TRUE(all) << all.error();
    // Comparing the vectors catches a skipped folder, a repeated one and a wrong order together.
    EXPECT_EQ(visited, listed);

    int seen = 0;
    // The visitor's exception must reach the caller, and the count staying at 5 shows that no
    // entry is handed over after it.
    EXPECT_THROW(visitOffers(workspace.string(),
                             [&](const OfferFolderEntry&) {
                                 if (++seen == 5)
                                     throw std::runtime_error("przerwano");
                             }),
                 std::runtime_error);
    EXPECT_EQ(seen, 5);
}

TEST_F(FolderCommandsTest, NamesThatAreNotUtf8AreListedWithReplacementCharacters)
{
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // "e" of "ek" would become part of the escape.
    writeFile(workspace / "OF-\xFF" /
                  "wa\xB3"
                  "ek.pdf",
              "x");
    const Json offers = ok("list_offers", inWorkspace(Json::object()));
    ASSERT_EQ(offers.size(), 1u);
    // The bytes EF BF BD are U+FFFD, the replacement character, one for the single bad byte. Such
    // a listed name no longer equals the name on disk.
    EXPECT_EQ(offers[0]["folder"], "OF-\xEF\xBF\xBD");
    EXPECT_EQ(offers[0]["pdfs"], Json({"wa\xEF\xBF\xBD"
                                       "ek.pdf"}));
}

TEST_F(FolderCommandsTest, OfferFolderLifecycle)
{
    EXPECT_EQ(ok("create_offer_folder", inWorkspace({{"folder", "OF-2025-0001"}})), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(workspace / "OF-2025-0001"));
    // Creating a folder that already exists is not an error.
    ok("create_offer_folder", inWorkspace({{"folder", "OF-2025-0001"}}));

    // Saving creates the missing folder by itself; create_offer_folder was never called for this
    // one.
    ok("save_offer", inWorkspace({{"folder", "OF-2025-0002"}, {"contents", "{\"v\": 1}"}}));
    ok("save_offer", inWorkspace({{"folder", "OF-2025-0002"}, {"contents", "{\"v\": 2}"}}));
    EXPECT_EQ(readFile(workspace / "OF-2025-0002" / "oferta.json"), "{\"v\": 2}");
    // After two saves only the document may be there, with no leftover working file.
    EXPECT_EQ(namesIn(workspace / "OF-2025-0002"), std::vector<std::string>{"oferta.json"});

    writeFile(workspace / "OF-2025-0002" / "a.pdf", "x");
    EXPECT_EQ(ok("delete_offer_folder", inWorkspace({{"folder", "OF-2025-0002"}})), nullptr);
    EXPECT_FALSE(std::filesystem::exists(workspace / "OF-2025-0002"));
    // Deleting a folder that is already gone succeeds too, so the command can be repeated.
    EXPECT_EQ(ok("delete_offer_folder", inWorkspace({{"folder", "OF-2025-0002"}})), nullptr);
}

TEST_F(FolderCommandsTest, ImportKeepsATakenNameUnderTheMilliseconds)
{
    const auto source = temporary.path() / "rysunki" / "wałek.pdf";
    writeFile(source, "new drawing");
    writeFile(workspace / "OF-1" / "wałek.pdf", "old drawing");
    const Json import = inWorkspace({{"folder", "OF-1"}, {"sourcePath", source.string()}});

    // The first import finds "wałek.pdf" taken and puts the time in front. The second finds that
    // name taken as well and counts up by one, from 1718012345678 to 1718012345679. Callers must
    // use the returned name, since it can differ from the source's.
    EXPECT_EQ(ok("import_drawing", import), "1718012345678_wałek.pdf");
    EXPECT_EQ(readFile(workspace / "OF-1" / "wałek.pdf"), "old drawing");
    EXPECT_EQ(readFile(workspace / "OF-1" / "1718012345678_wałek.pdf"), "new drawing");
    // The same name again in the same millisecond replaces nothing either.
    EXPECT_EQ(ok("import_drawing", import), "1718012345679_wałek.pdf");
    EXPECT_EQ(readFile(workspace / "OF-1" / "1718012345678_wałek.pdf"), "new drawing");

    // The name is free in this folder, so it is kept as it is, and the folder is created on the
    // way.
    EXPECT_EQ(ok("import_drawing", inWorkspace({{"folder", "OF-2"}, {"sourcePath", source.string()}})),
              "wałek.pdf");
    EXPECT_EQ(readFile(workspace / "OF-2" / "wałek.pdf"), "new drawing");
}

TEST_F(FolderCommandsTest, ImportNeedsASourceFileName)
{
    // None of these paths ends in a file name, whether written in the Windows or the Unix style; a
    // drive, a share, a root or ".." is not enough.
    for (const char* sourcePath :
         {"", "C:\\", "C:", "\\\\serwer\\udział\\", "/", "/tmp/..", "C:\\rysunki\\.."}) {
        EXPECT_EQ(fails("import_drawing", inWorkspace({{"folder", "OF-1"}, {"sourcePath", sourcePath}})),
                  "Niepoprawna ścieżka pliku")
            << sourcePath;
    }
    EXPECT_TRUE(std::filesystem::is_directory(workspace / "OF-1")); // created first, and kept

    EXPECT_EQ(
        fails("import_drawing",
              inWorkspace({{"folder", "OF-1"}, {"sourcePath", (temporary.path() / "brak.pdf").string()}})),
        "No such file or directory (os error 2)");
    // The name looks like a drawing but belongs to a folder, so the check has to look at the kind
    // of entry and not at the extension.
    std::filesystem::create_directories(temporary.path() / "folder.pdf");
    EXPECT_EQ(
        fails("import_drawing",
              inWorkspace({{"folder", "OF-1"}, {"sourcePath", (temporary.path() / "folder.pdf").string()}})),
        "Plik folder.pdf nie jest zwykłym plikiem");
    EXPECT_TRUE(namesIn(workspace / "OF-1").empty()); // a failed copy leaves no stored file behind
}

TEST_F(FolderCommandsTest, WriteDrawingDecodesAndNeverReplaces)
{
    const Json write = inWorkspace({{"folder", "OF-1"}, {"name", "wałek.pdf"}, {"base64Data", "JVBERi0x"}});
    // The same rule as for an import: the first write gets the plain name, later ones a number in
    // front, and the first file keeps its contents.
    EXPECT_EQ(ok("write_drawing", write), "wałek.pdf");
    EXPECT_EQ(ok("write_drawing", write), "1718012345678_wałek.pdf");
    EXPECT_EQ(ok("write_drawing", write), "1718012345679_wałek.pdf");
    EXPECT_EQ(readFile(workspace / "OF-1" / "wałek.pdf"), "%PDF-1");

    // 42 is the character code of "*", and offset 3 is its place counted from zero in "JVB*". The
    // folder has been created by then, but no file is left in it.
    EXPECT_EQ(
        fails("write_drawing", inWorkspace({{"folder", "OF-2"}, {"name", "a.pdf"}, {"base64Data", "JVB*"}})),
        "Invalid symbol 42, offset 3.");
    EXPECT_TRUE(std::filesystem::is_directory(workspace / "OF-2"));
    EXPECT_TRUE(namesIn(workspace / "OF-2").empty());
}

TEST_F(FolderCommandsTest, ReadDrawingAnswersBase64OrNull)
{
    // The length is given because the data contains a zero byte; without it the string would end
    // after the four characters "%PDF".
    const std::string bytes("%PDF\x00\xff", 6);
    writeFile(workspace / "OF-1" / "a.pdf", bytes);
    writeFile(workspace / "OF-1" / "empty.pdf", "");
    EXPECT_EQ(ok("read_drawing", inWorkspace({{"folder", "OF-1"}, {"name", "a.pdf"}})), encodeBase64(bytes));
    // An empty file gives an empty string and a missing one gives null, so callers can tell the
    // two apart.
    EXPECT_EQ(ok("read_drawing", inWorkspace({{"folder", "OF-1"}, {"name", "empty.pdf"}})), "");
    EXPECT_EQ(ok("read_drawing", inWorkspace({{"folder", "OF-1"}, {"name", "brak.pdf"}})), nullptr);
    EXPECT_EQ(ok("read_drawing", inWorkspace({{"folder", "OF-9"}, {"name", "brak.pdf"}})), nullptr);
}

TEST_F(FolderCommandsTest, DeleteDrawingOfMissingFileSucceeds)
{
    writeFile(workspace / "OF-1" / "a.pdf", "x");
    EXPECT_EQ(ok("delete_drawing", inWorkspace({{"folder", "OF-1"}, {"name", "a.pdf"}})), nullptr);
    EXPECT_FALSE(std::filesystem::exists(workspace / "OF-1" / "a.pdf"));
    EXPECT_EQ(ok("delete_drawing", inWorkspace({{"folder", "OF-1"}, {"name", "a.pdf"}})), nullptr);
    // Not even the folder has to exist for the deletion to succeed.
    EXPECT_EQ(ok("delete_drawing", inWorkspace({{"folder", "OF-9"}, {"name", "a.pdf"}})), nullptr);
}

TEST_F(FolderCommandsTest, CopyOfferDrawingsCopiesDrawingFilesOnly)
{
    // A source folder that does not exist counts as one without drawings: the call succeeds and
    // the target is still created.
    EXPECT_EQ(ok("copy_offer_drawings", inWorkspace({{"srcFolder", "OF-9"}, {"dstFolder", "OF-2"}})),
              nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(workspace / "OF-2"));
    EXPECT_TRUE(namesIn(workspace / "OF-2").empty());

    for (const char* name : {"a.pdf", "B.STEP", "oferta.json", "notes.txt"})
        writeFile(workspace / "OF-1" / name, std::string("new ") + name);
    // A folder named like a drawing is passed over and does not make the copy fail.
    std::filesystem::create_directories(workspace / "OF-1" / "sub.pdf");
    writeFile(workspace / "OF-2" / "a.pdf", "old");
    ok("copy_offer_drawings", inWorkspace({{"srcFolder", "OF-1"}, {"dstFolder", "OF-2"}}));
    // The offer document stays behind, so copying drawings cannot overwrite the target offer's own
    // data.
    EXPECT_EQ(namesIn(workspace / "OF-2"), (std::vector<std::string>{"B.STEP", "a.pdf"}));
    // Unlike an import, this copy replaces a drawing of the same name.
    EXPECT_EQ(readFile(workspace / "OF-2" / "a.pdf"), "new a.pdf");
}

TEST_F(FolderCommandsTest, SavePdfFileReplacesUnderTheSameName)
{
    // The folder may contain a slash, which is how the production folders below the workspace are
    // reached.
    const auto save = [this](const char* base64Data) {
        return inWorkspace({{"folder", "_production/ZP-2025-0001"},
                            {"filename", "Karta-1.pdf"},
                            {"base64Data", base64Data}});
    };
    ok("save_pdf_file", save("Zmlyc3Q="));
    ok("save_pdf_file", save("c2Vjb25k"));
    EXPECT_EQ(namesIn(workspace / "_production" / "ZP-2025-0001"), std::vector<std::string>{"Karta-1.pdf"});
    EXPECT_EQ(readFile(workspace / "_production" / "ZP-2025-0001" / "Karta-1.pdf"), "second");
    EXPECT_EQ(
        ok("read_drawing", inWorkspace({{"folder", "_production/ZP-2025-0001"}, {"name", "Karta-1.pdf"}})),
        "c2Vjb25k");

    // Seven characters are no whole number of base64 groups of four. Decoding fails before the
    // file is touched, so the earlier contents survive.
    EXPECT_EQ(fails("save_pdf_file", save("c2Vjb25")), "Invalid padding");
    EXPECT_EQ(readFile(workspace / "_production" / "ZP-2025-0001" / "Karta-1.pdf"), "second");
}

TEST_F(FolderCommandsTest, ProductionOrders)
{
    ok("save_production_order", inWorkspace({{"folder", "ZP-2025-0001"}, {"contents", "{\"n\": 1}"}}));
    std::filesystem::create_directories(workspace / "_production" / "ZP-2025-0002");
    // Only folders count as orders; a file lying beside them is not listed.
    writeFile(workspace / "_production" / "stray.json", "{}");
    EXPECT_EQ(namesIn(workspace / "_production" / "ZP-2025-0001"), std::vector<std::string>{"zlecenie.json"});

    Json orders = ok("list_production_orders", inWorkspace(Json::object()));
    std::sort(orders.begin(), orders.end(),
              [](const Json& a, const Json& b) { return a["folder"] < b["folder"]; });
    // A folder without its document still appears, with null. Unlike offers, these entries carry
    // no list of drawings.
    EXPECT_EQ(orders, Json::parse(R"([{"folder": "ZP-2025-0001", "json": "{\"n\": 1}"},
                                      {"folder": "ZP-2025-0002", "json": null}])"));

    writeFile(workspace / "OF-1" / "a.pdf", "a");
    writeFile(workspace / "OF-1" / "b.step", "b");
    writeFile(workspace / "_production" / "ZP-2025-0003" / "a.pdf", "old");
    // "brak.pdf" is not in the offer; it is skipped without an error and "b.step" after it is
    // still copied. The old "a.pdf" in the target is replaced.
    EXPECT_EQ(ok("copy_drawings_to_production", inWorkspace({{"offerFolder", "OF-1"},
                                                             {"productionFolder", "ZP-2025-0003"},
                                                             {"names", {"a.pdf", "brak.pdf", "b.step"}}})),
              nullptr);
    EXPECT_EQ(namesIn(workspace / "_production" / "ZP-2025-0003"),
              (std::vector<std::string>{"a.pdf", "b.step"}));
    EXPECT_EQ(readFile(workspace / "_production" / "ZP-2025-0003" / "a.pdf"), "a");
}

TEST_F(FolderCommandsTest, OpenFolderOfMissingPathFailsNamingIt)
{
    const std::string missing = (temporary.path() / "brak folderu").string();
    EXPECT_EQ(fails("open_folder", {{"path", missing}}), "Folder nie istnieje: " + missing);
}

// Every name that reaches a path from a document or another workstation stays inside its folder:
// whatever command and argument carries it, nothing is touched.
TEST_F(FolderCommandsTest, NamesOutsideTheirFolderAreRefusedBeforeAnythingIsTouched)
{
    // One set of acceptable arguments for all commands below. Each round changes a single one, so
    // a refusal can only be due to that value.
    const Json valid = {{"workspace", workspace.string()},
                        {"folder", "OF-2"},
                        {"name", "a.pdf"},
                        {"filename", "a.pdf"},
                        {"srcFolder", "OF-1"},
                        {"dstFolder", "OF-2"},
                        {"offerFolder", "OF-1"},
                        {"productionFolder", "ZP-1"},
                        {"names", {"a.pdf"}},
                        {"contents", "{}"},
                        {"base64Data", "AA=="},
                        {"sourcePath", (temporary.path() / "src.pdf").string()}};
    // Names, for each command, the arguments that become part of a path; a new command of this
    // kind belongs here too. The 19 arguments with nine bad values each make 171 calls.
    const std::pair<const char*, std::vector<const char*>> commands[] = {
        {"list_drawings", {"folder"}},
        {"create_offer_folder", {"folder"}},
        {"save_offer", {"folder"}},
        {"delete_offer_folder", {"folder"}},
        {"import_drawing", {"folder"}},
        {"write_drawing", {"folder", "name"}},
        {"read_drawing", {"folder", "name"}},
        {"delete_drawing", {"folder", "name"}},
        {"copy_offer_drawings", {"srcFolder", "dstFolder"}},
        {"save_pdf_file", {"folder", "filename"}},
        {"save_production_order", {"folder"}},
        {"copy_drawings_to_production", {"offerFolder", "productionFolder", "names"}},
    };
    // Backslash, drive and share forms must be refused on every platform, since a name may come
    // from another system. The empty string is included because joining it to the workspace gives
    // the workspace itself, which delete_offer_folder would then be aimed at.
    const char* outside[] = {"..",       "../poza", "OF-1/../../poza",    "/tmp/poza", "\\poza",
                             "C:\\poza", "C:poza",  "\\\\serwer\\udział", ""};
    // Both files exist, so no command can fail merely because its source is missing.
    writeFile(temporary.path() / "src.pdf", "x");
    writeFile(workspace / "OF-1" / "a.pdf", "x");
    const auto before = snapshot(temporary.path());
    for (const auto& [command, keys] : commands) {
        for (const char* key : keys) {
            for (const char* value : outside) {
                Json arguments = valid;
                // The bad name follows a good one, so a command that checked names only while
                // copying would already have copied "a.pdf".
                arguments[key] = std::string(key) == "names" ? Json({"a.pdf", value}) : Json(value);
                EXPECT_EQ(fails(command, arguments), "Niepoprawna ścieżka pliku")
                    << command << " " << key << "=" << value;
            }
        }
    }
    EXPECT_EQ(snapshot(temporary.path()), before);
}

} // namespace
} // namespace wycenix::test
