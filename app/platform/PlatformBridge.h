#pragma once

#include "platform/PlatformServices.h"
#include "wycenix/core/CommandTable.h"
#include "wycenix/core/CoreContext.h"
#include "wycenix/core/DrawingAnalysis.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/OfferFolders.h"
#include "wycenix/core/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wycenix {

// The one door from stores and screens to the core and the desktop: the named commands of the
// core's CommandTable, typed wrappers of the file commands, and the dialogs and opener of
// PlatformServices. File commands run synchronously on the calling (UI) thread and answer a
// value or the core's one error text. Paths, names and document texts are UTF-8 as the core
// takes them; the stores convert to QString where they publish.
class PlatformBridge : public QObject {
    Q_OBJECT
public:
    // Builds the command table with every core command; `services` must outlive the bridge.
    PlatformBridge(CoreContext context, PlatformServices& services, QObject* parent = nullptr);
    ~PlatformBridge() override;

    // For registering further commands (key storage, network services).
    CommandTable& commands() { return *m_commands; }
    // The per-user cache folder; nothing keeps no cache.
    const std::optional<std::filesystem::path>& cacheDirectory() const
    {
        return m_commands->context().cacheDir;
    }
    PlatformServices& services() { return m_services; }

    // The command `name` with its arguments; the command's result unchanged.
    Result<Json> invoke(std::string_view name, const Json& arguments = Json::object()) const;
    Result<QJsonValue> invoke(const QString& name, const QJsonObject& arguments) const;

    // Answers `path` as the remembered workspace for this run only: the pointer stored for the
    // user stays as it is (headless runs and screenshots on a given workspace).
    void useWorkspaceForThisRun(std::string path) { m_workspaceForThisRun = std::move(path); }

    // Workspace pointer and collections.
    Result<void> initWorkspace(const std::string& path) const;
    Result<std::optional<std::string>> getWorkspacePath() const;
    Result<void> setWorkspacePath(const std::optional<std::string>& path) const;
    // The collection's text as stored; null when it does not exist.
    Result<std::optional<std::string>> readCollection(const std::string& workspace,
                                                      const std::string& name) const;
    // The collection parsed as JSON; `fallback` when it does not exist or is empty. A text that
    // does not parse fails with the parser's message.
    Result<Json> readJson(const std::string& workspace, const std::string& name, Json fallback) const;
    // Writes `value` as JSON with two-space indentation.
    Result<void> writeJson(const std::string& workspace, const std::string& name, const Json& value) const;
    // Keeps a copy of a damaged collection beside it (see DamagedDocument.h); the copy's file name.
    Result<std::string> keepDamagedCollection(const std::string& workspace, const std::string& name,
                                              const std::string& stamp) const;

    // Removes the temporary files that writes which died left in the workspace (see
    // removeAbandonedTemporaries in WorkspaceCheck.h); part of every load of the workspace.
    void removeAbandonedTemporaries(const std::string& workspace) const;

    // Offer folders and their drawings.
    // Every offer folder in turn (see OfferFolders.h), each handed over as soon as it is read.
    Result<void> forEachOffer(const std::string& workspace,
                              const std::function<void(OfferFolderEntry)>& visit,
                              const KnownOfferFolder& known = {}) const;
    // One offer folder as forEachOffer hands it over; nothing when it is gone.
    Result<std::optional<OfferFolderEntry>> readOffer(const std::string& workspace,
                                                      const std::string& folder) const;
    Result<std::vector<std::string>> listDrawings(const std::string& workspace,
                                                  const std::string& folder) const;
    Result<void> createOfferFolder(const std::string& workspace, const std::string& folder) const;
    // Creates a folder that must be new (see ExclusiveFolder.h): false when it already existed.
    Result<bool> createFolderExclusive(const std::string& workspace, const std::string& folder) const;
    Result<void> saveOfferFile(const std::string& workspace, const std::string& folder,
                               const std::string& contents) const;
    Result<void> deleteOfferFolder(const std::string& workspace, const std::string& folder) const;
    Result<std::string> importDrawingByPath(const std::string& workspace, const std::string& folder,
                                            const std::string& sourcePath) const;
    // The drawing as Base64 as the core answers it; null when it does not exist.
    Result<std::optional<std::string>>
    loadDrawingBase64(const std::string& workspace, const std::string& folder, const std::string& name) const;
    // The drawing's bytes; null when it does not exist or is empty.
    Result<std::optional<QByteArray>>
    loadDrawingBytes(const std::string& workspace, const std::string& folder, const std::string& name) const;
    Result<void> deleteDrawing(const std::string& workspace, const std::string& folder,
                               const std::string& name) const;
    Result<void> copyOfferDrawings(const std::string& workspace, const std::string& srcFolder,
                                   const std::string& dstFolder) const;
    Result<void> savePdfFile(const std::string& workspace, const std::string& folder,
                             const std::string& filename, const std::string& base64Data) const;

    // Production folders.
    Result<Json> listProductionOrders(const std::string& workspace) const;
    Result<void> saveProductionOrder(const std::string& workspace, const std::string& folder,
                                     const std::string& contents) const;
    Result<void> copyDrawingsToProduction(const std::string& workspace, const std::string& offerFolder,
                                          const std::string& productionFolder,
                                          const std::vector<std::string>& names) const;

    Result<void> openFolder(const std::string& path) const;

    // `analyze_drawing_with_ai` as a network task: `done` gets the answer text (or the failure) on
    // a worker thread. Setting `abandon` ends the request at once; its answer then fails.
    void analyzeDrawingWithAi(const DrawingAnalysisRequest& request,
                              std::shared_ptr<const std::atomic<bool>> abandon,
                              std::function<void(Result<std::string>)> done) const;

    // Dialogs and the opener (see PlatformServices).
    void alert(const QString& message, const QString& title = {}) { m_services.alert(message, title); }
    bool confirm(const QString& message, const QString& title = {})
    {
        return m_services.confirm(message, title);
    }
    std::optional<QString> pickFolder() { return m_services.pickFolder(); }
    QStringList pickDrawings() { return m_services.pickDrawings(); }
    bool openExternal(const QString& url) { return m_services.openUrl(url); }
    bool openPath(const QString& path) { return m_services.openPath(path); }

private:
    Result<void> invokeForNothing(std::string_view name, const Json& arguments) const;

    std::unique_ptr<CommandTable> m_commands;
    std::optional<std::string> m_workspaceForThisRun;
    PlatformServices& m_services;
};

} // namespace wycenix
