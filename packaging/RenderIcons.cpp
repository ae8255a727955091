// Renders the program's logo at build time into the PNG sizes of the hicolor icon theme and into
// wycenix.ico holding every size (the Windows installer's and Start-menu icon):
// wycenix_render_icons LOGO.svg OUTPUT-FOLDER SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>

namespace {

// Swaps to little-endian in memory before copying the raw bytes, so the low byte comes first on
// any host: 32 is appended as 20 00 in hex.
void appendLittleEndian16(QByteArray& bytes, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void appendLittleEndian32(QByteArray& bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// One icon image as Windows stores it: a 32-bit bottom-up bitmap of twice the height (colour
// rows, then the 1-bit mask, all zero since the alpha channel decides).
QByteArray iconBitmap(const QImage& image)
{
    // The images arrive with premultiplied alpha; this conversion gives straight alpha, one 32-bit
    // value per pixel, which is appended below as blue, green, red, alpha.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int size = pixels.width();
    // Mask rows hold one bit per pixel, padded to a multiple of four bytes: 16 pixels take 4
    // bytes, 48 take 8.
    const int maskRowBytes = ((size + 31) / 32) * 4;
    QByteArray bitmap;
    appendLittleEndian32(bitmap, 40);
    appendLittleEndian32(bitmap, quint32(size));
    appendLittleEndian32(bitmap, quint32(size * 2));
    appendLittleEndian16(bitmap, 1);
    appendLittleEndian16(bitmap, 32);
    // The fields above take 16 bytes; these six zeros fill the header up to the 40 bytes it
    // declares.
    for (int unused = 0; unused < 6; ++unused)
        appendLittleEndian32(bitmap, 0);
    for (int row = size - 1; row >= 0; --row) {
        const auto* line = reinterpret_cast<const quint32*>(pixels.constScanLine(row));
        for (int column = 0; column < size; ++column)
            appendLittleEndian32(bitmap, line[column]);
    }
    bitmap.append(QByteArray(maskRowBytes * size, '\0'));
    return bitmap;
}

// Builds the directory and the bitmaps side by side in one pass, then joins them; entries and
// bitmaps keep the order of the list.
QByteArray iconFile(const QList<QImage>& images)
{
    QByteArray header;
    appendLittleEndian16(header, 0);
    appendLittleEndian16(header, 1);
    appendLittleEndian16(header, quint16(images.size()));
    QByteArray data;
    // Entries store offsets from the start of the file, so the directory's full length is needed
    // first: with three images the first bitmap starts at 54.
    const int dataStart = 6 + 16 * int(images.size());
    for (const QImage& image : images) {
        const QByteArray bitmap = iconBitmap(image);
        // The side is stored in a single byte, where 0 stands for 256.
        const char side = image.width() >= 256 ? '\0' : char(image.width());
        header.append(side).append(side).append('\0').append('\0');
        appendLittleEndian16(header, 1);
        appendLittleEndian16(header, 32);
        appendLittleEndian32(header, quint32(bitmap.size()));
        // Must be computed before the bitmap is appended, while the data's length still marks
        // where this bitmap begins.
        appendLittleEndian32(header, quint32(dataStart + data.size()));
        data.append(bitmap);
    }
    return header + data;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: wycenix_render_icons LOGO.svg OUTPUT-FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer logo(arguments.at(1));
    if (!logo.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QDir output(arguments.at(2));
    QList<QImage> icons;
    for (const QString& sizeText : arguments.mid(3)) {
        // Text that is not a number gives 0, hence a null image, and the save below fails with
        // exit code 1.
        const int size = sizeText.toInt();
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        logo.render(&painter);
        painter.end();
        const QString path = output.filePath(QStringLiteral("%1.png").arg(size));
        if (!icon.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        // An icon entry cannot state a side above 256, so a size such as 512 is written only as a
        // PNG.
        if (size <= 256)
            icons.append(icon);
    }
    QSaveFile ico(output.filePath(QStringLiteral("wycenix.ico")));
    // The target file is replaced only by the commit, so a failed open or write leaves an earlier
    // icon in place.
    if (!ico.open(QIODevice::WriteOnly) || ico.write(iconFile(icons)) < 0 || !ico.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ico.fileName()));
        return 1;
    }
    return 0;
}
