#pragma once

#include <QString>
#include <optional>

namespace wycenix {

class PlatformServices;

// Logos above this size are refused (1.5 MB in decimal units).
inline constexpr qint64 kMaxLogoBytes = 1'500'000;

// A logo file read as a data URL (media type and Base64), or why it was refused.
struct LogoRead {
    std::optional<QString> dataUrl;
    QString refusal;
    QString refusalTitle;
};

LogoRead readLogo(const QString& path);

// Lets the user pick an image and reads it; a refused file is explained in a message box.
// Nothing when cancelled or refused.
std::optional<QString> chooseLogo(PlatformServices& platform);

} // namespace wycenix
