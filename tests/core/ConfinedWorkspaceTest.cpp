/*
 * Plants links and pipes in a workspace and checks that the file commands neither follow them nor
 * open them. A table of cases names the command, the place of the planted entry and the expected
 * outcome; each case is run with each kind of entry on a freshly built workspace. Whatever the
 * outcome, the folder outside the workspace must stay as it was, and a successful answer must not
 * contain the text stored there. Two further tests cover a workspace that is itself a link and the
 * workspace check's report of refused entries.
 */
#include "CommandsFixture.h"
#include "wycenix/core/Base64.h"
#include "wycenix/core/WorkspaceCheck.h"

#include <functional>
#include <sys/stat.h>

namespace wycenix::test {
namespace {

namespace fs = std::filesystem;

// Content of the files outside the workspace; finding it in an answer proves that a link was
// followed.
constexpr std::string_view kSecret = "TAJNE DANE";
constexpr std::string_view kRefused = "Niepoprawna ścieżka pliku";

// What a co-worker may plant in the shared workspace.
enum class Planted { LinkToFile, LinkToFolder, DanglingLink, Pipe };
constexpr Planted kPlanted[] = {Planted::LinkToFile, Planted::LinkToFolder, Planted::DanglingLink,
                                Planted::Pipe};

const char* nameOf(Planted planted)
{
    switch (planted) {
    case Planted::LinkToFile:
        return "link to a file outside";
    case Planted::LinkToFolder:
        return "link to a folder outside";
    case Planted::DanglingLink:
        return "dangling link";
    case Planted::Pipe:
        return "pipe";
    }
    return "";
}

// Refused means that the command fails with kRefused in its text. Succeeds means that it leaves
// the planted entry out, removes it or works beside it.
enum class Outcome { Refused, Succeeds };

// One row of the table below. Rows are filled by position, so the order of the fields matters, and
// `check` may be left out.
struct Case {
    std::string command;
    std::string planted; // relative to the workspace
    Json arguments;      // "workspace" is added
    Outcome outcome;
    // What the answer or the workspace must show afterwards.
    std::function<void(const Json& answer, const fs::path& workspace)> check = {};
};

bool listsFolder(const Json& entries, const std::string& folder)
{
    for (const Json& entry : entries) {
        // Reading a missing key of a const JSON object is not allowed, so the entries must have a
        // `folder`.
        if (entry["folder"] == folder)
            return true;
    }
    return false;
}

class ConfinedWorkspaceTest : public CommandsFixture {
protected:
    ConfinedWorkspaceTest()
    {
        writeFile(outside / "secret.pdf", kSecret);
        // The names are those the commands look for, so a command that followed a link to this
        // folder would find a file and not merely fail on a missing one.
        for (const char* name : {"oferta.json", "zlecenie.json", "a.pdf", "b.pdf", "x.pdf"})
            writeFile(outside / "dir" / name, name == std::string("oferta.json") ? "{}" : kSecret);
        writeFile(picked, "%PDF wybrany");
    }

    // A fresh workspace with one offer (OF-1: oferta.json, a.pdf), one more offer (OF-3) and one
    // order (ZP-1), and `planted` at `where`.
    void prepare(Planted planted, const std::string& where)
    {
        // Starts over each time, because the previous command may have added or deleted files.
        // Removal takes links away without touching their targets.
        fs::remove_all(workspace);
        writeFile(workspace / "OF-1" / "oferta.json", R"({"number": "OF-1"})");
        writeFile(workspace / "OF-1" / "a.pdf", "%PDF a");
        writeFile(workspace / "OF-3" / "oferta.json", R"({"number": "OF-3"})");
        writeFile(workspace / "_production" / "ZP-1" / "zlecenie.json", R"({"number": "ZP-1"})");
        const fs::path at = workspace / where;
        fs::create_directories(at.parent_path());
        // The place may already hold a document written above, such as OF-1/oferta.json, and
        // neither a link nor a pipe can be created over an existing file.
        fs::remove(at);
        switch (planted) {
        case Planted::LinkToFile:
            fs::create_symlink(outside / "secret.pdf", at);
            break;
        case Planted::LinkToFolder:
            fs::create_symlink(outside / "dir", at);
            break;
        case Planted::DanglingLink:
            // The target does not exist, so a write that followed the link would create it, and
            // the snapshot of the outside folder would show the new file.
            fs::create_symlink(outside / "brak", at);
            break;
        case Planted::Pipe:
            // A plain open for reading would wait here for a writer that never comes, so a command
            // has to recognise a pipe without opening it that way.
            ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
            break;
        }
    }

