#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace wycenix {

// What the application asks of the desktop: dialogs, choosers, the opener and dragging a file
// out of the window. The application uses the native implementation; tests and headless runs
// use a scripted one. Every call is modal and answers when the user has answered.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Message box of the information kind; an empty title means "Wycenix".
    virtual void alert(const QString& message, const QString& title = {}) = 0;
    // Yes/no question of the warning kind; an empty title means "Potwierdź". True for yes.
    virtual bool confirm(const QString& message, const QString& title = {}) = 0;

    // One folder; nullopt when cancelled.
    virtual std::optional<QString> pickFolder() = 0;
    // Several drawing files (filter "Rysunki": pdf, step, stp); empty when cancelled.
    virtual QStringList pickDrawings() = 0;
    // One image file; nullopt when cancelled.
    virtual std::optional<QString> pickImage() = 0;

    // Opens an address with the system handler; only http, https, mailto and tel are allowed.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a file or folder with its default application.
    virtual bool openPath(const QString& path) = 0;
    // Shows the item selected in the system file manager.
    virtual bool revealItem(const QString& path) = 0;

    // Starts an operating-system drag of one file out of the window; an empty icon path means
    // the default drag icon.
    virtual void startFileDrag(const QString& path, const QString& iconPath = {}) = 0;
};

} // namespace wycenix
