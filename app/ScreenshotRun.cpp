#include "ScreenshotRun.h"

#include "AppContext.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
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

// A screen reading files (drawings, models) is waited for this long at most.
constexpr int kBusyLimitMs = 60'000;
constexpr int kBusyPollMs = 100;

QObject* shownScreen(QQuickWindow& window)
{
    const auto* loader = window.findChild<QObject*>(QStringLiteral("screenLoader"));
    return loader != nullptr ? loader->property("item").value<QObject*>() : nullptr;
}

// Turns on the screen's property `name`; false when the screen has none of that name.
bool switchOn(QQuickWindow& window, const QString& name)
{
    QObject* screen = shownScreen(window);
    return screen != nullptr && screen->metaObject()->indexOfProperty(qUtf8Printable(name)) >= 0 &&
           screen->setProperty(qUtf8Printable(name), true);
}

// Takes the picture once the screen's `busy` (where it has one) is false, then lets it settle.
void grabWhenIdle(QQuickWindow& window, const QString& file, int waitedMs = 0)
{
    QObject* screen = shownScreen(window);
    if (screen != nullptr && screen->property("busy").toBool() && waitedMs < kBusyLimitMs) {
        QTimer::singleShot(kBusyPollMs, &window,
                           [&window, file, waitedMs] { grabWhenIdle(window, file, waitedMs + kBusyPollMs); });
        return;
    }
    const int settleMs = waitedMs > 0 ? kSettleMs : 0;
    QTimer::singleShot(settleMs, &window, [&window, file] { grabInto(window, file); });
}

// Types the texts left, one per turn of the event loop (the screen answers each Enter first), then
// takes the picture once the screen has settled after the last.
void typeThenGrab(QQuickWindow& window, const QString& file, QStringList typed)
{
    if (typed.isEmpty()) {
        grabWhenIdle(window, file);
        return;
    }
    typeLikeScanner(window, typed.takeFirst());
    QTimer::singleShot(typed.isEmpty() ? kSettleMs : 0, &window,
                       [&window, file, typed] { typeThenGrab(window, file, typed); });
}

void sendKey(QQuickWindow& window, int key, const QString& text)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &event);
    }
}

} // namespace

void typeLikeScanner(QQuickWindow& window, const QString& text)
{
    for (const QChar character : text)
        sendKey(window, Qt::Key_unknown, QString(character));
    sendKey(window, Qt::Key_Return, QStringLiteral("\r"));
}

void screenshotWhenStarted(AppContext& context, QQuickWindow& window, const QString& route,
                           const QString& file, const ScreenshotInput& input)
{
    const auto shoot = [&context, &window, route, file, input] {
        const QString path = route.section(u'#', 0, 0);
        const QString property = route.section(u'#', 1);
        context.router()->navigate(path);
        if (!property.isEmpty() && !switchOn(window, property)) {
            qCritical("Ekran %s nie ma właściwości %s", qUtf8Printable(path), qUtf8Printable(property));
            QCoreApplication::exit(1);
            return;
        }
        if (!input.dropped.isEmpty())
            emit context.fileDrop()->filesDropped(input.dropped);
        // The screen takes its focus once it is shown, so keys wait until it has settled.
        QTimer::singleShot(kSettleMs, &window,
                           [&window, file, typed = input.typed] { typeThenGrab(window, file, typed); });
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
