/*
 * Creates an offer and then brings in its drawings, in an order that lets the offer survive later
 * failures. Once the store has created it, a problem with copying or reading drawings is reported
 * but does not stop the flow, which ends by opening the offer's page. Both create() overloads take
 * the same path; the one for QML converts the map and reduces the id to a yes or no.
 */
#include "OfferCreationFlow.h"

#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/DrawingPicks.h"

namespace wycenix {

namespace {

std::optional<std::string> textOrNothing(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
}

} // namespace

OfferRequest OfferRequest::fromMap(const QVariantMap& request)
{
    // A title of spaces alone is trimmed to nothing and counts as not given.
    return {textOrNothing(request.value(QStringLiteral("title")).toString().trimmed()),
            textOrNothing(request.value(QStringLiteral("clientId")).toString()),
            request.value(QStringLiteral("files")).toStringList()};
}

OfferCreationFlow::OfferCreationFlow(OfferStore& offers, SettingsStore& settings, PlatformBridge& bridge,
                                     Router& router, QObject* parent)
    : QObject(parent), m_offers(offers), m_settings(settings), m_bridge(bridge), m_router(router)
{}

bool OfferCreationFlow::create(const QVariantMap& request)
{
    return create(OfferRequest::fromMap(request)).has_value();
}

std::optional<std::string> OfferCreationFlow::create(const OfferRequest& request)
{
    NewOfferInput input;
    input.title = request.title;
    input.clientId = request.clientId;
    const Result<Offer> created = m_offers.createOffer(input);
    // Nothing has been copied yet at this point, so a failure needs no undoing.
    if (!created) {
        m_bridge.alert(QStringLiteral("Nie udało się utworzyć oferty: ") +
                       QString::fromStdString(created.error()));
        return std::nullopt;
    }
    const Offer& offer = created.value();
    const QString number = QString::fromStdString(offer.number);
    // Without a workspace there is no folder to copy into, and the chosen files are passed over.
    if (!request.files.isEmpty() && m_offers.hasWorkspace()) {
        const QStringList failed = importDrawings(offer.folder, request.files);
        if (!failed.isEmpty())
            m_bridge.alert(
                QStringLiteral("Oferta %1 została utworzona, ale tych rysunków nie skopiowano do jej "
                               "folderu:\n%2")
                    .arg(number, failed.join(QLatin1Char('\n'))));
        // Runs even when some copies failed, so that the drawings that did arrive become
        // components. An error is shown; a success that carries no offer makes the store load its
        // list again.
        const Result<std::optional<Offer>> refreshed = m_offers.refreshOfferComponents(offer.id);
        if (!refreshed)
            m_bridge.alert(QStringLiteral("Nie udało się odczytać rysunków oferty %1: %2")
                               .arg(number, QString::fromStdString(refreshed.error())));
        else if (!refreshed.value())
            (void)m_offers.load();
    }
    m_router.navigate(QStringLiteral("/offers/") + QString::fromStdString(offer.id));
    return offer.id;
}

QStringList OfferCreationFlow::importDrawings(const std::string& folder, const QStringList& files)
{
    const std::string workspace = m_settings.workspace().toStdString();
    QStringList failed;
    // A failed file is noted and the next one still tried: of three files with a bad second, the
    // first and third are imported and one line is returned.
    for (const QString& file : files) {
        const Result<std::string> imported =
            m_bridge.importDrawingByPath(workspace, folder, file.toStdString());
        if (!imported)
            failed << QString::fromStdString(lastPathPart(file.toStdString())) + QStringLiteral(" — ") +
                          QString::fromStdString(imported.error());
    }
    return failed;
}

} // namespace wycenix
