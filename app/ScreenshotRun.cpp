#include "ScreenshotRun.h"

#include "AppContext.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

namespace wycenix {

namespace {

// Time for bindings, images and layouts of the fresh screen to settle before the picture.
constexpr int kSettleMs = 600;

void grabInto(QQuickWindow& window, const QString& file)
{
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file, "PNG")) {
        qCritical("Nie udało się zapisać zrzutu ekranu: %s", qUtf8Printable(file));
        QCoreApplication::exit(1);
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace

void screenshotWhenStarted(AppContext& context, QQuickWindow& window, const QString& route,
                           const QString& file)
{
    const auto shoot = [&context, &window, route, file] {
        context.router()->navigate(route);
        QTimer::singleShot(kSettleMs, &window, [&window, file] { grabInto(window, file); });
    };
    if (context.started())
        QTimer::singleShot(0, &window, shoot);
    else
        QObject::connect(&context, &AppContext::startedChanged, &window, shoot, Qt::SingleShotConnection);
}

QSize parseWindowSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace wycenix
