// The offer document of one offer held in memory, written by the code of `wycenix-cli export-offer`: one
// quoted component per PDF drawing in FOLDER (in name order), the sheet, every drawing stamped, the file
// replaced atomically. Prints one JSON line: ms, cpuMs, peakMB, pages. With --sheet-jpeg it writes instead
// the sheet as the web stack renders it: a JPEG twice the layout width, quality 95.
//   wycenix_bench_pdf FOLDER OUT.pdf
//   wycenix_bench_pdf FOLDER --sheet-jpeg OUT.jpg
#include "OfferDocument.h"
#include "SheetPdf.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

using namespace wycenix;

namespace {

// User plus system time of the whole process, all threads included, counted since it started. A
// caller must therefore subtract an earlier reading. For example, 1 s and 250000 µs make 1250 ms.
double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Everything but the file names is fixed or derived from the position in the sorted list, so the
// same folder gives the same offer in each run.
Offer offerOfDrawings(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    // The extension is compared exactly, so a name ending in ".PDF" is not taken. Only bare names
    // are kept; the folder is handed to `writeOfferDocument` separately.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path().filename().string());
    // A directory iterator gives no guaranteed order, and the position decides quantity and cost
    // below.
    std::sort(files.begin(), files.end());
    Offer offer;
    offer.number = "OF-2026-0060";
    offer.title = "Oprzyrządowanie linii montażowej";
    offer.currency = "PLN";
    offer.createdAt = "2026-03-05T08:00:00.000Z";
    offer.shippingFlat = 150;
    offer.discountPct = 5;
    offer.paymentConditions = "Przelew 14 dni";
    offer.preparedBy = "Anna Wiśniewska";
    for (std::size_t i = 0; i < files.size(); ++i) {
        OfferComponent component;
        component.pdf = files[i];
        component.status = kComponentQuoted;
        // Varies the quantities: positions 0 to 7 give 1, 10, 15, 1, 5, 10, 1, 20.
        component.quantity = i % 3 == 0 ? 1 : 5 * static_cast<double>(i % 4 + 1);
        component.material.name = "Stal nierdzewna 1.4301";
        component.otherCosts = {OtherCost{.costPerPart = 120.0 + 17.5 * static_cast<double>(i)}};
        offer.components.push_back(component);
    }
    return offer;
}

CompanyInfo company()
{
    CompanyInfo info;
    info.name = "Zakład Ślusarski Żuraw Sp. z o.o.";
    info.address = "ul. Przemysłowa 12";
    info.postalCode = "61-001";
    info.city = "Poznań";
    info.bankAccount = "12 1020 4027 0000 1102 0304 0506";
    return info;
}

// The height depends on the layout width, so the sheet is measured before the image can be
// allocated. Rounding up keeps a partial last row: 1683.4 pixels become 1684.
int writeSheetJpeg(const Offer& offer, const char* out)
{
    const OfferSheetPainter sheet(offerSheet(offer, company(), std::nullopt, "PLN"));
    const double height = sheet.height(kSheetLayoutWidth);
    QImage image(static_cast<int>(2 * kSheetLayoutWidth), static_cast<int>(std::ceil(2 * height)),
                 QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Lets the sheet paint in layout units while filling the doubled image.
    painter.scale(2, 2);
    sheet.paint(painter, kSheetLayoutWidth);
    painter.end();
    return image.save(QString::fromLocal8Bit(out), "JPEG", 95) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[2], "--sheet-jpeg") == 0)) {
        std::fputs("usage: wycenix_bench_pdf FOLDER OUT.pdf | FOLDER --sheet-jpeg OUT.jpg\n", stderr);
        return 2;
    }
    // Has to come before the application object, which picks its platform plugin on construction.
    // It replaces a value set by the caller, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    const Offer offer = offerOfDrawings(folder);
    if (argc == 4)
        return writeSheetJpeg(offer, argv[3]);

    // Timing starts once the offer is built, so listing the folder is not counted.
    const double cpuStart = cpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    const auto written = writeOfferDocument(argv[2], offer, company(), std::nullopt, "PLN", folder);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = cpuMilliseconds() - cpuStart;
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
    }
    const OfferDocument& document = written.value();
    // One drawing left out fails the run, since its figures would cover less work than the folder
    // asks for. Only the first is named.
    if (!document.skipped.empty()) {
        std::fprintf(stderr, "left out: %s (%s)\n", document.skipped.front().file.c_str(),
                     document.skipped.front().reason.c_str());
        return 1;
    }
    // Peak memory is a high-water mark of the whole process, so unlike the times it cannot be
    // narrowed to the export. Linux reports it in kilobytes.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("{\"ms\": %.1f, \"cpuMs\": %.1f, \"peakMB\": %.1f, \"pages\": %d}\n", ms, cpuMs,
                self.ru_maxrss / 1024.0, document.pages);
    return 0;
}
