/*
 * Tests the way from chosen drawings to an opened offer. CreateOfferModel gathers files from the
 * picker and from drops on the window and turns its fields into a request; OfferCreationFlow takes
 * a request, creates the offer through the store, brings in the files and sends the router to the
 * offer. The two are driven separately here, and the scripted platform services answer the picker
 * and record the messages shown.
 */
#include "StoreFixture.h"
#include "platform/WindowFileDrop.h"
#include "screens/CreateOfferModel.h"
#include "screens/OfferCreationFlow.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"

#include <QVariantMap>

namespace wycenix {
namespace {

class OfferCreationTest : public StoreFixture {
protected:
    OfferCreationTest()
        : store(*bridge, *settings, fixedSources()), dialog(*bridge, *settings, drops),
          flow(store, *settings, *bridge, router)
    {
        // The store is loaded before any test body runs. An EXPECT is used because an ASSERT
        // returns from the function, which a constructor does not allow.
        EXPECT_TRUE(store.load());
    }

    // A real drawing of the fixtures under the name the user's file has.
    QString drawing(const QString& name, const char* fixture)
    {
        const QString file = path(QStringLiteral("pobrane/") + name);
        // QFile::copy neither makes missing folders nor overwrites a file, so the folder comes
        // first and a name can be used once per test.
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/") + fixture, file));
        return file;
    }

    QStringList alerts() const
    {
        QStringList texts;
        for (const auto& shown : services.shown)
            texts << shown.title + QStringLiteral(": ") + shown.text;
        return texts;
    }

