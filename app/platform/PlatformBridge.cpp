/*
 * Turns typed C++ calls into named commands with JSON arguments, and their JSON replies back into
 * typed results. Most methods build an argument object, send it through invoke to the command
 * table and narrow the reply: invokeForNothing drops the value, as<T> converts it, and textOrNull
 * keeps null apart from text. Some folder operations call the core's functions directly instead. A
 * failure is handed upwards as the error text of a Result at each step. The AI analysis is the one
 * command started asynchronously, with its reply converted inside the callback.
 */
#include "platform/PlatformBridge.h"

#include "wycenix/core/CoreCommands.h"
#include "wycenix/core/DamagedDocument.h"
#include "wycenix/core/ExclusiveFolder.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/WorkspaceCheck.h"
#include "wycenix/domain/DocumentText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <type_traits>

namespace wycenix {
namespace {

// Converts a command's reply to T and passes a failure on unchanged. A reply of the wrong JSON
// type becomes an Error as well, so callers have a single kind of failure to handle.
template <class T> Result<T> as(Result<Json> reply)
{
    if (!reply)
        return Error{reply.error()};
    Json& value = reply.value();
    // Texts are moved out, not copied: drawings arrive as Base64 texts of megabytes.
    if constexpr (std::is_same_v<T, std::string>) {
        // get_ref needs a value that really is a string. Anything else falls through to get<T>
        // below, which throws and so yields the type error's message.
        if (value.is_string())
            return std::move(value.get_ref<std::string&>());
    }
    try {
        return value.get<T>();
    } catch (const Json::exception& e) {
        return Error{e.what()};
    }
}

// Keeps three outcomes apart: a failure, a null reply as an empty optional, and a text as a filled
// one. An empty text stays a filled optional, so callers that treat it as absent must test for
// that themselves.
Result<std::optional<std::string>> textOrNull(Result<Json> reply)
{
    if (!reply)
        return Error{reply.error()};
    // Null has to be caught before the conversion, because as<std::string> would report it as a
    // type error.
    if (reply.value().is_null())
        return std::optional<std::string>();
    auto text = as<std::string>(std::move(reply));
    if (!text)
        return Error{text.error()};
    return std::optional<std::string>(std::move(text).value());
}

} // namespace

// Takes the context into the table but keeps only a reference to the services. The core commands
// are registered here, so the wrappers can be called as soon as construction ends.
PlatformBridge::PlatformBridge(CoreContext context, PlatformServices& services, QObject* parent)
    : QObject(parent), m_commands(std::make_unique<CommandTable>(std::move(context))), m_services(services)
{
    registerCoreCommands(*m_commands);
}

PlatformBridge::~PlatformBridge() = default;

// The synchronous commands end here, both those of the typed wrappers and those of the Qt
// overload. analyzeDrawingWithAi goes to invokeAsync instead.
Result<Json> PlatformBridge::invoke(std::string_view name, const Json& arguments) const
{
    return m_commands->invoke(name, arguments);
}

// Bridges Qt's JSON and the core's by way of text in both directions. A reply of true, for
// example, is dumped as "[true]", parsed by Qt as an array and taken out again at index 0; a null
// reply comes back as a JSON null in the same way.
Result<QJsonValue> PlatformBridge::invoke(const QString& name, const QJsonObject& arguments) const
{
    const QByteArray argumentText = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    auto reply = invoke(name.toStdString(), Json::parse(argumentText.constData()));
    if (!reply)
        return Error{reply.error()};
    // QJsonDocument holds only objects and arrays: carry the reply inside a list of one.
    const std::string replyText = Json::array({reply.value()}).dump();
    return QJsonDocument::fromJson(QByteArray::fromStdString(replyText)).array().at(0);
}

// For commands of which the caller needs only success or failure; a value in the reply is dropped
// without a check of its type.
Result<void> PlatformBridge::invokeForNothing(std::string_view name, const Json& arguments) const
{
    auto reply = invoke(name, arguments);
    if (!reply)
        return Error{reply.error()};
    return {};
}

Result<void> PlatformBridge::initWorkspace(const std::string& path) const
{
    return invokeForNothing("init_workspace", {{"path", path}});
}

// A workspace given for this run wins over the stored pointer, which is then neither read nor
// written. Each such call runs init_workspace on it first, and a failure there is returned instead
// of falling back to the stored workspace.
Result<std::optional<std::string>> PlatformBridge::getWorkspacePath() const
{
    if (m_workspaceForThisRun) {
        if (auto created = initWorkspace(*m_workspaceForThisRun); !created)
            return Error{created.error()};
        return std::optional<std::string>(*m_workspaceForThisRun);
    }
    return textOrNull(invoke("get_workspace_path"));
}

// An absent path is sent as an explicit null, so the "path" key is present in both cases.
Result<void> PlatformBridge::setWorkspacePath(const std::optional<std::string>& path) const
{
    return invokeForNothing("set_workspace_path", {{"path", path ? Json(*path) : Json(nullptr)}});
}

Result<std::optional<std::string>> PlatformBridge::readCollection(const std::string& workspace,
                                                                  const std::string& name) const
{
    return textOrNull(invoke("read_collection", {{"workspace", workspace}, {"name", name}}));
}

// A failed read is returned as a failure and never replaced by the fallback, so a caller can't
// mistake an unreadable collection for a new one.
Result<Json> PlatformBridge::readJson(const std::string& workspace, const std::string& name,
                                      Json fallback) const
{
    auto text = readCollection(workspace, name);
    if (!text)
        return Error{text.error()};
    // Only a missing or zero-length text gives the fallback; a text of blanks goes on to the
    // parser. The optional is tested first because the second test dereferences it.
    if (!text.value() || text.value()->empty())
        return fallback;
    return parseJsonText(*text.value());
}

Result<void> PlatformBridge::writeJson(const std::string& workspace, const std::string& name,
                                       const Json& value) const
{
    return invokeForNothing("write_collection",
                            {{"workspace", workspace}, {"name", name}, {"contents", toDocumentText(value)}});
}

// Callers pass the bare collection name as for readCollection. The extension is added here because
// the copy works on a file name: "abc" becomes "abc.json".
Result<std::string> PlatformBridge::keepDamagedCollection(const std::string& workspace,
                                                          const std::string& name,
                                                          const std::string& stamp) const
{
    return keepDamagedCopy(workspace, name + ".json", stamp);
}

// The outcome is discarded, so callers learn nothing of a failed cleanup. The namespace qualifier
// is needed because this method hides the free function of the same name.
void PlatformBridge::removeAbandonedTemporaries(const std::string& workspace) const
{
    (void)wycenix::removeAbandonedTemporaries(workspace, std::chrono::system_clock::now());
}

// Calls the core directly, since a command gives one JSON reply at its end and could not hand over
// folders one at a time.
Result<void> PlatformBridge::forEachOffer(const std::string& workspace,
                                          const std::function<void(OfferFolderEntry)>& visit,
                                          const KnownOfferFolder& known) const
{
    return visitOffers(workspace, visit, known);
}

// The qualified name reaches the free function; unqualified, the lookup would stop at this method.
Result<std::optional<OfferFolderEntry>> PlatformBridge::readOffer(const std::string& workspace,
                                                                  const std::string& folder) const
{
    return wycenix::readOffer(workspace, folder);
}

// The reply must be an array of texts; one element of another type fails the whole call.
Result<std::vector<std::string>> PlatformBridge::listDrawings(const std::string& workspace,
                                                              const std::string& folder) const
{
    return as<std::vector<std::string>>(
        invoke("list_drawings", {{"workspace", workspace}, {"folder", folder}}));
}

// Has three outcomes to tell apart: true for a new folder, false for one that was there, and an
// error. Testing only the Result for success would take an existing folder for a new one.
Result<bool> PlatformBridge::createFolderExclusive(const std::string& workspace,
                                                   const std::string& folder) const
{
    return wycenix::createFolderExclusive(workspace, folder);
}

Result<void> PlatformBridge::createOfferFolder(const std::string& workspace, const std::string& folder) const
{
    return invokeForNothing("create_offer_folder", {{"workspace", workspace}, {"folder", folder}});
}

Result<void> PlatformBridge::saveOfferFile(const std::string& workspace, const std::string& folder,
                                           const std::string& contents) const
{
    return invokeForNothing("save_offer",
                            {{"workspace", workspace}, {"folder", folder}, {"contents", contents}});
}

Result<void> PlatformBridge::deleteOfferFolder(const std::string& workspace, const std::string& folder) const
{
    return invokeForNothing("delete_offer_folder", {{"workspace", workspace}, {"folder", folder}});
}

Result<std::string> PlatformBridge::importDrawingByPath(const std::string& workspace,
                                                        const std::string& folder,
                                                        const std::string& sourcePath) const
{
    return as<std::string>(
        invoke("import_drawing", {{"workspace", workspace}, {"folder", folder}, {"sourcePath", sourcePath}}));
}

Result<std::optional<std::string>> PlatformBridge::loadDrawingBase64(const std::string& workspace,
                                                                     const std::string& folder,
                                                                     const std::string& name) const
{
    return textOrNull(invoke("read_drawing", {{"workspace", workspace}, {"folder", folder}, {"name", name}}));
}

// Fetches the drawing as Base64 and decodes it, four characters giving up to three bytes: "TWFu"
// becomes the bytes of "Man". Text that can't be decoded is an error, unlike a missing or empty
// drawing.
Result<std::optional<QByteArray>> PlatformBridge::loadDrawingBytes(const std::string& workspace,
                                                                   const std::string& folder,
                                                                   const std::string& name) const
{
    auto base64 = loadDrawingBase64(workspace, folder, name);
    if (!base64)
        return Error{base64.error()};
    if (!base64.value() || base64.value()->empty())
        return std::optional<QByteArray>();
    // Without the abort option Qt skips invalid characters and would return wrong bytes as if they
    // were the drawing.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*base64.value()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Error{"Niepoprawne dane Base64 rysunku"};
    return std::optional<QByteArray>(*decoded);
}

// Copies what it needs from the request into the arguments, so the request may be destroyed once
// this returns. Absent PDF or snapshot texts are sent as null under their usual keys.
void PlatformBridge::analyzeDrawingWithAi(const DrawingAnalysisRequest& request,
                                          std::shared_ptr<const std::atomic<bool>> abandon,
                                          std::function<void(Result<std::string>)> done) const
{
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array.
    Json arguments{
        {"pdfBase64", request.pdfBase64 ? Json(*request.pdfBase64) : Json(nullptr)},
        {"stepSnapshotBase64",
         request.stepSnapshotBase64 ? Json(*request.stepSnapshotBase64) : Json(nullptr)},
        {"hasStepModel", request.hasStepModel},
        {"knownMaterials", request.knownMaterials},
        {"knownOperations", request.knownOperations},
        {"knownServices", request.knownServices},
    };
    // The callback owns `done` and captures nothing of the bridge. The conversion runs inside it,
    // so an answer that isn't text reaches `done` as a failure.
    m_commands->invokeAsync(
        "analyze_drawing_with_ai", std::move(arguments),
        [done = std::move(done)](Result<Json> answer) { done(as<std::string>(std::move(answer))); },
        std::move(abandon));
}

Result<void> PlatformBridge::deleteDrawing(const std::string& workspace, const std::string& folder,
                                           const std::string& name) const
{
    return invokeForNothing("delete_drawing", {{"workspace", workspace}, {"folder", folder}, {"name", name}});
}

Result<void> PlatformBridge::copyOfferDrawings(const std::string& workspace, const std::string& srcFolder,
                                               const std::string& dstFolder) const
{
    return invokeForNothing("copy_offer_drawings",
                            {{"workspace", workspace}, {"srcFolder", srcFolder}, {"dstFolder", dstFolder}});
}

// The PDF travels as Base64 because a JSON string can't carry arbitrary bytes.
Result<void> PlatformBridge::savePdfFile(const std::string& workspace, const std::string& folder,
                                         const std::string& filename, const std::string& base64Data) const
{
    return invokeForNothing(
        "save_pdf_file",
        {{"workspace", workspace}, {"folder", folder}, {"filename", filename}, {"base64Data", base64Data}});
}

// Hands on the reply without converting it, so its shape is for the caller to check.
Result<Json> PlatformBridge::listProductionOrders(const std::string& workspace) const
{
    return invoke("list_production_orders", {{"workspace", workspace}});
}

Result<void> PlatformBridge::saveProductionOrder(const std::string& workspace, const std::string& folder,
                                                 const std::string& contents) const
{
    return invokeForNothing("save_production_order",
                            {{"workspace", workspace}, {"folder", folder}, {"contents", contents}});
}

// The names become a JSON array, which is empty, not null, when no drawing is named.
Result<void> PlatformBridge::copyDrawingsToProduction(const std::string& workspace,
                                                      const std::string& offerFolder,
                                                      const std::string& productionFolder,
                                                      const std::vector<std::string>& names) const
{
    return invokeForNothing("copy_drawings_to_production", {{"workspace", workspace},
                                                            {"offerFolder", offerFolder},
                                                            {"productionFolder", productionFolder},
                                                            {"names", names}});
}

// Runs a command of the core, whereas openPath goes to PlatformServices.
Result<void> PlatformBridge::openFolder(const std::string& path) const
{
    return invokeForNothing("open_folder", {{"path", path}});
}

} // namespace wycenix
