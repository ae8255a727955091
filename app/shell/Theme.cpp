#include "Theme.h"

namespace wycenix {

namespace {

const Theme::Palette kDark{QColor("#0e131d"),        QColor("#0a0f17"),       QColor("#151c29"),
                           QColor("#1b2433"),        QColor("#202a3c"),       QColor("#263046"),
                           QColor("#e7ecf6"),        QColor("#a4aec4"),       QColor("#6b779b"),
                           QColor(79, 140, 255, 38), QColor(255, 176, 46, 30)};

const Theme::Palette kLight{QColor("#f3f5fa"),        QColor("#ffffff"),       QColor("#ffffff"),
                            QColor("#f1f4f9"),        QColor("#e9eef7"),       QColor("#dce2ed"),
                            QColor("#18203a"),        QColor("#4d5874"),       QColor("#8a96b3"),
                            QColor(79, 140, 255, 30), QColor(255, 176, 46, 36)};

} // namespace

Theme::Theme(QObject* parent) : QObject(parent), m_name(QStringLiteral("dark")), m_palette(kDark) {}

void Theme::setName(const QString& name)
{
    const QString known = name == QLatin1String("light") ? name : QStringLiteral("dark");
    if (known == m_name)
        return;
    m_name = known;
    m_palette = dark() ? kDark : kLight;
    emit changed();
}

} // namespace wycenix
