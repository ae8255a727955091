#include "SheetFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace wycenix {
namespace {

QString registeredFamily()
{
    static const QString family = [] {
        QString name;
        for (const char* file : {":/sheet-fonts/DejaVuSans.ttf", ":/sheet-fonts/DejaVuSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                name = families.first();
        }
        return name.isEmpty() ? QStringLiteral("DejaVu Sans") : name;
    }();
    return family;
}

} // namespace

QFont sheetFont(double pixelSize, bool bold)
{
    QFont font(registeredFamily());
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    // Unhinted outlines measure the same on the screen and in the PDF, so both break lines alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace wycenix
