/*
 * Turns an image file into a data URL, with the size checked before and after reading; chooseLogo
 * wraps this in a file dialog and a message box.
 */
#include "LogoFile.h"

#include "platform/PlatformServices.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace wycenix {

namespace {

LogoRead tooLarge()
{
    return {std::nullopt, QStringLiteral("Logo jest za duże (maks. 1,5 MB). Wybierz mniejszy plik."),
            QStringLiteral("Plik za duży")};
}

} // namespace

LogoRead readLogo(const QString& path)
{
    // Exactly 1,500,000 bytes still pass, and 1,500,001 are refused before anything is loaded.
    if (QFileInfo(path).size() > kMaxLogoBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Nie udało się odczytać pliku: ") + file.errorString(), {}};
    // Read at most one byte past the limit: the file may have grown since it was measured.
    const QByteArray bytes = file.read(kMaxLogoBytes + 1);
    if (bytes.size() > kMaxLogoBytes)
        return tooLarge();
    const QString mediaType = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes).name();
    // Base64 adds a third: 1,500,000 bytes become 2,000,000 characters after the prefix.
    return {QStringLiteral("data:") + mediaType + QStringLiteral(";base64,") +
                QString::fromLatin1(bytes.toBase64()),
            {},
            {}};
}

std::optional<QString> chooseLogo(PlatformServices& platform)
{
    const std::optional<QString> path = platform.pickImage();
    // A cancelled dialog returns silently, while a refused file is explained first; the caller
    // gets nothing in both cases.
    if (!path)
        return std::nullopt;
    LogoRead logo = readLogo(*path);
    if (!logo.dataUrl)
        platform.alert(logo.refusal, logo.refusalTitle);
    return logo.dataUrl;
}

} // namespace wycenix