    // Beside the workspace, not in it. The base class is built first, so `temporary` is ready
    // here, and both paths are set before the constructor body writes to them.
    fs::path outside = temporary.path() / "outside";
    fs::path picked = temporary.path() / "wybrany.pdf";
};

TEST_F(ConfinedWorkspaceTest, NoFileCommandReadsWritesOrDeletesThroughALinkOrSpecialFile)
{
    const auto lacksFolder = [](const std::string& folder) {
        // The folder name is captured by value, because the returned check runs long after this
        // helper has ended.
        return [folder](const Json& answer, const fs::path&) { EXPECT_FALSE(listsFolder(answer, folder)); };
    };
    const auto lacksFile = [](const fs::path& file) {
        return [file](const Json&, const fs::path& workspace) {
            // symlink_status looks at the entry itself. Following the link would report a dangling
            // one as missing even if it had not been deleted.
            EXPECT_FALSE(fs::exists(fs::symlink_status(workspace / file)));
        };
    };
    const Json document = "{\"number\": \"OF-X\"}";
    const std::string pdf = encodeBase64("%PDF nowy");
    // The pattern to keep when adding a command: listings skip the planted entry, deleting it by
    // name removes the entry itself, and commands that would have to read or write through it are
    // refused.
    const Case cases[] = {
        // The planted entry where a folder is named.
        {"list_offers", "OF-X", Json::object(), Outcome::Succeeds, lacksFolder("OF-X")},
        {"list_drawings", "OF-X", {{"folder", "OF-X"}}, Outcome::Refused},
        {"create_offer_folder", "OF-X", {{"folder", "OF-X"}}, Outcome::Refused},
        {"save_offer", "OF-X", {{"folder", "OF-X"}, {"contents", document}}, Outcome::Refused},
        {"delete_offer_folder", "OF-X", {{"folder", "OF-X"}}, Outcome::Succeeds, lacksFile("OF-X")},
        {"import_drawing", "OF-X", {{"folder", "OF-X"}, {"sourcePath", picked.string()}}, Outcome::Refused},
        {"write_drawing",
         "OF-X",
         {{"folder", "OF-X"}, {"name", "n.pdf"}, {"base64Data", pdf}},
         Outcome::Refused},
        {"read_drawing", "OF-X", {{"folder", "OF-X"}, {"name", "a.pdf"}}, Outcome::Refused},
        {"delete_drawing", "OF-X", {{"folder", "OF-X"}, {"name", "b.pdf"}}, Outcome::Refused},
        {"copy_offer_drawings", "OF-X", {{"srcFolder", "OF-X"}, {"dstFolder", "OF-2"}}, Outcome::Refused},
        {"copy_offer_drawings", "OF-X", {{"srcFolder", "OF-1"}, {"dstFolder", "OF-X"}}, Outcome::Refused},
        {"save_pdf_file",
         "OF-X",
         {{"folder", "OF-X"}, {"filename", "n.pdf"}, {"base64Data", pdf}},
         Outcome::Refused},
        {"list_production_orders", "_production/ZP-X", Json::object(), Outcome::Succeeds,
         lacksFolder("ZP-X")},
        {"save_production_order",
         "_production/ZP-X",
         {{"folder", "ZP-X"}, {"contents", "{}"}},
         Outcome::Refused},
        {"copy_drawings_to_production",
         "OF-X",
         {{"offerFolder", "OF-X"}, {"productionFolder", "ZP-1"}, {"names", {"b.pdf"}}},
         Outcome::Refused},
        {"copy_drawings_to_production",
         "_production/ZP-X",
         {{"offerFolder", "OF-1"}, {"productionFolder", "ZP-X"}, {"names", {"a.pdf"}}},
         Outcome::Refused},
        // The planted entry where a file is named, or among the files of a folder.
        {"list_drawings",
         "OF-1/x.pdf",
         {{"folder", "OF-1"}},
         Outcome::Succeeds,
         [](const Json& answer, const fs::path&) { EXPECT_EQ(answer, Json({"a.pdf"})); }},
        {"read_drawing", "OF-1/x.pdf", {{"folder", "OF-1"}, {"name", "x.pdf"}}, Outcome::Refused},
        {"delete_drawing",
         "OF-1/x.pdf",
         {{"folder", "OF-1"}, {"name", "x.pdf"}},
         Outcome::Succeeds,
         lacksFile("OF-1/x.pdf")},
        {"save_pdf_file",
         "OF-1/x.pdf",
         {{"folder", "OF-1"}, {"filename", "x.pdf"}, {"base64Data", pdf}},
         Outcome::Refused},
        {"write_drawing",
         "OF-1/x.pdf",
         {{"folder", "OF-1"}, {"name", "x.pdf"}, {"base64Data", pdf}},
         Outcome::Succeeds,
         [](const Json& answer, const fs::path&) {
             // Succeeds because the drawing is saved under a name prefixed with the clock, here
             // 1718012345678_x.pdf, so the planted x.pdf is not the target. save_pdf_file uses the
             // given name as it is and is refused above.
             EXPECT_EQ(answer, std::to_string(kFixedNowMs) + "_x.pdf");
         }},
        {"copy_offer_drawings",
         "OF-1/x.pdf",
         {{"srcFolder", "OF-1"}, {"dstFolder", "OF-2"}},
         Outcome::Succeeds,
         [](const Json&, const fs::path& workspace) {
             // Copying a whole offer passes over the planted drawing and takes the rest, whereas
             // naming x.pdf explicitly in the next case is refused.
             EXPECT_EQ(namesIn(workspace / "OF-2"), std::vector<std::string>{"a.pdf"});
         }},
        {"copy_drawings_to_production",
         "OF-1/x.pdf",
         {{"offerFolder", "OF-1"}, {"productionFolder", "ZP-1"}, {"names", {"a.pdf", "x.pdf"}}},
         Outcome::Refused},
        {"delete_offer_folder", "OF-3/x.pdf", {{"folder", "OF-3"}}, Outcome::Succeeds, lacksFile("OF-3")},
        {"save_offer", "OF-1/oferta.json", {{"folder", "OF-1"}, {"contents", document}}, Outcome::Refused},
        {"save_production_order",
         "_production/ZP-1/zlecenie.json",
         {{"folder", "ZP-1"}, {"contents", "{}"}},
         Outcome::Refused},
        {"read_collection", "settings.json", {{"name", "settings"}}, Outcome::Refused},
        {"write_collection", "settings.json", {{"name", "settings"}, {"contents", "{}"}}, Outcome::Refused},
        {"list_offers", "OF-3/oferta.json", Json::object(), Outcome::Succeeds,
         [](const Json& answer, const fs::path&) {
             // The offer's folder is genuine and only its document is planted, so its entry has no
             // text but tells the reason.
             for (const Json& entry : answer) {
                 if (entry["folder"] == "OF-3") {
                     EXPECT_EQ(entry["json"], nullptr);
                     EXPECT_EQ(entry["damaged"], kRefused);
                 }
             }
         }},
    };
    // Taken once, before the first command, and compared after each run, so a change is reported
    // under the trace of the run that caused it.
    const std::vector<std::string> outsideBefore = snapshot(outside);
    for (const Case& c : cases) {
        for (const Planted planted : kPlanted) {
            SCOPED_TRACE(c.command + " " + c.arguments.dump() + " with a " + nameOf(planted) + " at " +
                         c.planted);
            prepare(planted, c.planted);
            // The table is const and the workspace path is known only to the fixture, so it is
            // added to a copy.
            Json arguments = c.arguments;
            arguments["workspace"] = workspace.string();
            const Result<Json> answer = table->invoke(c.command, arguments);
            if (c.outcome == Outcome::Refused) {
                ASSERT_FALSE(answer.ok()) << answer.value().dump();
                EXPECT_NE(answer.error().find(kRefused), std::string::npos) << answer.error();
            } else {
                ASSERT_TRUE(answer.ok()) << answer.error();
                const std::string text = answer.value().dump();
                EXPECT_EQ(text.find(kSecret), std::string::npos) << text;
                // The commands above exchange drawings as Base64, so the secret is looked for in
                // that form too. The outside drawings hold exactly this text, so one encoded whole
                // would match.
                EXPECT_EQ(text.find(encodeBase64(kSecret)), std::string::npos) << text;
                // Rows without a check hold an empty std::function, and calling that would throw.
                if (c.check)
                    c.check(answer.value(), workspace);
            }
            EXPECT_EQ(snapshot(outside), outsideBefore);
        }
    }
}

TEST_F(ConfinedWorkspaceTest, TheWorkspaceItselfMayBeALink)
{
    writeFile(temporary.path() / "udział" / "OF-1" / "oferta.json", "{}");
    // The fixture made an empty folder here; it has to go before a link can take its name.
    fs::remove(workspace);
    fs::create_symlink(temporary.path() / "udział", workspace);
    const Json offers = ok("list_offers", {{"workspace", workspace.string()}});
    // Entries inside the workspace may not be links, but the workspace path may: the offer behind
    // it is listed, and the save below lands in the linked folder.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["json"], "{}");
    ok("save_offer", {{"workspace", workspace.string()}, {"folder", "OF-2"}, {"contents", "{}"}});
    EXPECT_EQ(readFile(temporary.path() / "udział" / "OF-2" / "oferta.json"), "{}");
}

TEST_F(ConfinedWorkspaceTest, TheCheckReportsEveryRefusedEntry)
{
    prepare(Planted::LinkToFolder, "OF-X");
    fs::create_symlink(outside / "secret.pdf", workspace / "OF-1" / "x.pdf");
    ASSERT_EQ(::mkfifo((workspace / "_production" / "ZP-1" / "karta.pdf").c_str(), 0666), 0);
    fs::create_symlink(outside / "brak", workspace / "_production" / "ZP-2");
    // The link's target is a valid "{}", so what is reported for it comes from its being a link
    // and not from its text.
    fs::create_symlink(outside / "dir" / "oferta.json", workspace / "OF-3" / "oferta.json.new");
    fs::remove(workspace / "OF-3" / "oferta.json"); // the document itself a link
    fs::create_symlink(outside / "dir" / "oferta.json", workspace / "OF-3" / "oferta.json");

    const auto findings = checkWorkspace(workspace);
    ASSERT_TRUE(findings) << findings.error();
    // The order is part of the comparison: byte order, in which "_" follows the capital letters. A
    // linked folder appears as one entry, without the files behind it.
    EXPECT_EQ(findings.value().refusedEntries,
              (std::vector<std::string>{"OF-1/x.pdf", "OF-3/oferta.json", "OF-3/oferta.json.new", "OF-X",
                                        "_production/ZP-1/karta.pdf", "_production/ZP-2"}));
    // Just one of the refused entries stands where a document is expected, so it alone also counts
    // as a damaged document. The linked drawing and the .new file do not.
    ASSERT_EQ(findings.value().damaged.size(), 1u);
    EXPECT_EQ(findings.value().damaged[0].path, "OF-3/oferta.json");
    EXPECT_EQ(findings.value().damaged[0].error, kRefused);
}

} // namespace
} // namespace wycenix::test
