/*
 * Filters a window's drag events and turns them into two signals. Entering, moving and dropping
 * share localPaths, which keeps only URLs of local files, so web links don't count as files.
 */
#include "WindowFileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace wycenix {

namespace {

QStringList localPaths(const QMimeData* mime)
{
    QStringList paths;
    if (mime == nullptr)
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

void WindowFileDrop::watch(QObject* window)
{
    window->installEventFilter(this);
}

bool WindowFileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        // A drag without local files is left unaccepted and passed on, and no hovering is
        // reported.
        if (localPaths(drag->mimeData()).isEmpty())
            return QObject::eventFilter(watched, event);
        drag->acceptProposedAction();
        emit hoverChanged(true);
        return true;
    }
    case QEvent::DragLeave:
        emit hoverChanged(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localPaths(drop->mimeData());
        // Even a drop without local files is consumed and ends the hovering; it just emits no
        // filesDropped.
        drop->acceptProposedAction();
        emit hoverChanged(false);
        if (!paths.isEmpty())
            emit filesDropped(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace wycenix
