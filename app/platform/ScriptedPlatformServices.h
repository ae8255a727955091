#pragma once

#include "PlatformServices.h"

#include <QList>
#include <QQueue>

namespace wycenix {

// Answers every dialog from a script and records what was asked, so tests and headless runs
// never block on a dialog. An empty script answers "no" and "cancelled".
class ScriptedPlatformServices : public PlatformServices {
public:
    struct Shown {
        QString kind; // "alert", "confirm", "openUrl", "openPath", "revealItem", "startFileDrag"
        QString text;
        QString title;
    };

    QQueue<bool> confirmAnswers;
    QQueue<std::optional<QString>> folderAnswers;
    QQueue<QStringList> drawingAnswers;
    QQueue<std::optional<QString>> imageAnswers;
    QList<Shown> shown;

    void alert(const QString& message, const QString& title = {}) override;
    bool confirm(const QString& message, const QString& title = {}) override;
    std::optional<QString> pickFolder() override;
    QStringList pickDrawings() override;
    std::optional<QString> pickImage() override;
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;
    bool revealItem(const QString& path) override;
    void startFileDrag(const QString& path, const QString& iconPath = {}) override;
};

} // namespace wycenix
