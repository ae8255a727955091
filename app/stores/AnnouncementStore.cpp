/*
 * Keeps the fetched announcement records and the set of closed ids, and builds the visible cards
 * from both. refresh starts the fetch and brings the answer to the main thread, where setMessages
 * replaces the records; dismiss adds an id and writes the whole set to disk. Both paths go through
 * recompute, which builds the list anew, so records and closed ids may change in any order.
 */
#include "AnnouncementStore.h"

#include "wycenix/core/AtomicReplace.h"
#include "wycenix/domain/JsonFields.h"
#include "wycenix/domain/SafeMarkup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>
#include <fstream>
#include <sstream>

namespace wycenix {

namespace {

QSet<QString> readDismissed(const std::optional<std::filesystem::path>& file)
{
    QSet<QString> ids;
    if (!file)
        return ids;
    std::ifstream in(*file, std::ios::binary);
    // A file that cannot be opened, as before the first dismissal, counts as no closed ids.
    if (!in)
        return ids;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text gives a discarded value instead of throwing out
    // of the store's constructor.
    for (const std::string& id : textsOf(Json::parse(text.str(), nullptr, false)))
        ids.insert(QString::fromStdString(id));
    return ids;
}

QString textOf(const Json& record, const char* key)
{
    return QString::fromStdString(textOr(record, key, ""));
}

QVariantMap cardOf(const Json& record)
{
    const QString level = textOf(record, "level");
    // An unknown level loses its tone but still gets an icon: "urgent" yields tone "" and "ℹ".
    const bool known = level == QLatin1String("info") || level == QLatin1String("warning") ||
                       level == QLatin1String("success");
    const QString icon = level == QLatin1String("warning")   ? QStringLiteral("⚠")
                         : level == QLatin1String("success") ? QStringLiteral("✓")
                                                             : QStringLiteral("ℹ");
    const QString buttonText = textOf(record, "button_text");
    const QString buttonUrl = textOf(record, "button_url");
    const bool hasButton = !buttonText.isEmpty() && !buttonUrl.isEmpty();
    return {
        {QStringLiteral("id"), textOf(record, "id")},
        {QStringLiteral("html"),
         QString::fromStdString(sanitizeMarkup(textOf(record, "message").toStdString()))},
        {QStringLiteral("tone"), known ? level : QString()},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("dismissible"), boolOr(record, "dismissible", false)},
        {QStringLiteral("buttonText"), hasButton ? buttonText : QString()},
        {QStringLiteral("buttonUrl"), hasButton ? buttonUrl : QString()},
    };
}

} // namespace

// m_dismissed is read through the member m_dismissedFile, as the parameter has been moved from by
// then. This relies on the header declaring m_dismissedFile before m_dismissed.
AnnouncementStore::AnnouncementStore(Fetch fetch, std::optional<std::filesystem::path> dismissedFile,
                                     QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_dismissedFile(std::move(dismissedFile)),
      m_dismissed(readDismissed(m_dismissedFile))
{}

AnnouncementStore::Fetch AnnouncementStore::fetchThrough(const CommandTable& commands)
{
    if (commands.context().installation.configServiceUrl.empty())
        return {};
    // The table is captured by reference, so it must outlive the Fetch returned here.
    return [&commands](std::function<void(Result<Json>)> done) {
        commands.invokeAsync("fetch_messages", Json::object(), std::move(done));
    };
}

std::optional<std::filesystem::path> AnnouncementStore::dismissedFileIn(const CoreContext& context)
{
    if (!context.userDataDir)
        return std::nullopt;
    return *context.userDataDir / kDismissedFileName;
}

void AnnouncementStore::refresh()
{
    if (!m_fetch)
        return;
    // Turns null when the store is destroyed, so a late answer is dropped. The call is posted to
    // the application object, so the worker never has to dereference the store.
    QPointer<AnnouncementStore> self(this);
    m_fetch([self](Result<Json> reply) {
        // The answer comes from a worker thread; the store is only touched on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reply = std::move(reply)] {
                if (self && reply && reply.value().is_array())
                    self->setMessages(reply.value());
            },
            Qt::QueuedConnection);
    });
}

void AnnouncementStore::setMessages(const Json& records)
{
    m_messages = records;
    recompute();
}

void AnnouncementStore::dismiss(const QString& id)
{
    // The card is hidden before anything is written, so it goes away even if saving fails.
    m_dismissed.insert(id);
    recompute();
    if (!m_dismissedFile)
        return;
    // A QSet has no fixed order; sorting gives the same file text for the same ids.
    QStringList sorted = m_dismissed.values();
    sorted.sort();
    Json ids = Json::array();
    for (const QString& each : sorted)
        ids.push_back(each.toStdString());
    const Result<void> written = saveDocument(m_dismissedFile->parent_path(),
                                              m_dismissedFile->filename().string(), toDocumentText(ids));
    if (!written)
        qWarning("[Announcements] dismissal not stored: %s", written.error().c_str());
}

// Signals on every call, even when the list comes out unchanged.
void AnnouncementStore::recompute()
{
    QVariantList visible;
    for (const Json& record : m_messages) {
        if (!m_dismissed.contains(textOf(record, "id")))
            visible.push_back(cardOf(record));
    }
    m_visible = visible;
    emit visibleChanged();
}

} // namespace wycenix
