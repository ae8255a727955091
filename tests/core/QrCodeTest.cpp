/*
 * Checks the QR pictures by reading them back: libpng turns the PNG into grey pixels and ZXing
 * decodes the code in them. The pixels are then measured directly, because a successful decode
 * alone does not prove the centring, the quiet zone or the whole-pixel modules. Text that is too
 * long is tried both through the command and through qrCodePng.
 */
#include "wycenix/core/QrCode.h"

#include "CommandsFixture.h"
#include "wycenix/core/Base64.h"

// Has to come before the ZXing header, where it makes text() return UTF-8 in a std::string, as the
// comparison with the input needs.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <png.h>
#include <vector>

namespace wycenix::test {
namespace {

// A PNG read back as 8-bit grey pixels.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    // Rows follow each other without padding: in an image 10 wide, (3, 2) is pixel 23. The caller
    // keeps x and y in range.
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

GreyImage readPng(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    // Must follow the begin call, which fills in the file's own format. Setting it here makes
    // libpng convert to one byte per pixel, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_GRAY;
    GreyImage grey{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    grey.pixels.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr)) << image.message;
    return grey;
}

ZXing::Result decode(const GreyImage& image)
{
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    return ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
}

class QrCodeTest : public CommandsFixture {};

TEST_F(QrCodeTest, CodesReadBackAsTheirTextWithAQuietZoneInAWholePixelGrid)
{
    std::string long2000;
    while (long2000.size() < 2000)
        long2000 += "WXPROD:0123456789:abcdefghij;";
    // The piece has 29 characters, so the loop stops at 69 of them, 2001 characters, and one is
    // cut off.
    long2000.resize(2000);
    for (const std::string& text :
         {std::string("WXPROD:K3X9Q2ABCD:L7M4P0EFGH"), std::string("Wałek Ø25 — żółta karta"), long2000}) {
        SCOPED_TRACE(text.substr(0, 40));
        // Through the command, as the interface asks for it.
        const Json base64 = ok("fetch_qr_png", {{"data", text}});
        const Result<std::string> png = decodeBase64(base64.get<std::string>());
        ASSERT_TRUE(png);
        const GreyImage image = readPng(png.value());
        ASSERT_EQ(image.width, kQrImageSize);
        ASSERT_EQ(image.height, kQrImageSize);

        const ZXing::Result read = decode(image);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.text(), text);
        EXPECT_EQ(read.ecLevel(), "M");
        // Text beyond ASCII says it is UTF-8; plain ASCII needs no marker.
        EXPECT_EQ(read.hasECI(), text.find("ł") != std::string::npos);

        // Only black and white; the code's box centred.
        int left = image.width, top = image.height, right = -1, bottom = -1;
        // Finds the box around the black pixels. The starting values lie beyond the opposite
        // edges, so the first black pixel replaces all four.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const unsigned char value = image.at(x, y);
                ASSERT_TRUE(value == 0 || value == 255) << x << "," << y << ": " << int(value);
                if (value == 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        EXPECT_EQ(left, top);
        // An odd number of spare pixels cannot be split evenly, so the margins may differ by one.
        EXPECT_LE(std::abs((image.width - 1 - right) - left), 1);
        // The finder pattern's top row is 7 modules of black: the module's size in whole pixels.
        int run = 0;
        // The run ends at the white separator beside the finder pattern: 35 black pixels would
        // mean modules of 5.
        while (image.at(left + run, top) == 0)
            ++run;
        ASSERT_EQ(run % 7, 0) << run;
        const int module = run / 7;
        EXPECT_EQ((right - left + 1) % module, 0);
        // Four modules is the quiet zone the QR standard asks for. The next check adds a floor in
        // pixels, which decides when a module is 1 pixel wide and four of them give only 4.
        EXPECT_GE(left, 4 * module);
        EXPECT_GE(left, 8);
    }
}

TEST_F(QrCodeTest, TextNoCodeCanHoldFails)
{
    // This character needs byte mode, where the largest code holds 2953 bytes. The letters below
    // fit the denser alphanumeric mode, which ends at 4296 characters, so 8000 are too many there
    // as well.
    const std::string tooLong(3000, '\x7f');
    EXPECT_EQ(fails("fetch_qr_png", {{"data", tooLong}}),
              "Nie udało się wygenerować kodu QR: tekst jest za długi.");
    EXPECT_EQ(qrCodePng(std::string(8000, 'A')).error(),
              "Nie udało się wygenerować kodu QR: tekst jest za długi.");
}

} // namespace
} // namespace wycenix::test
