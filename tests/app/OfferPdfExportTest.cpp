/*
 * Exports an offer to a PDF in its folder and checks when the store records that export. Each test
 * writes the offer document and its drawings first, then loads a store and hands a copy of the
 * offer to exportOffer. There writeOfferPdf produces the file, and recordOfferPdf notes it in the
 * store unless a drawing was left out or the offer has changed since the copy was taken.
 */
#include "OfferPdfExport.h"

#include "StoreFixture.h"
#include "stores/OfferStore.h"
#include "wycenix/domain/OfferSheet.h"

using namespace wycenix;

namespace {

// Time moves on by half a second at every reading: within the export's tolerance of a second.
Sources tickingSources()
{
    // Milliseconds from 2025-01-01 12:00 UTC, so the first reading is 12:00:00.500. Copies of one
    // Sources share this clock, while another call of the function starts its own.
    auto now = std::make_shared<std::int64_t>(1735732800000);
    return Sources{[now] { return *now += 500; }, [] { return 0.5; }};
}

class OfferPdfExportTest : public StoreFixture {
protected:
    // One offer whose quoted components are drawn by the given files of its folder.
    void writeOffer(const std::vector<std::string>& drawings)
    {
        Json components = Json::array();
        for (const std::string& drawing : drawings)
            components.push_back(
                Json{{"id", "K-" + drawing},
                     {"pdf", drawing},
                     {"title", drawing},
                     {"status", "quoted"},
                     {"quantity", 2},
                     {"otherCosts", Json::array({Json{{"id", "O"}, {"name", "x"}, {"costPerPart", 100}}})}});
        const Json offer{{"id", "OFR"},
                         {"number", "OF-2026-0001"},
                         {"title", "Wycena"},
                         {"components", components},
                         {"createdAt", "2026-01-01T08:00:00.000Z"},
                         {"updatedAt", "2026-01-01T08:00:00.000Z"}};
        writeFile(workspaceFile("OF-2026-0001/oferta.json"), QByteArray::fromStdString(offer.dump(2)));
    }

    // The document written, and the offer recorded with it (nullopt when it was not).
    struct Exported {
        OfferDocument document;
        std::optional<Offer> recorded;
    };
    Result<Exported> exportOffer(OfferStore& store, const Offer& offer)
    {
        // Both steps work on the caller's copy and not on the store's current offer, which lets a
        // test export a copy that is out of date.
        auto written = writeOfferPdf(*bridge, settings->settings(), std::nullopt, workspace(), offer);
        if (!written)
            return Error{written.error()};
        auto recorded = recordOfferPdf(store, offer, written.value(), tickingSources());
        if (!recorded)
            return Error{recorded.error()};
        return Exported{std::move(written).value(), std::move(recorded).value()};
    }
};

} // namespace

TEST_F(OfferPdfExportTest, WritesTheFileIntoTheOfferFolderAndRecordsTheExport)
{
    writeOffer({"a.pdf"});
    QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/sizes.pdf"), workspaceFile("OF-2026-0001/a.pdf"));
    OfferStore store(*bridge, *settings, tickingSources());
    ASSERT_TRUE(store.load());
    // This copy does not follow the store, so the recorded state is read from the store again at
    // the end.
    const Offer offer = *store.offerById("OFR");
    ASSERT_TRUE(pdfStale(offer));
    const auto exported = exportOffer(store, offer);
    ASSERT_TRUE(exported) << exported.error();
    // One page of the sheet and three of sizes.pdf.
    EXPECT_EQ(exported.value().document.pages, 4);
    EXPECT_EQ(readFile(workspaceFile("OF-2026-0001/Oferta-OF-2026-0001.pdf")), exported.value().document.pdf);
    ASSERT_TRUE(exported.value().recorded);
    EXPECT_FALSE(pdfStale(*store.offerById("OFR"))) << "the export's own save stays within the second";
}

TEST_F(OfferPdfExportTest, LeftOutDrawingsOrALaterEditAreNotRecorded)
{
    writeOffer({"a.pdf", "b.pdf"});
    QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/sizes.pdf"), workspaceFile("OF-2026-0001/a.pdf"));
    QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/truncated-P0017_REV_B.pdf"),
                workspaceFile("OF-2026-0001/b.pdf"));
    OfferStore store(*bridge, *settings, tickingSources());
    ASSERT_TRUE(store.load());
    const Offer offer = *store.offerById("OFR");
    // b.pdf is cut short and gets skipped. The export still succeeds and leaves a file, but the
    // offer is not marked as exported.
    const auto told = exportOffer(store, offer);
    ASSERT_TRUE(told) << told.error();
    EXPECT_TRUE(QFile::exists(workspaceFile("OF-2026-0001/Oferta-OF-2026-0001.pdf")));
    ASSERT_EQ(told.value().document.skipped.size(), 1u);
    EXPECT_FALSE(told.value().recorded);
    EXPECT_FALSE(store.offerById("OFR")->pdfGeneratedAt);

    // From here the drawings are made complete, so that the edit alone can keep the export from
    // being recorded. offer is still the copy from before it.
    Offer edited = offer;
    edited.title = "Zmieniona w trakcie";
    ASSERT_TRUE(store.saveOffer(edited));
    // QFile::copy does not overwrite an existing file, so the damaged one has to go first.
    QFile::remove(workspaceFile("OF-2026-0001/b.pdf"));
    QFile::copy(QStringLiteral(WYCENIX_FIXTURES_DIR "/sizes.pdf"), workspaceFile("OF-2026-0001/b.pdf"));
    const auto stale = exportOffer(store, offer);
    ASSERT_TRUE(stale);
    EXPECT_TRUE(stale.value().document.skipped.empty());
    EXPECT_FALSE(stale.value().recorded) << "an older copy is never saved over an edit";
    EXPECT_EQ(store.offerById("OFR")->title, "Zmieniona w trakcie");
}
