#pragma once

#include "PlatformServices.h"

#include <QPointer>
#include <QWindow>

namespace wycenix {

// The desktop's own dialogs, choosers, opener and drag-out. Needs a QApplication.
class NativePlatformServices : public PlatformServices {
public:
    // The window that parents the dialogs and starts drags; may be set once it exists.
    void setWindow(QWindow* window) { m_window = window; }

    void alert(const QString& message, const QString& title = {}) override;
    bool confirm(const QString& message, const QString& title = {}) override;
    std::optional<QString> pickFolder() override;
    QStringList pickDrawings() override;
    std::optional<QString> pickImage() override;
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;
    bool revealItem(const QString& path) override;
    void startFileDrag(const QString& path, const QString& iconPath = {}) override;

private:
    QPointer<QWindow> m_window;
};

} // namespace wycenix
