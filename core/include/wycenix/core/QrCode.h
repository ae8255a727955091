#pragma once

#include "wycenix/core/CommandTable.h"
#include "wycenix/core/Result.h"

#include <string>
#include <string_view>

namespace wycenix {

// The side of every QR image, in pixels.
inline constexpr int kQrImageSize = 260;

// A QR code holding `text` (error correction M; text beyond ASCII as UTF-8, marked so), drawn here
// and sent nowhere, as a PNG of kQrImageSize pixels square: black modules on white, each a whole
// square of pixels, the code centred with a quiet zone of at least 4 modules and 8 pixels. Fails
// with "Nie udało się wygenerować kodu QR: tekst jest za długi." for text no QR code can hold.
Result<std::string> qrCodePng(std::string_view text);

// fetch_qr_png: the same PNG as Base64.
void registerQrCommands(CommandTable& table);

} // namespace wycenix
