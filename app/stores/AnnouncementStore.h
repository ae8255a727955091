#pragma once

#include "wycenix/core/CommandTable.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <filesystem>
#include <functional>
#include <optional>

namespace wycenix {

// The maker's announcements: the records of the last successful `fetch_messages`, less those the
// user closed on this workstation. The closed ids are kept per user as a JSON array in the file
// given (in the per-user data directory); ids are never removed from it.
class AnnouncementStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AnnouncementStore belongs to the application context")
    // One map per visible announcement, in the reply's order: id, html (sanitised), tone ("info",
    // "warning", "success" or "" for any other level), icon, dismissible, buttonText, buttonUrl
    // (both empty unless both were given).
    Q_PROPERTY(QVariantList visible READ visible NOTIFY visibleChanged)

public:
    // Starts `fetch_messages` and calls `done` with its answer, on any thread.
    using Fetch = std::function<void(std::function<void(Result<Json>)> done)>;

    static constexpr const char* kDismissedFileName = "dismissed-announcements.json";

    // `fetch` empty: nothing is ever fetched (no configuration service configured). Without a
    // file, closing still hides the card for this run.
    AnnouncementStore(Fetch fetch, std::optional<std::filesystem::path> dismissedFile,
                      QObject* parent = nullptr);

    QVariantList visible() const { return m_visible; }

    // Asks for the current announcements; a failure keeps the previous list and shows nothing.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void dismiss(const QString& id);

    // `fetch_messages` of `commands` as a network task; nothing when the installation names no
    // configuration service, so that nothing is sent anywhere.
    static Fetch fetchThrough(const CommandTable& commands);
    // The file of closed ids in the per-user data directory; nothing when there is none.
    static std::optional<std::filesystem::path> dismissedFileIn(const CoreContext& context);

    // What a successful reply sets (used by refresh; the reply's records as the core answers them).
    void setMessages(const Json& records);

signals:
    void visibleChanged();

private:
    void recompute();

    Fetch m_fetch;
    std::optional<std::filesystem::path> m_dismissedFile;
    Json m_messages = Json::array();
    QSet<QString> m_dismissed;
    QVariantList m_visible;
};

} // namespace wycenix
