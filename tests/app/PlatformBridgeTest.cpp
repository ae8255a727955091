/*
 * Checks the bridge from both sides: what goes in through one call is read back through another or
 * straight from the disk, and dialogs are answered from queues in the scripted services. Results
 * convert to bool and carry either a value or an error text. Something that is merely absent
 * counts as success, with a fallback or an empty optional, while damage, an unknown command or a
 * missing argument is a failure. Tests that use documents or drawings call initWorkspace first.
 */
#include "BridgeFixture.h"

#include <QJsonArray>

using namespace wycenix;

using PlatformBridgeTest = BridgeFixture;

TEST_F(PlatformBridgeTest, ReadJsonGivesFallbackForMissingOrEmptyAndFailsOnDamage)
{
    // A value of its own, so the fallback cannot be mistaken for null or an empty object.
    const Json fallback = {{"domyślne", true}};
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    auto missing = bridge->readJson(workspace(), "settings", fallback);
    ASSERT_TRUE(missing) << missing.error();
    EXPECT_EQ(missing.value(), fallback);
    EXPECT_TRUE(QDir(QString::fromStdString(workspace())).isEmpty()); // reading creates nothing

    // A file of zero length is treated like a missing one, although it is not valid JSON.
    writeFile(workspaceFile("settings.json"), "");
    auto empty = bridge->readJson(workspace(), "settings", fallback);
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(empty.value(), fallback);

    // JSON cut off in the middle has to fail. Giving the fallback here would hide the damage from
    // the caller.
    writeFile(workspaceFile("settings.json"), "{ \"theme\": ");
    auto damaged = bridge->readJson(workspace(), "settings", fallback);
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("parse error"), std::string::npos) << damaged.error();
}

TEST_F(PlatformBridgeTest, WriteJsonWritesTwoSpaceDocumentThatReadsBack)
{
    const Json value = {{"theme", "light"}, {"defaultMarginPct", 25.0}, {"users", Json::array()}};
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    ASSERT_TRUE(bridge->writeJson(workspace(), "settings", value));
    // Keys keep the order in which they were given, 25.0 is written as 25, the empty array stays
    // on one line and no newline ends the file.
    EXPECT_EQ(readFile(workspaceFile("settings.json")),
              "{\n  \"theme\": \"light\",\n  \"defaultMarginPct\": 25,\n  \"users\": []\n}");
    auto read = bridge->readJson(workspace(), "settings", nullptr);
    ASSERT_TRUE(read);
    // 25 and 25.0 compare equal as numbers, so the shorter spelling does not break the round trip.
    EXPECT_EQ(read.value(), value);
}

TEST_F(PlatformBridgeTest, WorkspacePointerRoundTrip)
{
    auto none = bridge->getWorkspacePath();
    ASSERT_TRUE(none) << none.error();
    // A pointer that was never set is a success without a value, the same state that setting
    // nullopt brings back.
    EXPECT_EQ(none.value(), std::nullopt);
    ASSERT_TRUE(bridge->setWorkspacePath(workspace()));
    EXPECT_EQ(bridge->getWorkspacePath().value(), workspace());
    ASSERT_TRUE(bridge->setWorkspacePath(std::nullopt));
    EXPECT_EQ(bridge->getWorkspacePath().value(), std::nullopt);
}

TEST_F(PlatformBridgeTest, InvokeFailsForUnknownCommandsAndMissingArguments)
{
    EXPECT_FALSE(bridge->invoke("nie_ma_takiej", Json::object()));
    EXPECT_FALSE(bridge->invoke("init_workspace", Json::object()));
    // The call without its path must fail before it creates a folder.
    EXPECT_FALSE(QDir(QString::fromStdString(workspace())).exists());

    auto qtReply = bridge->invoke(QStringLiteral("init_workspace"),
                                  QJsonObject{{"path", QString::fromStdString(workspace())}});
    ASSERT_TRUE(qtReply) << qtReply.error();
    // The command has nothing to return, so its success carries a JSON null.
    EXPECT_TRUE(qtReply.value().isNull());
    EXPECT_TRUE(QDir(QString::fromStdString(workspace())).exists());
}

TEST_F(PlatformBridgeTest, DrawingsThroughTypedWrappers)
{
    ASSERT_TRUE(bridge->initWorkspace(workspace()));
    ASSERT_TRUE(bridge->createOfferFolder(workspace(), "OF-2025-0001"));
    const QString source = path("Wałek.PDF");
    // The length is given because of the zero byte: 8 characters, the zero and 7 more make 16.
    // Without it the array would end after "%PDF-1.4".
    writeFile(source, QByteArray("%PDF-1.4\0binarne", 16));
    auto stored = bridge->importDrawingByPath(workspace(), "OF-2025-0001", source.toStdString());
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored.value(), "Wałek.PDF");
    EXPECT_EQ(bridge->listDrawings(workspace(), "OF-2025-0001").value(),
              std::vector<std::string>{"Wałek.PDF"});

    auto bytes = bridge->loadDrawingBytes(workspace(), "OF-2025-0001", "Wałek.PDF");
    ASSERT_TRUE(bytes) << bytes.error();
    ASSERT_TRUE(bytes.value());
    EXPECT_EQ(*bytes.value(), QByteArray("%PDF-1.4\0binarne", 16));

    auto missing = bridge->loadDrawingBytes(workspace(), "OF-2025-0001", "brak.pdf");
    ASSERT_TRUE(missing) << missing.error();
    // A drawing that is not there is no error; the empty optional keeps it apart from a failed
    // read.
    EXPECT_EQ(missing.value(), std::nullopt);

    std::vector<std::string> folders;
    // Entries arrive through the callback, while the result only tells whether the listing went
    // through.
    const Result<void> listed =
        bridge->forEachOffer(workspace(), [&](OfferFolderEntry entry) { folders.push_back(entry.folder); });
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(folders, std::vector<std::string>{"OF-2025-0001"});
}

TEST_F(PlatformBridgeTest, DialogsGoToThePlatformServices)
{
    services.folderAnswers.enqueue(QStringLiteral("/srv/oferty"));
    services.drawingAnswers.enqueue({QStringLiteral("/tmp/a.pdf")});
    services.confirmAnswers.enqueue(true);
    EXPECT_EQ(bridge->pickFolder(), QStringLiteral("/srv/oferty"));
    // Each call takes one queued answer. With the queue empty the pick counts as cancelled: no
    // folder here, an empty list for drawings.
    EXPECT_EQ(bridge->pickFolder(), std::nullopt);
    EXPECT_EQ(bridge->pickDrawings(), QStringList{QStringLiteral("/tmp/a.pdf")});
    EXPECT_EQ(bridge->pickDrawings(), QStringList());
    EXPECT_TRUE(bridge->confirm(QStringLiteral("Usunąć?"), QStringLiteral("Usuń ofertę")));
    bridge->alert(QStringLiteral("Zapisano"));
    // Only the confirmation and the alert are recorded, in the order they were shown; the picks
    // leave no entry.
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown[0].title, QStringLiteral("Usuń ofertę"));
    EXPECT_EQ(services.shown[1].text, QStringLiteral("Zapisano"));
    EXPECT_FALSE(bridge->openExternal(QStringLiteral("file:///etc/passwd")));
}
