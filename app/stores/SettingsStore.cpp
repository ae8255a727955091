/*
 * Moves one settings record between memory and the settings document of the current workspace.
 * `start`, `reload` and `chooseWorkspace` read it through `load`, set the workspace markers and
 * publish it; `patch` and `update` publish a changed copy and restart a timer whose timeout saves
 * a snapshot. Writing goes through `persist`, which compares the record's workspace with two
 * markers, one for settings that could not be read and one for a damaged document, before it
 * touches the disk. The markers must therefore be right before a write is attempted.
 */
#include "stores/SettingsStore.h"

#include "platform/PlatformBridge.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/core/Workspace.h"
#include "wycenix/domain/JsonFields.h"

#include <QDebug>
#include <chrono>
#include <filesystem>

namespace wycenix {
namespace {

// `load` appends ".json" to this name to recognise a damage failure, so it has to stay in step
// with `kDocument`.
constexpr const char* kCollection = "settings";

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

constexpr const char* kDocument = "settings.json";

QString documentPath(const std::string& workspace)
{
    return fromUtf8((std::filesystem::path(workspace) / kDocument).string());
}

} // namespace

// `m_theme` can be taken from `m_settings` here because `m_settings` is declared earlier and so
// already holds the defaults.
SettingsStore::SettingsStore(PlatformBridge& bridge, QObject* parent)
    : QObject(parent), m_bridge(bridge), m_theme(fromUtf8(m_settings.theme))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &SettingsStore::saveSnapshot);
}

void SettingsStore::start()
{
    if (m_started)
        return;
    // Set before any reading, so a second call made from a slot during the start returns at once;
    // `m_ready` follows only at the end.
    m_started = true;

    std::optional<std::string> workspace;
    AppSettings record = defaultSettings();
    // Without a remembered path the start goes on with the defaults and no workspace, and
    // `persist` then writes nothing.
    if (auto path = m_bridge.getWorkspacePath(); !path) {
        setNotice(QStringLiteral("Nie udało się odczytać, który obszar roboczy był wybrany: %1")
                      .arg(fromUtf8(path.error())));
    } else {
        workspace = path.value();
    }
    if (workspace) {
        if (auto loaded = load(*workspace)) {
            record = std::move(loaded.value().settings);
            if (loaded.value().damaged)
                m_damagedWorkspace = workspace;
            setNotice(loaded.value().notice);
        } else {
            readFailed(*workspace, loaded.error());
        }
    }
    // The stored document carries no workspace path, so it is filled in from the folder that was
    // read.
    record.workspacePath = workspace;
    publish(std::move(record));
    applyTheme(fromUtf8(m_settings.theme));
    // Raised before the signal, so a slot that calls `whenReady` again has its callback run
    // directly.
    m_ready = true;
    emit readyChanged();
}

// The marker makes `persist` refuse this workspace, which keeps the defaults in memory from
// overwriting settings nobody has seen.
void SettingsStore::readFailed(const std::string& workspace, const std::string& error)
{
    m_unwritableWorkspace = workspace;
    setNotice(QStringLiteral("Nie udało się odczytać ustawień obszaru roboczego: %1. Do ponownego "
                             "wczytania zmiany ustawień nie będą zapisywane, aby nie zastąpić zapisanych.")
                  .arg(fromUtf8(error)));
}

bool SettingsStore::reload()
{
    // With no unread workspace there is nothing to repeat, and the answer is true without touching
    // the disk.
    if (!m_unwritableWorkspace)
        return true;
    // A copy, because the marker is reset below while the path is still needed.
    const std::string workspace = *m_unwritableWorkspace;
    auto loaded = load(workspace);
    if (!loaded) {
        readFailed(workspace, loaded.error());
        return false;
    }
    // What was changed meanwhile was never written and gives way to the settings as stored.
    m_saveTimer.stop();
    m_pendingSave.reset();
    setSaveFailure({});
    m_unwritableWorkspace.reset();
    m_damagedWorkspace = loaded.value().damaged ? std::optional<std::string>(workspace) : std::nullopt;
    AppSettings record = std::move(loaded.value().settings);
    record.workspacePath = workspace;
    publish(std::move(record));
    setNotice(loaded.value().notice);
    applyTheme(fromUtf8(m_settings.theme));
    return true;
}

QString SettingsStore::notice() const
{
    // With at most one message present, joining the two gives that message or an empty text; with
    // both, each gets its own line.
    if (m_saveFailure.isEmpty() || m_notice.isEmpty())
        return m_notice + m_saveFailure;
    return m_notice + QLatin1Char('\n') + m_saveFailure;
}

