/*
 * Defines the two palettes and switches between them. Theme holds a copy of the chosen palette,
 * from which the surface and text getters read, so setName replaces that copy and emits `changed`
 * once for all bindings to read their colours again.
 */
#include "Theme.h"

namespace wycenix {

namespace {

// Designated initialisers have to follow the order in which Palette declares its members. The
// fourth number of a soft colour is its alpha: 38 of 255 lets about 85 percent of the ground show
// through.
const Theme::Palette kDark{.background = QColor("#0e131d"),
                           .sidebar = QColor("#0a0f17"),
                           .surface = QColor("#151c29"),
                           .surfaceAlt = QColor("#1b2433"),
                           .hover = QColor("#202a3c"),
                           .border = QColor("#263046"),
                           .text = QColor("#e7ecf6"),
                           .textMuted = QColor("#a4aec4"),
                           .textFaint = QColor("#6b779b"),
                           .brandSoft = QColor(79, 140, 255, 38),
                           .warnSoft = QColor(255, 176, 46, 30),
                           .brandText = Theme::brand(),
                           .accentText = Theme::accent(),
                           .violetText = Theme::violet(),
                           .warnText = Theme::warn(),
                           .dangerText = Theme::danger()};

// Text colours hold 4.5:1 on every light surface, hover included.
const Theme::Palette kLight{.background = QColor("#f3f5fa"),
                            .sidebar = QColor("#ffffff"),
                            .surface = QColor("#ffffff"),
                            .surfaceAlt = QColor("#f1f4f9"),
                            .hover = QColor("#e9eef7"),
                            .border = QColor("#dce2ed"),
                            .text = QColor("#18203a"),
                            .textMuted = QColor("#4d5874"),
                            .textFaint = QColor("#5f6a88"),
                            .brandSoft = QColor(79, 140, 255, 30),
                            .warnSoft = QColor(255, 176, 46, 36),
                            .brandText = QColor("#2a63cc"),
                            .accentText = QColor("#08734f"),
                            .violetText = QColor("#5b3fd9"),
                            .warnText = QColor("#8f5200"),
                            .dangerText = QColor("#c01c3c")};

} // namespace

// Name and palette must start as a matching pair: setName returns early for an unchanged name, so
// it would not repair a mismatch.
Theme::Theme(QObject* parent) : QObject(parent), m_name(QStringLiteral("dark")), m_palette(kDark) {}

void Theme::setName(const QString& name)
{
    // Normalised before the comparison: "blue" counts as "dark", so it changes nothing in the dark
    // theme and switches the light one to dark.
    const QString known = name == QLatin1String("light") ? name : QStringLiteral("dark");
    if (known == m_name)
        return;
    m_name = known;
    // dark() reads m_name, so the name has to be assigned before the palette is picked.
    m_palette = dark() ? kDark : kLight;
    emit changed();
}

} // namespace wycenix
