/*
 * Runs the workspace commands through the command table and compares their answers with the files
 * they leave on disk. The path of the workspace is kept in workspace.txt in the user data folder,
 * and collections are JSON files in the workspace itself.
 */
#include "CommandsFixture.h"

namespace wycenix::test {
namespace {

using WorkspaceCommandsTest = CommandsFixture;

TEST_F(WorkspaceCommandsTest, PointerReadsBackTrimmedOrNull)
{
    // Trimming happens on reading and covers Unicode spaces as well. A file with nothing but white
    // space reads as null, the same as an empty one.
    const std::pair<std::string, Json> cases[] = {
        {"/srv/wycenix\n", "/srv/wycenix"},
        {"  C:\\Wyceny \r\n", "C:\\Wyceny"},
        {"\xC2\xA0/mnt/dział\xE2\x80\xA8", "/mnt/dział"},
        {" \n\t ", nullptr},
        {"", nullptr},
    };
    for (const auto& [stored, expected] : cases) {
        writeFile(userData / "workspace.txt", stored);
        EXPECT_EQ(ok("get_workspace_path", Json::object()), expected) << stored;
    }
    writeFile(userData / "workspace.txt", "/srv/\xFF");
    EXPECT_EQ(fails("get_workspace_path", Json::object()), "Plik nie zawiera poprawnego tekstu UTF-8");
}

TEST_F(WorkspaceCommandsTest, PointerIsWrittenAsGivenAndRemovedByNull)
{
    EXPECT_EQ(ok("get_workspace_path", Json::object()), nullptr);
    // Removing a pointer that was never set succeeds and leaves no file.
    EXPECT_EQ(ok("set_workspace_path", {{"path", nullptr}}), nullptr);
    EXPECT_TRUE(namesIn(userData).empty()); // only the per-user data directory was created

    ok("set_workspace_path", {{"path", "/srv/wyceny działu"}});
    EXPECT_EQ(readFile(userData / "workspace.txt"), "/srv/wyceny działu");
    EXPECT_EQ(ok("get_workspace_path", Json::object()), "/srv/wyceny działu");

    // An empty path is still written, so the file exists and is empty, yet it reads back as null.
    // Only null removes the file.
    ok("set_workspace_path", {{"path", ""}});
    EXPECT_EQ(readFile(userData / "workspace.txt"), "");
    EXPECT_EQ(ok("get_workspace_path", Json::object()), nullptr);

    ok("set_workspace_path", {{"path", nullptr}});
    EXPECT_FALSE(std::filesystem::exists(userData / "workspace.txt"));
}

TEST_F(WorkspaceCommandsTest, PointerCommandsFailWithoutAUserDataDirectory)
{
    // An empty context has no user data folder, so the command has to answer with an error instead
    // of a path.
    CommandTable homeless(CoreContext{});
    registerWorkspaceCommands(homeless);
    EXPECT_EQ(homeless.invoke("get_workspace_path", Json::object()).error(),
              "Nie można ustalić folderu danych użytkownika");
}

TEST_F(WorkspaceCommandsTest, InitWorkspaceCreatesOnlyTheFolder)
{
    const auto nested = workspace / "a" / "b";
    EXPECT_EQ(ok("init_workspace", {{"path", nested.string()}}), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(namesIn(nested).empty());

    // A second call on a folder in use must leave its files alone.
    writeFile(nested / "settings.json", "{}");
    ok("init_workspace", {{"path", nested.string()}});
    EXPECT_EQ(readFile(nested / "settings.json"), "{}");

    // The parent is a plain file, so the system refuses to create a folder below it.
    writeFile(temporary.path() / "file", "x");
    EXPECT_EQ(fails("init_workspace", {{"path", (temporary.path() / "file" / "sub").string()}}),
              "Not a directory (os error 20)");
}

TEST_F(WorkspaceCommandsTest, CollectionsAreStoredAndReturnedAsGiven)
{
    const Json read = {{"workspace", workspace.string()}, {"name", "settings"}};
    // A collection not yet written is null and not an error.
    EXPECT_EQ(ok("read_collection", read), nullptr);
    EXPECT_TRUE(namesIn(workspace).empty()); // reading creates nothing

    const std::string contents = "{\n  \"companyName\": \"Trasbit – obróbka\"\n}";
    ok("write_collection", {{"workspace", workspace.string()}, {"name", "settings"}, {"contents", contents}});
    EXPECT_EQ(readFile(workspace / "settings.json"), contents);
    EXPECT_EQ(ok("read_collection", read), contents);
    EXPECT_EQ(namesIn(workspace), std::vector<std::string>{"settings.json"}); // no temporary file left

    // The contents are not parsed: text that is no JSON is stored and returned unchanged.
    ok("write_collection",
       {{"workspace", workspace.string()}, {"name", "settings"}, {"contents", "not json"}});
    EXPECT_EQ(ok("read_collection", read), "not json");

    writeFile(workspace / "broken.json", "\xFF\xFE");
    EXPECT_EQ(fails("read_collection", {{"workspace", workspace.string()}, {"name", "broken"}}),
              "Plik nie zawiera poprawnego tekstu UTF-8");
}

TEST_F(WorkspaceCommandsTest, CollectionNameIsAPlainName)
{
    // Taken above the workspace, so a file written outside it through "../" would show up too.
    const auto before = snapshot(temporary.path());
    // Backslashes and drive prefixes are refused on every platform, not just where they separate
    // paths.
    for (const char* name : {"../settings", "a/b", "a\\b", "/etc/passwd", "C:settings"}) {
        EXPECT_EQ(
            fails("write_collection", {{"workspace", workspace.string()}, {"name", name}, {"contents", "x"}}),
            "Niepoprawna ścieżka pliku")
            << name;
        EXPECT_EQ(fails("read_collection", {{"workspace", workspace.string()}, {"name", name}}),
                  "Niepoprawna ścieżka pliku")
            << name;
    }
    EXPECT_EQ(snapshot(temporary.path()), before);
}

} // namespace
} // namespace wycenix::test
