#pragma once

#include <QQuickImageProvider>

namespace wycenix {

// The built-in line icons, drawn from the SVG files in the program's resources in the colour
// the theme asks for: "image://icons/offers/4f8cff". An icon without a colour keeps its own
// colours (the logo). Only names of built-in files are served; nothing is read from outside.
class IconProvider : public QQuickImageProvider {
public:
    IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace wycenix