void SettingsStore::whenReady(QObject* context, std::function<void()> callback)
{
    if (m_ready) {
        callback();
        return;
    }
    // The connection fires once and ends with `context`, so a callback whose context is destroyed
    // before the store is ready does not run.
    connect(this, &SettingsStore::readyChanged, context, std::move(callback), Qt::SingleShotConnection);
}

QString SettingsStore::workspace() const
{
    return fromUtf8(m_settings.workspacePath.value_or(std::string()));
}

void SettingsStore::patch(const Json& changes)
{
    publish(patchSettings(m_settings, changes));
    // Read from `changes`, not from the record, so a patch without a theme leaves the applied one
    // alone.
    if (const std::string theme = textOr(changes, "theme", ""); !theme.empty())
        applyTheme(fromUtf8(theme));
    scheduleSave();
}

void SettingsStore::update(const std::function<void(AppSettings&)>& change)
{
    AppSettings record = m_settings;
    change(record);
    // Compared before `publish`, which moves the record away and replaces the old theme it is
    // compared with.
    const bool themeChanged = record.theme != m_settings.theme && !record.theme.empty();
    publish(std::move(record));
    if (themeChanged)
        applyTheme(fromUtf8(m_settings.theme));
    scheduleSave();
}

// Stopping the timer and dropping the snapshot keeps the deferred save from writing again after
// this one.
Result<void> SettingsStore::flush()
{
    m_saveTimer.stop();
    m_pendingSave.reset();
    return persist(m_settings);
}

Result<std::optional<QString>> SettingsStore::chooseWorkspace()
{
    const std::optional<QString> picked = m_bridge.pickFolder();
    // Cancelling is a success holding no folder, which callers can tell apart from an error.
    if (!picked)
        return std::optional<QString>();
    const std::string path = picked->toStdString();
    if (auto created = m_bridge.initWorkspace(path); !created)
        return Error{created.error()};
    if (auto remembered = m_bridge.setWorkspacePath(path); !remembered)
        return Error{remembered.error()};
    // A change still waiting for its save goes to the workspace it was made in, now, so that it
    // cannot land later over the settings about to be read.
    if (m_pendingSave)
        saveSnapshot();
    // Read before the markers and the record change, so a failure leaves them describing the
    // previous workspace.
    auto loaded = load(path);
    if (!loaded)
        return Error{loaded.error()};
    AppSettings record = std::move(loaded.value().settings);
    record.workspacePath = path;
    m_saveTimer.stop();
    m_pendingSave.reset();
    m_unwritableWorkspace.reset();
    m_damagedWorkspace = loaded.value().damaged ? std::optional<std::string>(path) : std::nullopt;
    // A refusal applied to the earlier choice of workspace; after a new choice the question may be
    // asked again, even for the same folder.
    m_replacingDeclined = false;
    publish(std::move(record));
    setNotice(loaded.value().notice);
    applyTheme(fromUtf8(m_settings.theme));
    // A damaged document is replaced only on a change the user makes, and only when agreed.
    if (!m_damagedWorkspace)
        (void)persist(m_settings);
    return picked;
}

// Has three outcomes: a usable or absent document gives its settings over the defaults, a damaged
// one gives the defaults with a notice, and any other read failure is an error. Being const, it
// leaves markers and notices to the caller.
Result<SettingsStore::Loaded> SettingsStore::load(const std::string& path) const
{
    if (path.empty())
        return Loaded{defaultSettings(), {}};
    auto text = m_bridge.readCollection(path, kCollection);
    // A failure that reports damage is let through, and its text becomes the defect shown in the
    // notice.
    if (!text && !isDamagedDocumentFailure(text.error(), std::string(kCollection) + ".json"))
        return Error{text.error()};
    const std::string stored = text ? text.value().value_or(std::string()) : std::string();
    const std::optional<std::string> defect = text ? documentDefect(stored) : text.error();
    if (!defect)
        return Loaded{
            // Empty text is turned into a JSON null, since parsing it would yield a discarded
            // value; the last argument turns parse exceptions off.
            settingsFromDocument(stored.empty() ? Json(nullptr) : Json::parse(stored, nullptr, false)), {}};
    return Loaded{defaultSettings(),
                  QStringLiteral("Plik ustawień jest uszkodzony: %1 (%2). Program działa na ustawieniach "
                                 "domyślnych tylko w pamięci, a plik pozostaje bez zmian. Przed pierwszym "
                                 "zapisem ustawień program zapyta o zgodę i zachowa uszkodzony plik jako "
                                 "kopię settings.json.damaged-<czas UTC>.")
                      .arg(documentPath(path), fromUtf8(*defect)),
                  true};
}

