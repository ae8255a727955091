/*
 * Exercises the screen that exports an offer as a PDF, against real documents and drawings in a
 * temporary workspace. A test writes an offer to disk and loads it into a fresh store, then opens
 * a view model on it and starts the export. The export runs on after the call returns, so a test
 * waits for it to end before reading its outcome from the model, the store and the disk. The
 * document must be written before a model is opened, because that step creates the store the model
 * works on.
 */
#include "screens/OfferViewModel.h"

#include "StoreFixture.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "wycenix/domain/OfferSheet.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

// Relative to the workspace: the offer's folder, then a file name carrying its number. It fits
// only the number that writeOffer gives.
const QString kPdf = QStringLiteral("OF-2026-0001/Oferta-OF-2026-0001.pdf");

class OfferViewTest : public StoreFixture {
protected:
    // The offer OFR in folder OF-2026-0001, its quoted components drawn by `drawings` (fixture
    // files copied in under the same names), last saved at `updatedAt`.
    void writeOffer(const std::vector<std::pair<std::string, QString>>& drawings,
                    const std::string& updatedAt = "2026-01-01T08:00:00.000Z",
                    const std::optional<std::string>& pdfGeneratedAt = std::nullopt)
    {
        ASSERT_TRUE(QDir().mkpath(workspaceFile("OF-2026-0001")));
        Json components = Json::array();
        for (const auto& [name, fixture] : drawings) {
            components.push_back(
                Json{{"id", "K-" + name},
                     {"pdf", name},
                     {"status", "quoted"},
                     {"quantity", 2},
                     {"otherCosts", Json::array({Json{{"id", "O"}, {"name", "x"}, {"costPerPart", 100}}})}});
            // QFile::copy never overwrites, so when a test writes the offer again a drawing of the
            // same name stays as first copied. The repeated cases all use the same fixture for
            // a.pdf.
            QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/") + fixture,
                        workspaceFile("OF-2026-0001/" + QString::fromStdString(name)));
        }
        Json offer{{"id", "OFR"},
                   {"number", "OF-2026-0001"},
                   {"title", "Wycena"},
                   {"components", components},
                   {"createdAt", "2026-01-01T08:00:00.000Z"},
                   {"updatedAt", updatedAt}};
        // Without a time the key is left out altogether, which is how an offer that was never
        // exported looks.
        if (pdfGeneratedAt)
            offer["pdfGeneratedAt"] = *pdfGeneratedAt;
        writeFile(workspaceFile("OF-2026-0001/oferta.json"), QByteArray::fromStdString(offer.dump(2)));
        // A new store for each written document, so nothing held in memory from an earlier case
        // reaches the next. A model opened before this call belongs to the previous store.
        offers = std::make_unique<OfferStore>(*bridge, *settings, fixedSources());
        ASSERT_TRUE(offers->load());
    }

    std::unique_ptr<OfferViewModel> open(const QString& id = QStringLiteral("OFR"))
    {
        return std::make_unique<OfferViewModel>(
            OfferViewModel::Dependencies{*offers, *settings, *bridge, router, fixedSources()}, id);
    }

    // Waits for a running export and returns at once when none runs. A failed assertion here
    // leaves only this helper; the calling test goes on.
    static void finish(OfferViewModel& model)
    {
        waitFor([&] { return !model.generating(); });
        ASSERT_FALSE(model.generating());
    }

    std::unique_ptr<OfferStore> offers;
    Router router;
};

TEST_F(OfferViewTest, ExportsAutomaticallyOnlyAnOfferWithComponentsWhosePdfIsStale)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, QString>> drawings;
        std::string updatedAt;
        std::optional<std::string> pdfGeneratedAt;
        bool exports;
    };
    // The last two cases bracket the tolerance: a save 1.0 s after the recorded export still
    // counts as part of it, one 1.5 s after makes the PDF stale.
    const Case cases[] = {
        {"no components", {}, "2026-01-01T08:00:00.000Z", std::nullopt, false},
        {"never exported", {{"a.pdf", "sizes.pdf"}}, "2026-01-01T08:00:00.000Z", std::nullopt, true},
        {"saved with its export",
         {{"a.pdf", "sizes.pdf"}},
         "2026-01-01T08:00:01.000Z",
         "2026-01-01T08:00:00.000Z",
         false},
        {"edited 1.5 s after the export",
         {{"a.pdf", "sizes.pdf"}},
         "2026-01-01T08:00:01.500Z",
         "2026-01-01T08:00:00.000Z",
         true},
    };
    for (const Case& c : cases) {
        // A PDF left by the preceding case would make the existence check below pass or fail for
        // the wrong reason.
        QFile::remove(workspaceFile(kPdf));
        writeOffer(c.drawings, c.updatedAt, c.pdfGeneratedAt);
        const auto model = open();
        ASSERT_TRUE(model->found()) << c.what;
        // A stale offer is busy from the moment it is opened, before exportIfStale has started
        // anything.
        EXPECT_EQ(model->busy(), c.exports) << c.what << ": a picture waits for the export to come";
        // Readiness follows the recorded export time here: the "saved with its export" case is
        // ready although its file was removed above.
        EXPECT_EQ(model->pdfReady(), c.pdfGeneratedAt.has_value() && !c.exports) << c.what;
        model->exportIfStale();
        EXPECT_EQ(model->generating(), c.exports) << c.what;
        finish(*model);
        EXPECT_FALSE(model->busy()) << c.what;
        EXPECT_EQ(QFile::exists(workspaceFile(kPdf)), c.exports) << c.what;
        if (!c.exports)
            continue;
        EXPECT_TRUE(model->pdfReady()) << c.what;
        EXPECT_FALSE(model->generateError()) << c.what;
        EXPECT_FALSE(pdfStale(*offers->offerById("OFR"))) << c.what << ": the export is recorded";
        EXPECT_FALSE(open()->busy()) << c.what << ": the next opening does not export again";
    }
}

