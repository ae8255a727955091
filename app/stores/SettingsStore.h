#pragma once

#include "wycenix/core/Result.h"
#include "wycenix/domain/AppSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace wycenix {

class PlatformBridge;

// The settings of the current workspace (catalogs, clients, company, users, theme, base currency,
// default margin), held in memory as one AppSettings record and written back to the workspace's
// `settings` collection 300 ms after the last change. Every change publishes a whole new record
// and emits settingsChanged. Other stores read clients and the active user from here.
class SettingsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString workspace READ workspace NOTIFY workspaceChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    static constexpr int kSaveDelayMs = 300;

    // A record read from a workspace, and what the user should learn about its document ("" when
    // there is nothing to tell). `damaged`: the document is damaged and the record is the defaults.
    struct Loaded {
        AppSettings settings;
        QString notice;
        bool damaged = false;
    };

    explicit SettingsStore(PlatformBridge& bridge, QObject* parent = nullptr);

    // Reads the remembered workspace and its settings, publishes them and becomes ready; runs
    // once. Until then `settings` holds the defaults. Always ends ready: a workspace whose settings
    // cannot be read leaves the defaults in place, a notice, and no writes to that workspace.
    void start();
    bool ready() const { return m_ready; }
    // Calls `callback` once the store is ready: at once when it already is.
    void whenReady(QObject* context, std::function<void()> callback);

    const AppSettings& settings() const { return m_settings; }
    QString workspace() const;
    QString theme() const { return m_theme; }
    // A Polish message about a settings document that could not be used or written; "" when
    // there is none.
    QString notice() const;
    // The workspace's settings could not be read (a share not connected, a file that cannot be
    // read): the record is the defaults and nothing is written there until `reload` reads them.
    bool settingsUnread() const { return m_unwritableWorkspace.has_value(); }
    // Reads the current workspace's settings again after they could not be read; publishes them
    // when they now read. False while they still cannot be read (the notice says why).
    bool reload();
    // The last write of the settings failed: the record waits in memory for the next write
    // (a change, `flush`), and the notice tells why.
    bool saveFailed() const { return !m_saveFailure.isEmpty(); }
    // The workspace's `settings.json` is damaged and still in place: the record is the defaults,
    // held in memory until the user agrees to replace the document (its copy kept first).
    bool documentDamaged() const { return m_damagedWorkspace.has_value(); }

    const std::vector<Client>& clients() const { return m_settings.clients; }
    std::string activeUserName() const { return wycenix::activeUserName(m_settings); }

    // Replaces each top-level key given in `changes` whole, applies a non-empty `theme` at once
    // and schedules the save.
    void patch(const Json& changes);
    // The same for a typed change made on a copy of the record.
    void update(const std::function<void(AppSettings&)>& change);
    // Cancels a scheduled save and writes the current record now.
    Result<void> flush();
    // A change is waiting for its deferred save.
    bool hasPendingSave() const { return m_pendingSave.has_value(); }

    // Lets the user pick a workspace folder and switches to it: init_workspace, then
    // set_workspace_path, then its settings, published and written at once. Nothing when the user
    // cancelled; a failure leaves the previous record published. The caller reloads the other
    // stores.
    Result<std::optional<QString>> chooseWorkspace();
    // How a caller tells the user that choosing a workspace failed (the store itself tells nothing).
    static QString workspaceChoiceFailure(const std::string& error)
    {
        return QStringLiteral("Nie udało się wybrać folderu roboczego: %1")
            .arg(QString::fromStdString(error));
    }

    // The settings of the workspace at `path` over the defaults, not published. For a damaged
    // document (see DamagedDocument.h) the defaults, `damaged` and a notice; the document stays as
    // it is.
    Result<Loaded> load(const std::string& path) const;
    // Writes the record, with `workspacePath` null, to the workspace named in its `workspacePath`;
    // nothing without one. Over a damaged document the user is asked first, naming the copy that
    // will be kept; declined, nothing is written in this run (not a failure: the record lives in
    // memory, the notice says so). A failure is logged as "[Settings] persist failed:" and answered.
    Result<void> persist(const AppSettings& record);
    void applyTheme(const QString& theme);

signals:
    void settingsChanged();
    void readyChanged();
    void workspaceChanged();
    void themeChanged();
    void noticeChanged();

private:
    void publish(AppSettings record);
    // Asks to replace the damaged document; on yes keeps its copy first. False when nothing may be
    // written.
    Result<bool> mayReplaceDamagedDocument(const std::string& workspace);
    void setNotice(const QString& notice);
    void setSaveFailure(const QString& failure);
    // The notice of settings that could not be read from `workspace`.
    void readFailed(const std::string& workspace, const std::string& error);
    void scheduleSave();
    void saveSnapshot();

    PlatformBridge& m_bridge;
    AppSettings m_settings = defaultSettings();
    QString m_theme;
    QString m_notice;
    QString m_saveFailure;
    bool m_started = false;
    bool m_ready = false;
    // A workspace whose settings could not be read: writing there would replace them unseen.
    std::optional<std::string> m_unwritableWorkspace;
    // A workspace whose settings document is damaged and not yet replaced.
    std::optional<std::string> m_damagedWorkspace;
    // The user declined replacing the damaged document: nothing is written there in this run.
    bool m_replacingDeclined = false;
    QTimer m_saveTimer;
    std::optional<AppSettings> m_pendingSave;
};

} // namespace wycenix