    // Members are built in this order and destroyed in reverse: `drops`, `router` and `store` must
    // stand before the dialog and the flow that are given them.
    WindowFileDrop drops;
    Router router;
    OfferStore store;
    CreateOfferModel dialog;
    OfferCreationFlow flow;
};

TEST_F(OfferCreationTest, PickingThenDroppingTheSameNameShowsTheDuplicateMessageOnce)
{
    // Queued before pickFiles, which takes it as the user's choice.
    services.drawingAnswers.enqueue({QStringLiteral("/rysunki/a.pdf")});
    dialog.pickFiles();
    dialog.setListening(true);
    // Names are compared without regard to case or folder, so both A.PDF and a.pdf clash with the
    // file already picked and share one message. The text file is left out without a word and
    // b.STP is added, which makes two files.
    emit drops.filesDropped({QStringLiteral("/pulpit/A.PDF"), QStringLiteral("/pulpit/notatki.txt"),
                             QStringLiteral("/pulpit/b.STP"), QStringLiteral("/pulpit/a.pdf")});

    ASSERT_EQ(dialog.files().size(), 2);
    EXPECT_EQ(dialog.files()[0].toMap().value("path"), "/rysunki/a.pdf");
    EXPECT_EQ(dialog.files()[1].toMap().value("name"), "b.STP");
    EXPECT_EQ(dialog.countText(), "2 rysunków");
    EXPECT_EQ(alerts(), QStringList{"Duplikat rysunku: Rysunek o takiej nazwie jest już na liście — "
                                    "pominięto:\nA.PDF\na.pdf"});

    // Closed, the dialog ignores drops and hovering.
    dialog.setListening(false);
    emit drops.hoverChanged(true);
    emit drops.filesDropped({QStringLiteral("/pulpit/c.pdf")});
    EXPECT_FALSE(dialog.hovering());
    EXPECT_EQ(dialog.files().size(), 2);
    EXPECT_EQ(services.shown.size(), 1);
}

TEST_F(OfferCreationTest, TakingTheRequestTrimsTheTitleAndClearsTheFields)
{
    dialog.setTitle(QStringLiteral("  Korpusy  "));
    dialog.setClientId(QStringLiteral("k1"));
    dialog.addFiles({QStringLiteral("/rysunki/a.pdf")});
    const QVariantMap request = dialog.takeRequest();
    EXPECT_EQ(request.value("title"), "Korpusy");
    EXPECT_EQ(request.value("clientId"), "k1");
    EXPECT_EQ(request.value("files").toStringList(), QStringList{"/rysunki/a.pdf"});
    EXPECT_TRUE(dialog.title().isEmpty() && dialog.clientId().isEmpty() && dialog.files().isEmpty());

    // The fields were emptied by the first call. A title and a client not given come out as no
    // value at all, not as empty strings.
    const QVariantMap empty = dialog.takeRequest();
    EXPECT_TRUE(empty.value("title").isNull());
    EXPECT_TRUE(empty.value("clientId").isNull());
}

TEST_F(OfferCreationTest, CreatingWithAPdfItsStepAndAnotherPdfGivesTwoComponentsAndOpensTheOffer)
{
    // a.pdf and a.step share a base name and so become one component; b.pdf stands alone and gets
    // no STEP file.
    const QStringList files{drawing("a.pdf", "P0011_REV_E.pdf"), drawing("a.step", "P0011_REV_E.step"),
                            drawing("b.pdf", "P0019_REV_B.pdf")};
    const auto id = flow.create(OfferRequest{"Korpusy", std::nullopt, files});
    ASSERT_TRUE(id);

    const Offer offer = store.offerById(*id).value();
    EXPECT_EQ(offer.title, "Korpusy");
    ASSERT_EQ(offer.components.size(), 2u);
    EXPECT_EQ(offer.components[0].pdf, "a.pdf");
    EXPECT_EQ(offer.components[0].stepFile, "a.step");
    EXPECT_EQ(offer.components[1].pdf, "b.pdf");
    EXPECT_EQ(offer.components[1].stepFile, std::nullopt);
    EXPECT_EQ(folderEntries(QString::fromStdString(offer.folder)),
              (QStringList{"a.pdf", "a.step", "b.pdf", "oferta.json"}));
    // Compares the copy with its source, which also shows that the user's own file is still in
    // place.
    EXPECT_EQ(readFile(workspaceFile(QString::fromStdString(offer.folder) + "/a.step")), readFile(files[1]));
    EXPECT_EQ(router.path(), QString::fromStdString("/offers/" + *id));
    EXPECT_TRUE(services.shown.isEmpty());
}

TEST_F(OfferCreationTest, AFailedImportKeepsTheOfferAndTheCopiedFilesAndNamesTheFileNotImported)
{
    const QString copied = drawing("a.pdf", "P0011_REV_E.pdf");
    const QString missing = path(QStringLiteral("pobrane/zniknął.pdf"));
    // The missing file comes first, so the test also proves that a failed copy does not keep the
    // later ones from being made.
    const auto id = flow.create(OfferRequest{std::nullopt, std::nullopt, {missing, copied}});
    ASSERT_TRUE(id);

    const Offer offer = store.offerById(*id).value();
    // An offer created without a title takes its number as the title.
    EXPECT_EQ(offer.title, offer.number);
    ASSERT_EQ(offer.components.size(), 1u);
    EXPECT_EQ(offer.components[0].pdf, "a.pdf");
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(services.shown[0].text.startsWith(
        QString::fromStdString("Oferta " + offer.number +
                               " została utworzona, ale tych rysunków nie "
                               "skopiowano do jej folderu:\nzniknął.pdf — ")))
        << services.shown[0].text.toStdString();
    // Error 2 is the system's code for a file that does not exist, so the message must carry the
    // actual cause.
    EXPECT_TRUE(services.shown[0].text.contains("(os error 2)")) << services.shown[0].text.toStdString();
    EXPECT_EQ(router.path(), QString::fromStdString("/offers/" + *id));
    // On disk too, for every workstation.
    OfferStore reread(*bridge, *settings, fixedSources());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.summaries().size(), 1u);
}

TEST_F(OfferCreationTest, ACreationThatFailsSaysWhyAndOpensNothing)
{
    // A file where the offer folders go: the workspace cannot take a new folder.
    const QString blocked = path(QStringLiteral("zablokowany"));
    writeFile(blocked, "nie folder");
    settings->patch(Json{{"workspacePath", blocked.toStdString()}});
    // Gives the router a known path, so that finding it unchanged at the end proves that no offer
    // was opened.
    router.navigate(QStringLiteral("/offers"));

    // Passes a map, the form takeRequest returns, where the tests above pass an OfferRequest; the
    // client and the files are simply left out.
    EXPECT_FALSE(flow.create(QVariantMap{{"title", "Korpusy"}}));
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(services.shown[0].text.startsWith("Nie udało się utworzyć oferty: "))
        << services.shown[0].text.toStdString();
    EXPECT_EQ(router.path(), "/offers");
}

} // namespace
} // namespace wycenix
