/*
 * Carries out the program's requests for message boxes, file pickers, opening, revealing and
 * dragging through Qt's dialogs and desktop services. Dialogs and drags hold the caller until the
 * user is done. A cancelled pick comes back as nullopt or an empty list, a refused opening as
 * false. Web addresses must pass isOpenableUrl, while openPath and revealItem build file URLs
 * themselves, which that check would refuse.
 */
#include "NativePlatformServices.h"

#include "ExternalUrl.h"

#include <QDesktopServices>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace wycenix {

namespace {

QString titleOr(const QString& title, const char* fallback)
{
    // Fallbacks are read as UTF-8 because they may hold Polish letters, as in "Potwierdź".
    return title.isEmpty() ? QString::fromUtf8(fallback) : title;
}

// File managers that can select an item; any other desktop gets the containing folder opened.
bool revealWithFileManager(const QFileInfo& item)
{
    const QString uri = QUrl::fromLocalFile(item.absoluteFilePath()).toString();
    const QStringList call{QStringLiteral("--session"),
                           QStringLiteral("--dest=org.freedesktop.FileManager1"),
                           QStringLiteral("--type=method_call"),
                           QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                           QStringLiteral("array:string:") + uri,
                           QStringLiteral("string:")};
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    // Without dbus-send on the search path this is false, and revealItem opens a folder instead.
    return !dbusSend.isEmpty() && QProcess::startDetached(dbusSend, call);
}

} // namespace

void NativePlatformServices::alert(const QString& message, const QString& title)
{
    QMessageBox box(QMessageBox::Information, titleOr(title, "Wycenix"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // texts from outside (file names, update notes) are never markup
    box.exec();
}

bool NativePlatformServices::confirm(const QString& message, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, titleOr(title, "Potwierdź"), message);
    box.setTextFormat(Qt::PlainText);
    const QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole));
    box.exec();
    // Only a click on "Tak" confirms; Enter lands on the default "Nie", and closing the box also
    // gives false.
    return box.clickedButton() == yes;
}

std::optional<QString> NativePlatformServices::pickFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Wybierz folder"));
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

QStringList NativePlatformServices::pickDrawings()
{
    return QFileDialog::getOpenFileNames(nullptr, QStringLiteral("Wybierz rysunki"), {},
                                         QStringLiteral("Rysunki (*.pdf *.step *.stp)"));
}

std::optional<QString> NativePlatformServices::pickImage()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Wybierz obraz"), {},
                                                      QStringLiteral("Obrazy (*.png *.jpg *.jpeg *.svg)"));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

bool NativePlatformServices::openUrl(const QString& url)
{
    const QUrl address(url);
    // The check runs first, so a refused address never reaches the desktop.
    return isOpenableUrl(address) && QDesktopServices::openUrl(address);
}

bool NativePlatformServices::openPath(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool NativePlatformServices::revealItem(const QString& path)
{
    const QFileInfo item(path);
    if (!item.exists())
        return false;
    // The fallback opens a folder itself but a file's parent: for /a/b.pdf it opens /a.
    return revealWithFileManager(item) || QDesktopServices::openUrl(QUrl::fromLocalFile(
                                              item.isDir() ? item.absoluteFilePath() : item.absolutePath()));
}

void NativePlatformServices::startFileDrag(const QString& path, const QString& iconPath)
{
    auto* mime = new QMimeData;
    // The path is made absolute because the receiving program may have another working directory.
    mime->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    // Serves as the drag's source when there is no window. Declared before the drag, it is
    // destroyed after it; the other way round it would delete the drag as its child.
    QObject windowless;
    QDrag drag(m_window ? static_cast<QObject*>(m_window.data()) : &windowless);
    drag.setMimeData(mime);
    const QString icon = iconPath.isEmpty() ? QStringLiteral(":/Wycenix/icons/logo.svg") : iconPath;
    const QPixmap pixmap = QIcon(icon).pixmap(32, 32);
    if (!pixmap.isNull())
        drag.setPixmap(pixmap);
    // Only copying is offered, so a drop target is not invited to move the file away.
    drag.exec(Qt::CopyAction);
}

} // namespace wycenix