TEST_F(OfferViewTest, AnUnknownOfferShowsNotFoundAndNeverExports)
{
    writeOffer({{"a.pdf", "sizes.pdf"}});
    // The workspace does hold an offer, so only the id is wrong. Both ways of starting an export
    // must then do nothing.
    const auto model = open(QStringLiteral("NIE-MA"));
    EXPECT_FALSE(model->found());
    EXPECT_FALSE(model->busy());
    model->exportIfStale();
    model->regeneratePdf();
    EXPECT_FALSE(model->generating());
    EXPECT_FALSE(model->pdfReady());
    // With no offer to return to, going back leads to the list; a known offer leads to its own
    // page.
    model->back();
    EXPECT_EQ(router.path(), "/offers");

    const auto known = open();
    known->back();
    EXPECT_EQ(router.path(), "/offers/OFR");
}

TEST_F(OfferViewTest, LeftOutDrawingsAreToldAndTheWrittenFileCanBeDragged)
{
    // The second drawing is cut short. The export leaves it out and still writes the PDF with the
    // first.
    writeOffer({{"a.pdf", "sizes.pdf"}, {"b.pdf", "truncated-P0017_REV_B.pdf"}});
    const auto model = open();
    model->startFileDrag();
    EXPECT_TRUE(services.shown.isEmpty()) << "nothing to drag before the file is written";
    model->exportIfStale();
    finish(*model);
    EXPECT_TRUE(model->pdfReady()) << "the file was written: its card shows";
    EXPECT_EQ(model->skippedText(), "⚠ Pominięto rysunki: b.pdf");
    EXPECT_EQ(model->skippedDetails(), "b.pdf: plik uszkodzony");
    EXPECT_FALSE(offers->offerById("OFR")->pdfGeneratedAt) << "not recorded: the next opening warns again";
    // Since no export time was recorded, a newly opened model finds the offer stale again even
    // though the file exists.
    EXPECT_TRUE(open()->busy());

    model->startFileDrag();
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown.back().kind, "startFileDrag");
    EXPECT_EQ(services.shown.back().text, workspaceFile(kPdf));
    EXPECT_EQ(services.shown.back().title, "") << "the default drag icon";
}

TEST_F(OfferViewTest, AFailedWriteRaisesTheChipAndARetryClearsIt)
{
    writeOffer({{"a.pdf", "sizes.pdf"}});
    // A folder in the file's place: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(workspaceFile(kPdf)));
    const auto model = open();
    model->exportIfStale();
    finish(*model);
    EXPECT_TRUE(model->generateError());
    EXPECT_FALSE(model->pdfReady());
    // Not busy although the PDF is still missing: a failure ends the waiting just as success does.
    EXPECT_FALSE(model->busy()) << "a picture does not wait for a failed export";
    EXPECT_FALSE(offers->offerById("OFR")->pdfGeneratedAt);

    ASSERT_TRUE(QDir(workspaceFile(kPdf)).removeRecursively());
    model->regeneratePdf();
    // Checked before finish, so it shows that regeneratePdf itself clears the error and not the
    // successful end of the retry.
    EXPECT_FALSE(model->generateError()) << "the chip goes while the retry runs";
    finish(*model);
    EXPECT_FALSE(model->generateError());
    EXPECT_TRUE(model->pdfReady());
    EXPECT_TRUE(QFile::exists(workspaceFile(kPdf)));
}

TEST_F(OfferViewTest, AnEditMadeWhileTheExportRunsIsNeverOverwritten)
{
    writeOffer({{"a.pdf", "sizes.pdf"}});
    const auto model = open();
    model->exportIfStale();
    // The edit is saved between the start of the export and the wait for its end. When the export
    // ends, the store holds a newer offer than the one it began with; writing back the older copy
    // would bring the title "Wycena" back.
    Offer edited = *offers->offerById("OFR");
    edited.title = "Zmieniona w trakcie";
    ASSERT_TRUE(offers->saveOffer(edited));
    finish(*model);
    EXPECT_TRUE(QFile::exists(workspaceFile(kPdf)));
    EXPECT_EQ(offers->offerById("OFR")->title, "Zmieniona w trakcie");
    EXPECT_FALSE(offers->offerById("OFR")->pdfGeneratedAt)
        << "the edit stays stale: the next opening exports";
}

} // namespace
} // namespace wycenix
