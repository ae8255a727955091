/*
 * Reads the key through the bridge and delays the saving of typed text with a single-shot timer.
 * edit keeps the text and starts the timer; its timeout or an earlier flush leads to saveTyped,
 * which wraps store with the busy state and the message.
 */
#include "ApiKeyStore.h"

#include "platform/PlatformBridge.h"
#include "wycenix/domain/JsonFields.h"

namespace wycenix {

ApiKeyStore::ApiKeyStore(PlatformBridge& bridge, QObject* parent) : QObject(parent), m_bridge(bridge)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSaveDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &ApiKeyStore::saveTyped);
}

QString ApiKeyStore::read()
{
    const Result<Json> config = m_bridge.invoke("get_openrouter_config");
    if (!config) {
        setMessage(QString::fromStdString(config.error()));
        return {};
    }
    return QString::fromStdString(textOr(config.value(), "api_key", ""));
}

void ApiKeyStore::edit(const QString& text)
{
    m_typed = text;
    m_message.clear();
    emit stateChanged();
    // Starting a running timer restarts it: keystrokes at 0, 300 and 400 ms give one save at about
    // 900 ms.
    m_timer.start();
}

bool ApiKeyStore::store(const QString& text)
{
    const Result<Json> stored =
        m_bridge.invoke("set_openrouter_config", Json{{"apiKey", text.trimmed().toStdString()}});
    if (!stored)
        setMessage(QStringLiteral("Nie zapisano klucza API: ") + QString::fromStdString(stored.error()));
    return stored.ok();
}

bool ApiKeyStore::flush()
{
    // A stopped timer means no typing is waiting, which counts as success.
    if (!m_timer.isActive())
        return true;
    // Stopped before saving, so the same text isn't saved again by the timeout.
    m_timer.stop();
    return saveTyped();
}

bool ApiKeyStore::saveTyped()
{
    m_busy = true;
    emit stateChanged();
    const bool stored = store(m_typed);
    // On failure store has already set the message, which must stay.
    if (stored)
        m_message = QStringLiteral("Zapisano.");
    m_busy = false;
    emit stateChanged();
    return stored;
}

void ApiKeyStore::setMessage(QString message)
{
    m_message = std::move(message);
    emit stateChanged();
}

} // namespace wycenix
