#pragma once

#include <QObject>
#include <QStringList>

namespace wycenix {

// Files dragged from outside onto the window: enter and over report hovering, leave ends it,
// a drop ends it and then hands over the full paths of the dropped files. Installed as an
// event filter on the window, so every screen sees the same drops.
class WindowFileDrop : public QObject {
    Q_OBJECT

public:
    explicit WindowFileDrop(QObject* parent = nullptr) : QObject(parent) {}

    // Starts watching `window`'s drag-and-drop events.
    void watch(QObject* window);

signals:
    void hoverChanged(bool hovering);
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace wycenix
