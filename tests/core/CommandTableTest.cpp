/*
 * Checks how the command table finds a command by name, turns JSON arguments into typed parameters
 * and runs the handler, either in the call or on a worker thread. Failures come back as results
 * with Polish texts, which are compared in full where the wording matters. The fixture supplies a
 * table that already holds the core commands and an empty workspace, so a test can also tell
 * whether a rejected call left files behind.
 */
#include "CommandsFixture.h"

#include <future>

namespace wycenix::test {
namespace {

using CommandTableTest = CommandsFixture;

TEST_F(CommandTableTest, RegistersTheFileCommandsToRunInTheCallAndTheNetworkCommandsAsTasks)
{
    for (const char* name : {"init_workspace",
                             "get_workspace_path",
                             "set_workspace_path",
                             "read_collection",
                             "write_collection",
                             "list_offers",
                             "list_drawings",
                             "create_offer_folder",
                             "save_offer",
                             "delete_offer_folder",
                             "import_drawing",
                             "write_drawing",
                             "read_drawing",
                             "delete_drawing",
                             "copy_offer_drawings",
                             "save_pdf_file",
                             "list_production_orders",
                             "save_production_order",
                             "copy_drawings_to_production",
                             "open_folder",
                             "fetch_qr_png"}) {
        EXPECT_TRUE(table->has(name)) << name;
        EXPECT_FALSE(table->isNetwork(name)) << name;
    }
    for (const char* name : {"fetch_exchange_rate", "fetch_messages"}) {
        EXPECT_TRUE(table->has(name)) << name;
        EXPECT_TRUE(table->isNetwork(name)) << name;
    }
    // A name one letter short of a registered one is neither present nor a network command: asking
    // about an unknown name answers false.
    EXPECT_FALSE(table->has("fetch_message"));
    EXPECT_FALSE(table->isNetwork("fetch_message"));
}

TEST_F(CommandTableTest, UnknownNameFailsNamingIt)
{
    // Lookup is case-sensitive: `list_offers` is registered, `List_offers` is not. The name is
    // echoed as given, so an empty one shows as an empty pair of backquotes.
    EXPECT_EQ(fails("List_offers", {{"workspace", workspace.string()}}), "Nieznane polecenie: `List_offers`");
    EXPECT_EQ(fails("", Json::object()), "Nieznane polecenie: ``");
}

TEST_F(CommandTableTest, MissingOrMistypedArgumentFailsBeforeAnythingIsTouched)
{
    const std::string ws = workspace.string();
    // An absent key and a value of the wrong type give different texts, and null counts as a wrong
    // type for a required text. The last case lacks both `workspace` and `contents`; only
    // `workspace` is reported.
    const std::pair<Json, std::string> cases[] = {
        {{{"workspace", ws}, {"name", "settings"}},
         "Niepoprawny argument `contents` polecenia `write_collection`: brak wymaganego klucza"},
        {{{"workspace", ws}, {"name", "settings"}, {"contents", 7}},
         "Niepoprawny argument `contents` polecenia `write_collection`: oczekiwano tekstu, podano number"},
        {{{"workspace", nullptr}, {"name", "settings"}, {"contents", "{}"}},
         "Niepoprawny argument `workspace` polecenia `write_collection`: oczekiwano tekstu, podano null"},
        {{{"name", "settings"}},
         "Niepoprawny argument `workspace` polecenia `write_collection`: brak wymaganego klucza"},
    };
    for (const auto& [arguments, text] : cases)
        EXPECT_EQ(fails("write_collection", arguments), text);
    // A list is checked element by element: the first name is fine, and the error tells the type
    // of the second, not that of the list.
    EXPECT_EQ(
        fails("copy_drawings_to_production", {{"workspace", ws},
                                              {"offerFolder", "OF-1"},
                                              {"productionFolder", "ZP-1"},
                                              {"names", {"a.pdf", 3}}}),
        "Niepoprawny argument `names` polecenia `copy_drawings_to_production`: oczekiwano listy tekstów, "
        "podano number");
    // When the arguments are not an object at all, there is no single argument to blame, so the
    // text names just the command.
    EXPECT_EQ(fails("list_offers", Json::array({ws})),
              "Niepoprawne argumenty polecenia `list_offers`: oczekiwano obiektu JSON");
    // The fixture created this folder empty, so a name in it would mean that a rejected call had
    // already written something.
    EXPECT_TRUE(namesIn(workspace).empty());
}

TEST_F(CommandTableTest, TextOrNullAcceptsNullAndAbsence)
{
    // A path is stored first so that the null read back below proves that it was cleared, not that
    // it had never been set. The same is repeated for the absent key.
    ok("set_workspace_path", {{"path", "/srv/wycenix"}});
    EXPECT_EQ(ok("set_workspace_path", {{"path", nullptr}}), nullptr);
    EXPECT_EQ(ok("get_workspace_path", Json::object()), nullptr);
    ok("set_workspace_path", {{"path", "/srv/wycenix"}});
    EXPECT_EQ(ok("set_workspace_path", Json::object()), nullptr);
    EXPECT_EQ(ok("get_workspace_path", Json::object()), nullptr);
    // Optional means null or absent; a value of another type still fails.
    EXPECT_NE(fails("set_workspace_path", {{"path", false}}).find("`path`"), std::string::npos);
}

TEST_F(CommandTableTest, GroupsRegisterTheirOwnCommandsWithDeclaredArguments)
{
    // The descriptors after the handler pair up with its parameters by position, so their order
    // and types must match: OptionalText fills the std::optional, TextList the vector.
    table->add(
        "describe",
        [](const std::string& name, const std::optional<std::string>& note, bool loud,
           const std::vector<std::string>& tags) {
            return Result<Json>(
                Json{{"name", name}, {"note", note.value_or("-")}, {"loud", loud}, {"tags", tags}});
        },
        args::Text{"name"}, args::OptionalText{"note"}, args::Boolean{"loud"}, args::TextList{"tags"});
    // `note` is left out, so the handler receives an empty optional and answers "-".
    EXPECT_EQ(ok("describe", {{"name", "a"}, {"loud", true}, {"tags", {"x", "y"}}}),
              Json({{"name", "a"}, {"note", "-"}, {"loud", true}, {"tags", {"x", "y"}}}));
    // Arguments are read in their declared order: the first problem is the one reported.
    EXPECT_EQ(fails("describe", {{"note", 1}}),
              "Niepoprawny argument `name` polecenia `describe`: brak wymaganego klucza");
}

TEST_F(CommandTableTest, RunsCommandsAsTasksOnTheWorkerThreads)
{
    const auto caller = std::this_thread::get_id();
    // The handler reports its thread as a hash, because JSON can carry a number but not a
    // std::thread::id.
    table->add("where",
               [] { return Result<Json>(Json(std::hash<std::thread::id>{}(std::this_thread::get_id()))); });

    auto future = table->invokeAsync("where", Json::object());
    const Result<Json> result = future.get();
    ASSERT_TRUE(result.ok());
    EXPECT_NE(result.value().get<std::size_t>(), std::hash<std::thread::id>{}(caller));

    // The callback captures this promise by reference, so it must stay alive until the answer has
    // arrived; the get() below waits for that.
    std::promise<Result<Json>> done;
    table->invokeAsync("read_collection", {{"workspace", workspace.string()}, {"name", "settings"}},
                       [&done](Result<Json> answer) { done.set_value(std::move(answer)); });
    const Result<Json> read = done.get_future().get();
    ASSERT_TRUE(read.ok());
    // A collection that has no file yet reads as null, not as a failure.
    EXPECT_EQ(read.value(), nullptr);

    // An unknown command is reported through the future as a failed result, so asynchronous
    // callers have one place to look for errors.
    EXPECT_EQ(table->invokeAsync("nope", Json::object()).get().error(), "Nieznane polecenie: `nope`");
}

} // namespace
} // namespace wycenix::test
