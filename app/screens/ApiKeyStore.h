#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class PlatformBridge;

// The user's AI service key, kept per user by the core (get/set_openrouter_config). Typing on
// the settings screen saves 500 ms after the last keystroke; the save belongs to this store, not
// to the screen, so it still happens when the screen has been left in the meantime. The key
// itself is never logged or shown in a message; a failed read or save is, with the core's text,
// in `message`.
class ApiKeyStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ApiKeyStore belongs to the application context")
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    static constexpr int kSaveDelayMs = 500;

    explicit ApiKeyStore(PlatformBridge& bridge, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    QString message() const { return m_message; }

    // The stored key, "" when there is none; "" with the failure in `message` when it cannot be
    // read.
    Q_INVOKABLE QString read();
    // Keeps the typed text and saves it (trimmed) once typing has paused.
    Q_INVOKABLE void edit(const QString& text);
    // Saves the key (trimmed; blanks store the empty key) at once. False when the core failed,
    // with the failure in `message`.
    bool store(const QString& text);
    // Saves typing that is still waiting for its pause, at once. False when the core failed.
    bool flush();

signals:
    void stateChanged();

private:
    bool saveTyped();
    void setMessage(QString message);

    PlatformBridge& m_bridge;
    QTimer m_timer;
    QString m_typed;
    bool m_busy = false;
    QString m_message;
};

} // namespace wycenix
