/*
 * Prints production orders with the job-cards verb and examines the PDF from outside: pdfinfo
 * gives page counts and sizes, pdftotext the words, qpdf the validity, and pdftoppm with ZXing the
 * codes. The fixture makes its orders through the program's own commands: an offer from fixture
 * drawings, a copy of those drawings into the production folder, then the order's document.
 * Snapshots of the workspace must be taken after the orders are made, because making them writes
 * to it.
 */
#include "../JobCardPages.h"
#include "../core/TemporaryFolder.h"
#include "CliProcess.h"

// Has to stand before the ZXing header: it makes text() return a UTF-8 std::string, which
// scannedCode passes on.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using wycenix::test::runCli;
using wycenix::test::runProgram;

namespace {

const fs::path kFixtures = WYCENIX_FIXTURES_DIR;

// The lines differ only in id, title and drawing. The pdf is just a name in the order's folder; a
// test may name a file that is not there or is no PDF.
json line(const std::string& id, const std::string& title, const std::string& pdf)
{
    return json{{"id", id},
                {"sourceComponentId", "C" + id},
                {"title", title},
                {"quantity", 4},
                {"materialName", "S235JR"},
                {"materialSummary", "120×80×20 mm"},
                {"operations", {"Frezowanie CNC"}},
                {"externalServices", {"Anodowanie"}},
                {"pdf", pdf},
                {"status", "queued"},
                {"statusHistory", json::array()}};
}

class JobCardsVerb : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_root / "user");
        fs::create_directories(m_root / "drop");
        // The output has a folder of its own, so that listing it shows any file left beside the
        // PDF.
        fs::create_directories(m_out);
        setenv("WYCENIX_USER_DATA_DIR", (m_root / "user").c_str(), 1);
        // The cards are painted without any display.
        if (const char* display = std::getenv("DISPLAY"))
            m_display = display;
        // The child inherits the environment without it. TearDown puts the old value back, since
        // later tests in the same process share that environment.
        unsetenv("DISPLAY");
    }
    void TearDown() override
    {
        unsetenv("WYCENIX_USER_DATA_DIR");
        if (m_display)
            setenv("DISPLAY", m_display->c_str(), 1);
    }

    // An offer of the given fixtures, and an order of `lines` whose drawings are copied from it as
    // the hand-over copies them.
    void order(const std::string& number, const std::vector<std::pair<const char*, const char*>>& drawings,
               const json& lines, const std::string& folder = {})
    {
        std::vector<std::string> arguments{"new-offer", m_workspace.string()};
        std::vector<std::string> names;
        for (const auto& [fixture, name] : drawings) {
            // The fixture gets the name that the order's lines refer to. Overwriting lets one test
            // make several orders with equal names.
            fs::copy_file(kFixtures / fixture, m_root / "drop" / name, fs::copy_options::overwrite_existing);
            arguments.push_back((m_root / "drop" / name).string());
            names.push_back(name);
        }
        const auto created = runCli(arguments);
        ASSERT_EQ(created.exitCode, 0) << created.err;
        const json offer = json::parse(created.out);
        // The folder is named after the number unless a test wants the two to differ.
        const std::string folderName = folder.empty() ? number : folder;
        // The offer's folder is taken from what new-offer printed, as the program chooses it.
        invoke("copy_drawings_to_production", {{"workspace", m_workspace.string()},
                                               {"offerFolder", offer["folder"]},
                                               {"productionFolder", folderName},
                                               {"names", names}});
        // The first order's id is the one its cards' codes are read back against.
        const std::string id = m_ordersMade++ == 0 ? "K3X9Q2ABCD" : "ZLECENIE" + std::to_string(m_ordersMade);
        const json document{{"id", id},
                            {"number", number},
                            {"folder", folderName},
                            {"offerId", offer["id"]},
                            {"offerNumber", offer["number"]},
                            {"components", lines},
                            {"createdAt", "2026-03-05T10:00:00.000Z"},
                            {"createdBy", "Anna Nowak"}};
        invoke("save_production_order",
               {{"workspace", m_workspace.string()}, {"folder", folderName}, {"contents", document.dump(2)}});
    }

    // The arguments go through a file and standard input, so their length is not bound by the
    // command line. A failure here does not stop order(), but it does fail the test.
    void invoke(const std::string& command, const json& arguments)
    {
        wycenix::test::writeFile(m_root / "arguments.json", arguments.dump());
        const auto done = runCli({"invoke", command, "-"}, m_root / "arguments.json");
        ASSERT_EQ(done.exitCode, 0) << command << ": " << done.err;
    }

    wycenix::test::TemporaryFolder m_folder;
    const fs::path& m_root = m_folder.path();
    const fs::path m_workspace = m_root / "workspace";
    const fs::path m_out = m_root / "out";
    // Empty when DISPLAY was not set at all, in which case TearDown must not create it.
    std::optional<std::string> m_display;
    // The first call finds 0 and takes the fixed id. The second finds 1 and has already raised it
    // to 2 when the id is built, which gives "ZLECENIE2".
    int m_ordersMade = 0;
};

