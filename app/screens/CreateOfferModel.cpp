/*
 * Gathers the input for a new offer and hands it over as one map. Drawings come either from the
 * bridge's chooser or from files dropped on the window, and both ways end in addFiles, where the
 * new paths are merged into the list. Setters and list changes signal only when a value really
 * changes, and takeRequest closes the cycle by building the map and emptying the fields.
 */
#include "CreateOfferModel.h"

#include "ClientChoices.h"
#include "platform/PlatformBridge.h"
#include "platform/WindowFileDrop.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DrawingPicks.h"
#include "wycenix/domain/FileNames.h"

#include <algorithm>

namespace wycenix {

namespace {

std::vector<std::string> utf8List(const QStringList& texts)
{
    std::vector<std::string> list;
    for (const QString& text : texts)
        list.push_back(text.toStdString());
    return list;
}

} // namespace

CreateOfferModel::CreateOfferModel(PlatformBridge& bridge, SettingsStore& settings, WindowFileDrop& drops,
                                   QObject* parent)
    : ScreenModel(parent), m_bridge(bridge), m_settings(settings)
{
    follow(&drops, &WindowFileDrop::filesDropped, &CreateOfferModel::addDropped);
    // The window reports hovering whether or not the dialog listens, so the report is masked here
    // with m_listening.
    follow(&drops, &WindowFileDrop::hoverChanged,
           [this](bool hovering) { setHovering(m_listening && hovering); });
    // The client choices are built anew on each read, so passing the signal on is enough to
    // refresh them.
    follow(&settings, &SettingsStore::settingsChanged, &CreateOfferModel::clientChoicesChanged);
}

void CreateOfferModel::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit fieldsChanged();
}

void CreateOfferModel::setClientId(const QString& clientId)
{
    if (clientId == m_clientId)
        return;
    m_clientId = clientId;
    emit fieldsChanged();
}

QVariantList CreateOfferModel::files() const
{
    QVariantList files;
    for (const QString& path : m_files)
        files.push_back(
            QVariantMap{{QStringLiteral("name"), QString::fromStdString(lastPathPart(path.toStdString()))},
                        {QStringLiteral("path"), path}});
    return files;
}

QString CreateOfferModel::countText() const
{
    return QString::fromStdString(drawingCountText(static_cast<std::size_t>(m_files.size())));
}

QVariantList CreateOfferModel::clientChoices() const
{
    return wycenix::clientChoices(m_settings.clients());
}

void CreateOfferModel::setListening(bool listening)
{
    if (listening == m_listening)
        return;
    m_listening = listening;
    // Cleared before listeningChanged goes out, so a handler of that signal doesn't still see a
    // hover. Without this, closing in the middle of a drag would leave hovering true until the
    // next hover report.
    if (!listening)
        setHovering(false);
    emit listeningChanged();
}

void CreateOfferModel::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit hoveringChanged();
}

void CreateOfferModel::pickFiles()
{
    const QStringList picked = m_bridge.pickDrawings();
    if (!picked.isEmpty())
        addFiles(picked);
}

void CreateOfferModel::removeFile(int index)
{
    // removeAt needs a valid index, so a stale or negative one is ignored.
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    emit fieldsChanged();
}

void CreateOfferModel::addFiles(const QStringList& paths)
{
    // picks.files is the whole new list, not just the additions, so it replaces m_files. When
    // every path is skipped the list stays equal: no fieldsChanged, but the message still appears.
    const DrawingPicks picks = addDrawingPicks(utf8List(m_files), utf8List(paths));
    QStringList files;
    for (const std::string& file : picks.files)
        files << QString::fromStdString(file);
    if (files != m_files) {
        m_files = files;
        emit fieldsChanged();
    }
    if (!picks.skippedNames.empty())
        m_bridge.alert(QString::fromStdString(duplicateDrawingsMessage(picks.skippedNames)),
                       QStringLiteral("Duplikat rysunku"));
}

void CreateOfferModel::addDropped(const QStringList& paths)
{
    if (!m_listening)
        return;
    // A drop can mix in other kinds of file; those are left out without a message, and a drop with
    // no drawing does nothing.
    QStringList drawings;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(drawings),
                 [](const QString& path) { return isDrawingFile(lastPathPart(path.toStdString())); });
    if (!drawings.isEmpty())
        addFiles(drawings);
}

QVariantMap CreateOfferModel::takeRequest()
{
    const QString title = m_title.trimmed();
    // A title of spaces only and an empty client id become invalid QVariants, so the receiver can
    // tell "none" from a text. The map must be filled before the fields are cleared below.
    QVariantMap request{
        {QStringLiteral("title"), title.isEmpty() ? QVariant() : QVariant(title)},
        {QStringLiteral("clientId"), m_clientId.isEmpty() ? QVariant() : QVariant(m_clientId)},
        {QStringLiteral("files"), m_files},
    };
    m_title.clear();
    m_clientId.clear();
    m_files.clear();
    emit fieldsChanged();
    return request;
}

} // namespace wycenix
