#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// The palettes "dark" (the default, shown before the settings have loaded) and "light".
// Switching `name` recolours the whole interface at once; the shared roles brand, violet,
// accent, warn and danger are the same in both. Text in those roles takes their *Text colours:
// the bright tones themselves on the dark surfaces, deeper ones on the light surfaces, where the
// tones would read too faintly (every text colour keeps a contrast of 4.5:1 there).
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceAlt READ surfaceAlt NOTIFY changed)
    Q_PROPERTY(QColor hover READ hover NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY changed)
    Q_PROPERTY(QColor textFaint READ textFaint NOTIFY changed)
    Q_PROPERTY(QColor brandSoft READ brandSoft NOTIFY changed)
    Q_PROPERTY(QColor warnSoft READ warnSoft NOTIFY changed)
    Q_PROPERTY(QColor brandText READ brandText NOTIFY changed)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QColor violetText READ violetText NOTIFY changed)
    Q_PROPERTY(QColor warnText READ warnText NOTIFY changed)
    Q_PROPERTY(QColor dangerText READ dangerText NOTIFY changed)
    Q_PROPERTY(QColor brand READ brand CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor warn READ warn CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor onBrand READ onBrand CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(int radius READ radius CONSTANT)
    Q_PROPERTY(QVariantMap statusColors READ statusColors NOTIFY changed)
    Q_PROPERTY(QVariantMap statusTextColors READ statusTextColors NOTIFY changed)

public:
    struct Palette {
        QColor background, sidebar, surface, surfaceAlt, hover, border, text, textMuted, textFaint, brandSoft,
            warnSoft, brandText, accentText, violetText, warnText, dangerText;
    };

    explicit Theme(QObject* parent = nullptr);

    QString name() const { return m_name; }
    // Unknown names fall back to "dark", as settings written by hand may hold anything.
    void setName(const QString& name);
    bool dark() const { return m_name == QLatin1String("dark"); }

    QColor background() const { return m_palette.background; }
    QColor sidebar() const { return m_palette.sidebar; }
    QColor surface() const { return m_palette.surface; }
    QColor surfaceAlt() const { return m_palette.surfaceAlt; }
    QColor hover() const { return m_palette.hover; }
    QColor border() const { return m_palette.border; }
    QColor text() const { return m_palette.text; }
    QColor textMuted() const { return m_palette.textMuted; }
    QColor textFaint() const { return m_palette.textFaint; }
    QColor brandSoft() const { return m_palette.brandSoft; }
    QColor warnSoft() const { return m_palette.warnSoft; }
    QColor brandText() const { return m_palette.brandText; }
    QColor accentText() const { return m_palette.accentText; }
    QColor violetText() const { return m_palette.violetText; }
    QColor warnText() const { return m_palette.warnText; }
    QColor dangerText() const { return m_palette.dangerText; }
    static QColor brand() { return QColor(0x4f, 0x8c, 0xff); }
    static QColor violet() { return QColor(0x7c, 0x5c, 0xff); }
    static QColor accent() { return QColor(0x19, 0xd3, 0xa2); }
    static QColor warn() { return QColor(0xff, 0xb0, 0x2e); }
    static QColor danger() { return QColor(0xff, 0x5e, 0x7a); }
    static QColor onBrand() { return QColor(Qt::white); }
    static QString fontFamily() { return QStringLiteral("Inter"); }
    static int radius() { return 10; }

    // Each status's colour: of an offer (draft faint, sent blue, accepted green, rejected red)
    // and of a production line (queued faint, in progress blue, outside violet, done green); a
    // property, so that bindings follow a change of theme.
    QVariantMap statusColors() const
    {
        return {{QStringLiteral("draft"), textFaint()},  {QStringLiteral("sent"), brand()},
                {QStringLiteral("accepted"), accent()},  {QStringLiteral("rejected"), danger()},
                {QStringLiteral("queued"), textFaint()}, {QStringLiteral("in_progress"), brand()},
                {QStringLiteral("external"), violet()},  {QStringLiteral("done"), accent()}};
    }
    // The same as text, or as the ground of a white symbol.
    QVariantMap statusTextColors() const
    {
        return {{QStringLiteral("draft"), textMuted()},     {QStringLiteral("sent"), brandText()},
                {QStringLiteral("accepted"), accentText()}, {QStringLiteral("rejected"), dangerText()},
                {QStringLiteral("queued"), textMuted()},    {QStringLiteral("in_progress"), brandText()},
                {QStringLiteral("external"), violetText()}, {QStringLiteral("done"), accentText()}};
    }

signals:
    void changed();

private:
    QString m_name;
    Palette m_palette;
};

} // namespace wycenix
