/*
 * Replaces the desktop with queues of prepared answers and a log. Alerts, questions, opened items
 * and drags are appended to `shown` in call order, while the choosers only take their next answer
 * and leave no entry.
 */
#include "ScriptedPlatformServices.h"

#include "ExternalUrl.h"

namespace wycenix {

void ScriptedPlatformServices::alert(const QString& message, const QString& title)
{
    shown.append({QStringLiteral("alert"), message, title.isEmpty() ? QStringLiteral("Wycenix") : title});
}

bool ScriptedPlatformServices::confirm(const QString& message, const QString& title)
{
    shown.append({QStringLiteral("confirm"), message, title.isEmpty() ? QStringLiteral("Potwierdź") : title});
    // Each question uses up one answer, and the empty test guards the dequeue. With only true
    // queued, the first question gets yes and the second no.
    return !confirmAnswers.isEmpty() && confirmAnswers.dequeue();
}

std::optional<QString> ScriptedPlatformServices::pickFolder()
{
    // A queued nullopt also means cancelled, which lets a script cancel between two choices.
    return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.dequeue();
}

QStringList ScriptedPlatformServices::pickDrawings()
{
    return drawingAnswers.isEmpty() ? QStringList{} : drawingAnswers.dequeue();
}

std::optional<QString> ScriptedPlatformServices::pickImage()
{
    return imageAnswers.isEmpty() ? std::nullopt : imageAnswers.dequeue();
}

bool ScriptedPlatformServices::openUrl(const QString& url)
{
    shown.append({QStringLiteral("openUrl"), url, {}});
    // Nothing is opened. A refused address is still recorded above, and only the result tells it
    // apart.
    return isOpenableUrl(QUrl(url));
}

bool ScriptedPlatformServices::openPath(const QString& path)
{
    shown.append({QStringLiteral("openPath"), path, {}});
    return true;
}

bool ScriptedPlatformServices::revealItem(const QString& path)
{
    shown.append({QStringLiteral("revealItem"), path, {}});
    return true;
}

void ScriptedPlatformServices::startFileDrag(const QString& path, const QString& iconPath)
{
    // The icon path is kept in the entry's title field.
    shown.append({QStringLiteral("startFileDrag"), path, iconPath});
}

} // namespace wycenix