// The tool's error output is dropped, and so is its exit code unless asked for; a failed tool then
// shows as missing text in the caller's check.
std::string toolOutput(const std::string& tool, const std::vector<std::string>& arguments,
                       int* exitCode = nullptr)
{
    const auto run = runProgram(tool, arguments);
    if (exitCode)
        *exitCode = run.exitCode;
    return run.out;
}

std::string pageSize(const fs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    const std::string info = toolOutput("pdfinfo", {"-f", number, "-l", number, pdf.string()});
    std::smatch size;
    // With -f and -l pdfinfo prints a line for the page such as "Page    2 size: 595.28 x 841.89
    // pts", of which "595.28 x 841.89" is returned. No match gives an empty string, which fails
    // the comparison with a real size.
    return std::regex_search(info, size, std::regex("Page +\\d+ size: +([0-9.]+ x [0-9.]+) pts"))
               ? size[1].str()
               : "";
}

std::string pageText(const fs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    // The last "-" sends the text to standard output instead of a file.
    return toolOutput("pdftotext", {"-f", number, "-l", number, "-enc", "UTF-8", pdf.string(), "-"});
}

// What a scanner reads off the printed page: the page rendered at 150 dpi in grey (a binary PGM),
// decoded by ZXing.
std::string scannedCode(const fs::path& pdf, int page, const fs::path& folder)
{
    const std::string number = std::to_string(page);
    const fs::path prefix = folder / "skan";
    // With -singlefile the result is exactly skan.pgm, without a page number in its name, so each
    // call replaces the picture of the one before.
    toolOutput("pdftoppm", {"-gray", "-r", "150", "-singlefile", "-f", number, "-l", number, pdf.string(),
                            prefix.string()});
    std::istringstream pgm(wycenix::test::readFile(prefix.string() + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    pgm >> magic >> width >> height >> maximum;
    // The >> operators stop right after the maximum. This takes the single whitespace that ends
    // the header; left in place, it would shift all the pixels by one.
    pgm.get();
    // One byte for each pixel: an A4 page at 150 dpi is about 1240 × 1754 pixels, some 2.2 million
    // bytes.
    std::string pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    pgm.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    EXPECT_EQ(magic, "P5");
    // The view only points at the pixels, so the string has to live until the decoding is done.
    const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height,
                                ZXing::ImageFormat::Lum);
    // Looks for QR codes alone; a page without one gives an empty text.
    const ZXing::Result read =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return read.text();
}

} // namespace

