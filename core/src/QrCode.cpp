#include "wycenix/core/QrCode.h"

#include "wycenix/core/Base64.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <png.h>
#include <qrencode.h>
#include <vector>

namespace wycenix {

namespace {

constexpr int kQuietModules = 4;
constexpr unsigned kUtf8Eci = 26;
constexpr const char* kFailurePrefix = "Nie udało się wygenerować kodu QR: ";

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QrInputFree {
    void operator()(QRinput* input) const { QRinput_free(input); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeFree>;

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ASCII in the most compact modes; anything else as bytes behind the UTF-8 marker, so that
// readers do not take it for Latin-1.
QrCodePtr encode(std::string_view text)
{
    const std::string terminated(text);
    if (isAscii(text))
        return QrCodePtr(QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    std::unique_ptr<QRinput, QrInputFree> input(QRinput_new2(0, QR_ECLEVEL_M));
    if (!input || QRinput_appendECIheader(input.get(), kUtf8Eci) != 0 ||
        QRinput_append(input.get(), QR_MODE_8, static_cast<int>(terminated.size()),
                       reinterpret_cast<const unsigned char*>(terminated.data())) != 0)
        return nullptr;
    return QrCodePtr(QRcode_encodeInput(input.get()));
}

} // namespace

Result<std::string> qrCodePng(std::string_view text)
{
    errno = 0;
    const QrCodePtr code = encode(text);
    if (!code) {
        if (errno == ERANGE)
            return Error{std::string(kFailurePrefix) + "tekst jest za długi."};
        return Error{std::string(kFailurePrefix) + std::strerror(errno)};
    }
    // Whole pixels per module, as many as fit with the quiet zone; the rest of the image is margin.
    // The largest code (177 modules) fits at one pixel per module with 41 pixels around it, and
    // from two pixels per module on, 4 modules are at least 8 pixels.
    const int modules = code->width;
    const int scale = std::max(1, kQrImageSize / (modules + 2 * kQuietModules));
    const int offset = (kQrImageSize - modules * scale) / 2;

    std::vector<unsigned char> pixels(static_cast<std::size_t>(kQrImageSize) * kQrImageSize, 0xff);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            if ((code->data[row * modules + column] & 1) == 0)
                continue;
            for (int y = 0; y < scale; ++y) {
                unsigned char* line = pixels.data() + (offset + row * scale + y) * kQrImageSize;
                std::fill_n(line + offset + column * scale, scale, 0x00);
            }
        }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kQrImageSize;
    image.height = kQrImageSize;
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr))
        return Error{std::string(kFailurePrefix) + image.message};
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        return Error{std::string(kFailurePrefix) + image.message};
    png.resize(size);
    return png;
}

void registerQrCommands(CommandTable& table)
{
    // Drawn inside the call: nothing leaves the workstation.
    table.add(
        "fetch_qr_png",
        [](const std::string& data) -> Result<std::string> {
            Result<std::string> png = qrCodePng(data);
            if (!png)
                return Error{png.error()};
            return encodeBase64(png.value());
        },
        args::Text{"data"});
}

} // namespace wycenix