// True means the copy exists and the marker is cleared, so later writes skip the question. An
// error leaves the marker set, and the next write asks again.
Result<bool> SettingsStore::mayReplaceDamagedDocument(const std::string& workspace)
{
    if (m_replacingDeclined)
        return false;
    // Taken once, before the question, so the name the user agrees to and the copy made afterwards
    // use the same stamp.
    const std::string stamp = keptCopyStamp(std::chrono::system_clock::now());
    const QString question =
        QStringLiteral("Plik ustawień %1 jest uszkodzony. Zapisanie ustawień zastąpi go tymi, które są "
                       "teraz w programie: katalogi, klienci i użytkownicy są domyślne, o ile ich nie "
                       "zmieniono. Uszkodzony plik zostanie zachowany jako %2.\n\nZapisać ustawienia?")
            .arg(documentPath(workspace), fromUtf8(keptCopyName(kDocument, stamp)));
    if (!m_bridge.confirm(question, QStringLiteral("Uszkodzony plik ustawień"))) {
        m_replacingDeclined = true;
        setNotice(QStringLiteral("Plik ustawień jest uszkodzony: %1. Nie zgodzono się go zastąpić, więc "
                                 "zmiany ustawień obowiązują tylko do zamknięcia programu, a plik "
                                 "pozostaje bez zmian.")
                      .arg(documentPath(workspace)));
        return false;
    }
    auto kept = m_bridge.keepDamagedCollection(workspace, kCollection, stamp);
    if (!kept)
        return Error{"nie udało się zachować kopii uszkodzonego pliku ustawień: " + kept.error()};
    // Cleared only after the copy was kept; earlier, a failed copy would let the next write
    // replace the damaged document.
    m_damagedWorkspace.reset();
    setNotice(QStringLiteral("Uszkodzony plik ustawień zachowano jako %1 w obszarze roboczym.")
                  .arg(fromUtf8(kept.value())));
    return true;
}

Result<void> SettingsStore::persist(const AppSettings& record)
{
    // A record without a workspace has nowhere to go, which counts as success.
    if (!record.workspacePath || record.workspacePath->empty())
        return {};
    if (record.workspacePath == m_damagedWorkspace) {
        const Result<bool> mayReplace = mayReplaceDamagedDocument(*record.workspacePath);
        if (!mayReplace) {
            qWarning().noquote() << "[Settings] persist failed:" << fromUtf8(mayReplace.error());
            return Error{mayReplace.error()};
        }
        // A refusal is also answered as success, so it raises no save failure.
        if (!mayReplace.value())
            return {};
    }
    // For an unread workspace an error stands in for the write, so it is logged and shown like a
    // failed one.
    Result<void> written =
        record.workspacePath == m_unwritableWorkspace
            ? Result<void>(
                  Error{"ustawienia tego obszaru roboczego nie zostały odczytane, więc nie są zapisywane"})
            : m_bridge.writeJson(*record.workspacePath, kCollection, settingsDocument(record));
    if (!written) {
        qWarning().noquote() << "[Settings] persist failed:" << fromUtf8(written.error());
        setSaveFailure(QStringLiteral("Nie udało się zapisać ustawień: %1. Zmiany są zachowane w programie "
                                      "i zostaną zapisane przy ponowieniu lub następnej zmianie.")
                           .arg(fromUtf8(written.error())));
    } else {
        // A successful write withdraws the earlier failure message, and `saveFailed` turns false
        // again.
        setSaveFailure({});
    }
    return written;
}

void SettingsStore::applyTheme(const QString& theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    emit themeChanged();
}

void SettingsStore::publish(AppSettings record)
{
    // Worked out before the move overwrites the old path; workspaceChanged is emitted last, when
    // the new record is already readable.
    const bool workspaceMoved = record.workspacePath != m_settings.workspacePath;
    m_settings = std::move(record);
    emit settingsChanged();
    if (workspaceMoved)
        emit workspaceChanged();
}

void SettingsStore::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

// Shares noticeChanged with `setNotice`, because `notice` joins both texts.
void SettingsStore::setSaveFailure(const QString& failure)
{
    if (failure == m_saveFailure)
        return;
    m_saveFailure = failure;
    emit noticeChanged();
}

// Keeps the whole record with its workspace path, so the save goes where the change was made. Each
// call restarts the 300 ms wait: changes at 0, 200 and 250 ms lead to one write at about 550 ms,
// holding the last state.
void SettingsStore::scheduleSave()
{
    m_pendingSave = m_settings;
    m_saveTimer.start();
}

void SettingsStore::saveSnapshot()
{
    // The timer has already stopped after a timeout, but `chooseWorkspace` calls this directly
    // while it may still be running.
    m_saveTimer.stop();
    if (!m_pendingSave)
        return;
    // Taken out and cleared before `persist`, so a change scheduled while the write or its
    // question is under way keeps its own pending save.
    const AppSettings snapshot = std::move(*m_pendingSave);
    m_pendingSave.reset();
    (void)persist(snapshot);
}

} // namespace wycenix