TEST_F(JobCardsVerb, WritesEachDrawingBeforeItsScannableCardAndTellsWhatWasLeftOut)
{
    // Five lines for the five cases: a good drawing, a model in place of a PDF, a PDF that cannot
    // be attached, a file that does not exist, and a good drawing again. With one-page drawings
    // that makes 2 + 1 + 1 + 1 + 2 = 7 pages, the first card on page 2 and the last on page 7.
    order("ZP-2026-0003",
          {{"P0011_REV_E.pdf", "plyta.pdf"},
           {"pr6531_1.pdf", "pokrywa.pdf"},
           {"screw.step", "wal.step"},
           {"P0019_REV_B.pdf", "czolowa.pdf"}},
          json::array({line("L7M4P0EFGH", "Płyta bazowa", "plyta.pdf"), line("L2", "Wałek", "wal.step"),
                       line("L3", "Pokrywa", "pokrywa.pdf"), line("L4", "Tuleja", "brak.pdf"),
                       line("L5", "Płyta czołowa", "czolowa.pdf")}));
    const auto before = wycenix::test::snapshot(m_workspace);
    const fs::path out = m_out / "karty.pdf";

    const auto printed = runCli({"job-cards", m_workspace.string(), "ZP-2026-0003", out.string()});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // Drawings left out do not make the run fail. They are told in the order of the lines; the
    // model of "Wałek" is not among them and is mentioned on its card only.
    EXPECT_EQ(printed.err, "Pokrywa: nie udało się dołączyć rysunku (uszkodzony plik PDF).\n"
                           "Tuleja: nie znaleziono pliku rysunku.\n");
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(wycenix::test::snapshot(m_workspace), before) << "the workspace is only read";
    // A single name also shows that no temporary file stayed behind.
    EXPECT_EQ(wycenix::test::namesIn(m_out), std::vector<std::string>{"karty.pdf"});

    // Starts at -1, so only a real exit code of 0 passes.
    int checked = -1;
    toolOutput("qpdf", {"--check", out.string()}, &checked);
    EXPECT_EQ(checked, 0);
    // Every page is read as a scanner reads it.
    const std::vector<wycenix::test::JobCardPage> expected = wycenix::test::expectedJobCardPages();
    // The newline in the pattern ends the number; without it 7 would also match 70.
    EXPECT_TRUE(std::regex_search(toolOutput("pdfinfo", {out.string()}),
                                  std::regex("Pages: +" + std::to_string(expected.size()) + "\n")));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        EXPECT_EQ(pageSize(out, page), expected[i].size) << page;
        EXPECT_EQ(scannedCode(out, page, m_root), expected[i].code) << page;
    }
    const std::string card = pageText(out, 2);
    // The last text is the code in readable form: the order's id and the line's id, joined by
    // colons after WXPROD.
    for (const char* text : {"ZP-2026-0003", "Płyta bazowa", "4 szt.", "S235JR", "120×80×20 mm",
                             "Frezowanie CNC", "Anodowanie", "WXPROD:K3X9Q2ABCD:L7M4P0EFGH"})
        EXPECT_NE(card.find(text), std::string::npos) << text << "\n" << card;
    EXPECT_NE(pageText(out, 3).find("Brak rysunku PDF do dołączenia"), std::string::npos);
    EXPECT_NE(pageText(out, 7).find("Płyta czołowa"), std::string::npos);

    // An order found by its folder's name; its one card replaces the file.
    order("ZP-2026-0004", {}, json::array({line("L1", "Wałek", "wal.step")}), "zlecenie-kopia");
    // The number inside this order is ZP-2026-0004, so only the folder's name can match. Writing
    // to the same path must leave one page, with nothing of the earlier print.
    const auto byFolder = runCli({"job-cards", m_workspace.string(), "zlecenie-kopia", out.string()});
    EXPECT_EQ(byFolder.exitCode, 0) << byFolder.err;
    // wal.step was never copied for this order, yet nothing is reported: a name that is no PDF is
    // not told as a missing drawing.
    EXPECT_EQ(byFolder.err, "");
    EXPECT_TRUE(std::regex_search(toolOutput("pdfinfo", {out.string()}), std::regex("Pages: +1\n")));
    EXPECT_NE(pageText(out, 1).find("ZP-2026-0004"), std::string::npos);
    EXPECT_EQ(wycenix::test::namesIn(m_out), std::vector<std::string>{"karty.pdf"});
}

TEST_F(JobCardsVerb, AFailureWritesNothingAndLeavesAnEarlierFileAsItWas)
{
    // An order without lines, which exists but has nothing to print.
    order("ZP-2026-0001", {{"sizes.pdf", "a.pdf"}}, json::array());
    const auto before = wycenix::test::snapshot(m_workspace);
    const fs::path out = m_out / "karty.pdf";
    // Plain text instead of a PDF, so that an untouched file is easy to recognise.
    wycenix::test::writeFile(out, "wcześniejszy wydruk");

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    // An unknown order, an order without lines and a missing workspace, each with its full error
    // text.
    const std::vector<Case> cases{
        {{"job-cards", m_workspace.string(), "ZP-1999-0001", out.string()},
         1,
         "Nie znaleziono zlecenia produkcyjnego: ZP-1999-0001\n"},
        {{"job-cards", m_workspace.string(), "ZP-2026-0001", out.string()},
         1,
         "Brak komponentów do wydruku.\n"},
        {{"job-cards", (m_root / "brak").string(), "ZP-2026-0001", out.string()},
         1,
         "Folder roboczy nie istnieje: " + (m_root / "brak").string() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[2]);
        const auto refused = runCli(c.arguments);
        EXPECT_EQ(refused.exitCode, c.exitCode);
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(wycenix::test::readFile(out), "wcześniejszy wydruk");
        EXPECT_EQ(wycenix::test::namesIn(m_out), std::vector<std::string>{"karty.pdf"})
            << "no temporary file left";
    }
    // The output path is left out, which is a usage mistake and so gives 2 instead of 1.
    EXPECT_EQ(runCli({"job-cards", m_workspace.string(), "ZP-2026-0001"}).exitCode, 2);
    // Has to be compared before the next order is made, as that one changes the workspace.
    EXPECT_EQ(wycenix::test::snapshot(m_workspace), before);

    // A file that cannot be written: the system's reason, no folder made for it.
    order("ZP-2026-0002", {}, json::array({line("L1", "Wałek", "wal.step")}));
    // This order can be printed, so the missing target folder is the only reason left to fail.
    const auto unwritable =
        runCli({"job-cards", m_workspace.string(), "ZP-2026-0002", (m_root / "brak" / "karty.pdf").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    // Only this part is compared, as the number and the words around it come from the system.
    EXPECT_NE(unwritable.err.find("(os error "), std::string::npos) << unwritable.err;
    EXPECT_FALSE(fs::exists(m_root / "brak"));
    EXPECT_EQ(wycenix::test::readFile(out), "wcześniejszy wydruk");
}
