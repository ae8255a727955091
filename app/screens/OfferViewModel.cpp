/*
 * Backs the screen of one offer: the constructor reads the offer, builds its sheet once and
 * decides whether the PDF is out of date. An export goes to a pool thread and back: regeneratePdf
 * copies what the worker needs, the worker writes the file, and finishExport takes the result on
 * the application's thread. The export flags change on that thread alone, and exportChanged
 * announces them.
 */
#include "OfferViewModel.h"

#include "offerdoc/OfferPdfExport.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/OfferSheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

namespace wycenix {

// m_offer is looked up through m_deps, since the parameter has been moved from by then; this
// relies on m_deps being declared first.
OfferViewModel::OfferViewModel(Dependencies dependencies, const QString& offerId, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies)), m_offerId(offerId),
      m_offer(m_deps.offers.offerById(offerId.toStdString()))
{
    if (!m_offer)
        return;
    const auto client = m_offer->clientId ? m_deps.offers.clientById(*m_offer->clientId) : std::nullopt;
    const AppSettings& settings = m_deps.settings.settings();
    m_sheet.emplace(offerSheet(*m_offer, settings.company, client, settings.defaultCurrency));
    m_exportDue = !m_offer->components.empty() && pdfStale(*m_offer);
}

QString OfferViewModel::pdfFilename() const
{
    return m_offer ? QString::fromStdString(offerDocumentFileName(m_offer->number)) : QString();
}

QString OfferViewModel::pdfPath() const
{
    if (!m_offer)
        return {};
    return m_deps.settings.workspace() + u'/' + QString::fromStdString(m_offer->folder) + u'/' +
           pdfFilename();
}

bool OfferViewModel::pdfReady() const
{
    if (!m_offer || m_generating || m_generateError)
        return false;
    // m_writtenHere counts a file from this screen even if recording it gave back no offer and
    // m_offer still holds its old timestamp.
    return m_writtenHere || (m_offer->pdfGeneratedAt && !pdfStale(*m_offer));
}

QString OfferViewModel::skippedText() const
{
    // m_skipped still holds the last run's drawings while a new export is under way, so they stay
    // hidden until it ends.
    if (m_skipped.empty() || m_generating)
        return {};
    QStringList names;
    for (const SkippedDrawing& drawing : m_skipped)
        names << QString::fromStdString(drawing.file);
    return QStringLiteral("⚠ Pominięto rysunki: ") + names.join(QStringLiteral(", "));
}

QString OfferViewModel::skippedDetails() const
{
    QStringList lines;
    for (const SkippedDrawing& drawing : m_skipped)
        lines << QString::fromStdString(drawing.file + ": " + drawing.reason);
    return lines.join(u'\n');
}

void OfferViewModel::back()
{
    m_deps.router.navigate(m_offer ? QStringLiteral("/offers/") + m_offerId : QStringLiteral("/offers"));
}

void OfferViewModel::exportIfStale()
{
    if (!m_exportDue)
        return;
    // Cleared first so that the automatic export starts once at most; regeneratePdf sets
    // m_generating before it emits, so listeners do not see busy drop in between.
    m_exportDue = false;
    regeneratePdf();
}

void OfferViewModel::regeneratePdf()
{
    if (!m_offer || m_generating)
        return;
    m_generating = true;
    m_generateError = false;
    emit exportChanged();
    const Offer offer = *m_offer;
    const auto client = offer.clientId ? m_deps.offers.clientById(*offer.clientId) : std::nullopt;
    // The model may be gone when the worker ends. The pointer is checked only in the queued call
    // on the application's thread, where a destroyed model reads as null and the result is
    // dropped.
    QPointer<OfferViewModel> self(this);
    m_exports.start([self, offer, client, bridge = &m_deps.bridge, settings = m_deps.settings.settings(),
                     workspace = m_deps.settings.workspace().toStdString()] {
        Result<OfferDocument> written = writeOfferPdf(*bridge, settings, client, workspace, offer);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, offer, written = std::move(written)]() mutable {
                if (self)
                    self->finishExport(offer, std::move(written));
            },
            Qt::QueuedConnection);
    });
}

void OfferViewModel::finishExport(const Offer& exportedFrom, Result<OfferDocument> written)
{
    m_generating = false;
    if (written) {
        m_skipped = written.value().skipped;
        m_writtenHere = true;
        const auto recorded = recordOfferPdf(m_deps.offers, exportedFrom, written.value(), m_deps.sources);
        if (recorded && recorded.value())
            m_offer = *recorded.value();
        // A failed record becomes a failed export, so both kinds of failure share the log line and
        // the error flag below.
        if (!recorded)
            written = Error{recorded.error()};
    }
    if (!written) {
        qWarning().noquote() << "[PDF export]" << QString::fromStdString(written.error());
        m_generateError = true;
    }
    emit exportChanged();
}

void OfferViewModel::startFileDrag()
{
    if (pdfReady())
        m_deps.bridge.services().startFileDrag(pdfPath());
}

} // namespace wycenix
