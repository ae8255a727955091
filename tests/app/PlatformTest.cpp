/*
 * Checks the pieces between the application and the desktop: which addresses may be opened, the
 * scripted dialogs, file drops on a window, and the drawn icons. No user action is needed, since
 * drag events are made by hand and sent to the window. The signals they cause are collected as
 * strings in one list, so the tests compare their order as well as their content.
 */
#include "platform/ExternalUrl.h"
#include "platform/ScriptedPlatformServices.h"
#include "platform/WindowFileDrop.h"
#include "shell/IconProvider.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>
#include <gtest/gtest.h>

namespace wycenix {
namespace {

TEST(ExternalUrl, OpensOnlyWebMailAndPhoneAddresses)
{
    // QUrl turns the scheme into lower case while parsing, so the address in capitals passes too.
    for (const char* url : {"https://openrouter.ai/keys", "http://example.com", "mailto:biuro@firma.pl",
                            "tel:+48123456789", "HTTPS://EXAMPLE.COM"})
        EXPECT_TRUE(isOpenableUrl(QUrl(QString::fromUtf8(url)))) << url;
    // Other schemes, a Windows path and an address with no scheme at all: the check has to name
    // what is allowed, not what is forbidden.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://serwer/dane",
                            "C:\\Windows\\calc.exe", "", "ftp://example.com"})
        EXPECT_FALSE(isOpenableUrl(QUrl(QString::fromUtf8(url)))) << url;
}

TEST(ScriptedPlatformServices, GivesTheDefaultTitles)
{
    ScriptedPlatformServices platform;
    platform.alert(QStringLiteral("Zapisano."));
    // Without a queued answer a confirmation counts as refused.
    EXPECT_FALSE(platform.confirm(QStringLiteral("Usunąć?")));
    ASSERT_EQ(platform.shown.size(), 2);
    EXPECT_EQ(platform.shown[0].title, QStringLiteral("Wycenix"));
    EXPECT_EQ(platform.shown[1].title, QStringLiteral("Potwierdź"));
}

// Both signals write to the same list, so a test can see which came first, for example the end of
// a hover before the paths.
class WindowFileDropTest : public ::testing::Test {
protected:
    WindowFileDropTest()
    {
        drop.watch(&window);
        QObject::connect(&drop, &WindowFileDrop::hoverChanged, [this](bool hovering) {
            calls.append(hovering ? QStringLiteral("hover:true") : QStringLiteral("hover:false"));
        });
        QObject::connect(&drop, &WindowFileDrop::filesDropped, [this](const QStringList& paths) {
            calls.append(QStringLiteral("paths:") + paths.join(u'|'));
        });
    }

    // sendEvent delivers before it returns, so the local `mime` outlives its use and `calls` is
    // complete when this method ends. Leaving carries no data, and `urls` is ignored then.
    void send(QEvent::Type type, const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&window, &leave);
        } else if (type == QEvent::Drop) {
            QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &event);
        } else {
            // The type is passed on, so this one class serves for both entering and moving.
            QDragMoveEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier, type);
            QCoreApplication::sendEvent(&window, &event);
        }
    }

    QWindow window;
    WindowFileDrop drop;
    QStringList calls;
};

TEST_F(WindowFileDropTest, ReportsHoverThenThePathsOfADrop)
{
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/dane/wałek.pdf")),
                            QUrl::fromLocalFile(QStringLiteral("/dane/korpus.step"))};
    send(QEvent::DragEnter, files);
    send(QEvent::DragMove, files);
    send(QEvent::Drop, files);
    // Moving reports the hover again. The drop ends the hover first and then hands over the paths.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("hover:true"), QStringLiteral("hover:true"),
                                  QStringLiteral("hover:false"),
                                  QStringLiteral("paths:/dane/wałek.pdf|/dane/korpus.step")}));
}

TEST_F(WindowFileDropTest, LeavingEndsTheHoverWithoutPaths)
{
    send(QEvent::DragEnter, {QUrl::fromLocalFile(QStringLiteral("/dane/a.pdf"))});
    send(QEvent::DragLeave, {});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("hover:true"), QStringLiteral("hover:false")}));
}

TEST(IconProvider, DrawsBuiltInIconsInTheAskedColourAndNothingElse)
{
    IconProvider icons;
    QSize size;
    // The id is the icon's name, a slash and the colour as hex digits, here pure red. The provider
    // writes the picture's size to `size`.
    const QImage offers = icons.requestImage(QStringLiteral("offers/ff0000"), &size, QSize(48, 48));
    EXPECT_EQ(size, QSize(48, 48));
    bool red = false;
    // One nearly opaque, clearly red pixel is enough, and both loops stop there. The thresholds
    // leave room for smoothed edges.
    for (int y = 0; y < offers.height() && !red; ++y)
        for (int x = 0; x < offers.width() && !red; ++x)
            red = offers.pixelColor(x, y).alpha() > 200 && offers.pixelColor(x, y).red() > 200 &&
                  offers.pixelColor(x, y).green() < 60;
    EXPECT_TRUE(red);

    for (const char* id : {"../qml/Main", "nope/ff0000", "/etc/passwd"}) {
        // An unknown name, or one shaped like a path, gives a picture that is transparent in the
        // middle.
        const QImage empty = icons.requestImage(QString::fromUtf8(id), &size, QSize(8, 8));
        EXPECT_EQ(empty.pixelColor(4, 4).alpha(), 0) << id;
    }
}

} // namespace
} // namespace wycenix
