/*
 * Draws a named SVG resource into a transparent image, recoloured on request; an unknown name or
 * malformed id yields a blank image of the requested size.
 */
#include "IconProvider.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace wycenix {

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The name allows no dots or slashes, so the path built from it stays inside the icon folder.
    static const QRegularExpression form(
        QStringLiteral("^([a-z0-9-]+)(?:/([0-9a-fA-F]{6}|[0-9a-fA-F]{8}))?$"));
    const QRegularExpressionMatch match = form.match(id);
    const QSize target = requestedSize.isValid() ? requestedSize : QSize(24, 24);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size != nullptr)
        *size = target;
    if (!match.hasMatch())
        return image;
    QFile file(QStringLiteral(":/Wycenix/icons/") + match.captured(1) + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return image;
    QByteArray svg = file.readAll();
    // QColor reads eight digits as AARRGGBB and HexRgb drops the alpha, so 80ff0000 becomes
    // #ff0000.
    if (match.hasCaptured(2))
        svg.replace("currentColor", QColor(u'#' + match.captured(2)).name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace wycenix
