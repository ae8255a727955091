/*
 * Turns a PDF's bytes into page pictures for the view. setSource clears the old state and queues
 * the unlocking on a one-thread pool; the answer returns to the viewer's thread, where open loads
 * the document and documentStatusChanged fills the page model. Page items then call renderPage,
 * whose jobs share that pool and post their pictures back. Each job carries the generation it was
 * started under, so an answer for a replaced source is dropped. Loading ends when the document is
 * read, but m_ready waits for the first picture.
 */
#include "PdfDrawingViewer.h"

#include "DrawingSource.h"
#include "PdfBytes.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <cmath>

namespace wycenix {

namespace {

constexpr double kButtonStep = 0.15;
constexpr double kWheelStep = 0.1;

// Steps land on whole percents, so binary fractions do not pile up: 1.0 goes to 1.15, then to 1.3.
// setZoom can then compare zooms exactly.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

// The renderer leaves the paper transparent; drawings are shown on white paper in either theme.
// White goes under the ink in place: a second picture of a page at a high zoom is tens of MB.
QImage onWhitePaper(QImage page)
{
    {
        // DestinationOver fills behind the pixels already there, in proportion to their
        // transparency. The inner block ends the painter before the image is converted below.
        QPainter painter(&page);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.fillRect(page.rect(), Qt::white);
    }
    page.convertTo(QImage::Format_RGB32);
    return page;
}

QString failureText(const QString& reason)
{
    return QStringLiteral("Nie udało się wczytać PDF: ") + reason;
}

// The renderer's faults all mean one thing to the user: this file cannot be shown.
QString reasonOf(QPdfDocument::Error error)
{
    if (error == QPdfDocument::Error::IncorrectPassword)
        return QStringLiteral("plik jest zabezpieczony hasłem");
    return QStringLiteral("plik nie jest poprawnym dokumentem PDF lub jest niekompletny");
}

} // namespace

void PdfPageListModel::setPageSizes(std::vector<QSizeF> sizes)
{
    beginResetModel();
    m_sizes = std::move(sizes);
    endResetModel();
}

int PdfPageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sizes.size());
}

QVariant PdfPageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QSizeF size = m_sizes[static_cast<std::size_t>(index.row())];
    if (role == Qt::UserRole)
        return index.row();
    // A page of 595 by 842 points gives about 1.415; a zero width falls back to a square instead
    // of dividing by zero.
    if (role == Qt::UserRole + 1)
        return size.width() > 0 ? size.height() / size.width() : 1.0;
    return {};
}

QHash<int, QByteArray> PdfPageListModel::roleNames() const
{
    return {{Qt::UserRole, "page"}, {Qt::UserRole + 1, "aspect"}};
}

PdfDrawingViewer::PdfDrawingViewer(QObject* parent) : QObject(parent)
{
    // The page renderer works one page at a time anyway (one lock around the PDF library).
    m_workers.setMaxThreadCount(1);
}

PdfDrawingViewer::~PdfDrawingViewer()
{
    // Queued jobs are dropped and the running one is waited for, because jobs use `this` to post
    // their answers.
    m_workers.clear();
    m_workers.waitForDone();
}

void PdfDrawingViewer::setSource(const QByteArray& source)
{
    if (isSameSource(source, m_source))
        return;
    m_source = source;
    ++m_generation;
    m_document.reset();
    m_pages.setPageSizes({});
    m_pageCount = 0;
    m_ready = false;
    m_error.clear();
    m_passwordNeeded = false;
    setZoom(1.0, true);
    setExpanded(false);
    m_loading = !m_source.isEmpty();
    emit sourceChanged();
    emit stateChanged();
    // The first try uses the empty password, which opens files that are encrypted but need no
    // password to read.
    if (m_loading)
        prepare({});
}

QString PdfDrawingViewer::statusText() const
{
    if (m_ready)
        return QString::number(m_pageCount) +
               (m_pageCount == 1 ? QStringLiteral(" strona") : QStringLiteral(" stron"));
    return m_loading ? QStringLiteral("Ładowanie…") : QString();
}

int PdfDrawingViewer::zoomPct() const
{
    return static_cast<int>(std::lround(m_zoom * 100));
}

void PdfDrawingViewer::zoomIn()
{
    // The limit is applied after rounding: 3.95 + 0.15 gives 4.1 and is held at 4.0.
    setZoom(std::min(kMaxZoom, round2(m_zoom + kButtonStep)), false);
}

void PdfDrawingViewer::zoomOut()
{
    setZoom(std::max(kMinZoom, round2(m_zoom - kButtonStep)), false);
}

void PdfDrawingViewer::fitWidth()
{
    setZoom(1.0, true);
}

bool PdfDrawingViewer::wheelZoom(int verticalDelta)
{
    if (!m_ready)
        return false;
    const double step = verticalDelta > 0 ? kWheelStep : -kWheelStep;
    // Just the sign of the delta counts, so a large turn moves the zoom by the same 0.1 as a small
    // one.
    setZoom(std::clamp(round2(m_zoom + step), kMinZoom, kMaxZoom), false);
    return true;
}

void PdfDrawingViewer::openExpanded()
{
    if (m_ready)
        setExpanded(true);
}

void PdfDrawingViewer::closeExpanded()
{
    setExpanded(false);
}

void PdfDrawingViewer::unlock(const QString& password)
{
    // A wrong password leaves m_passwordNeeded set, so the user can try again, but not while an
    // attempt is running.
    if (!m_passwordNeeded || m_loading)
        return;
    m_loading = true;
    emit stateChanged();
    prepare(password);
}

void PdfDrawingViewer::setZoom(double zoom, bool fitMode)
{
    if (zoom == m_zoom && fitMode == m_fitMode)
        return;
    m_zoom = zoom;
    m_fitMode = fitMode;
    emit zoomChanged();
}

void PdfDrawingViewer::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

void PdfDrawingViewer::prepare(const QString& password)
{
    const quint64 generation = m_generation;
    // The job carries its own bytes and generation, so it reads no member off the viewer's thread;
    // m_generation is compared once the queued call is back there.
    m_workers.start([this, generation, bytes = m_source, password] {
        PdfBytes prepared = unlockPdf(bytes, password);
        QMetaObject::invokeMethod(
            this,
            [this, generation, prepared = std::move(prepared)] {
                if (generation == m_generation)
                    open(prepared);
            },
            Qt::QueuedConnection);
    });
}

void PdfDrawingViewer::open(const PdfBytes& prepared)
{
    if (prepared.lock != PdfBytes::Lock::Open) {
        m_passwordNeeded = true;
        fail(prepared.lock == PdfBytes::Lock::PasswordNeeded
                 ? QStringLiteral("plik jest zabezpieczony hasłem")
                 : QStringLiteral("podane hasło jest nieprawidłowe"));
        return;
    }
    m_passwordNeeded = false;
    // Render jobs hold the document too; the last one lets it go on the viewer's thread.
    m_document = std::shared_ptr<QPdfDocument>(new QPdfDocument,
                                               [](QPdfDocument* document) { document->deleteLater(); });
    // The document reads from the buffer, so the buffer is its child and lives as long as it does.
    // QBuffer takes new data only while closed, hence setData before open.
    auto* buffer = new QBuffer(m_document.get());
    buffer->setData(prepared.bytes);
    buffer->open(QIODevice::ReadOnly);
    connect(m_document.get(), &QPdfDocument::statusChanged, this, &PdfDrawingViewer::documentStatusChanged);
    m_document->load(buffer);
    // Picks up a status already reached during load. If the signal has settled the outcome by now,
    // the guard in documentStatusChanged makes this call do nothing.
    documentStatusChanged();
}

void PdfDrawingViewer::documentStatusChanged()
{
    if (!m_document || !m_loading)
        return;
    const QPdfDocument::Status status = m_document->status();
    if (status == QPdfDocument::Status::Error) {
        const QPdfDocument::Error error = m_document->error();
        // This may run inside the document's own statusChanged signal; the deleter's deleteLater
        // keeps the sender alive until that signal has returned.
        m_document.reset();
        fail(reasonOf(error));
        return;
    }
    if (status != QPdfDocument::Status::Ready)
        return;
    m_pageCount = m_document->pageCount();
    if (m_pageCount <= 0) {
        m_document.reset();
        m_pageCount = 0;
        fail(reasonOf(QPdfDocument::Error::InvalidFileFormat));
        return;
    }
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(m_pageCount));
    for (int page = 0; page < m_pageCount; ++page)
        sizes.push_back(m_document->pagePointSize(page));
    // m_pageCount is set and m_loading is off before the model resets, so page items created by
    // the reset can call renderPage at once. statusText is empty until the first picture sets
    // m_ready.
    m_loading = false;
    m_error.clear();
    m_pages.setPageSizes(std::move(sizes));
    emit stateChanged();
}

void PdfDrawingViewer::fail(const QString& reason)
{
    m_loading = false;
    m_error = failureText(reason);
    emit stateChanged();
}

void PdfDrawingViewer::renderPage(int page, QSize pixelSize, QObject* context,
                                  std::function<void(QImage)> done)
{
    if (!m_document || page < 0 || page >= m_pageCount || pixelSize.isEmpty())
        return;
    const quint64 generation = m_generation;
    // The captured share of m_document keeps the document alive through the render even if the
    // source changes meanwhile. `receiver` is tested in the posted call, just before `done`.
    m_workers.start([this, generation, document = m_document, page, pixelSize,
                     receiver = QPointer<QObject>(context), done = std::move(done)]() mutable {
        // Annotations too: reviewers' markups and stamps are part of what a drawing says.
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        QImage picture = document->render(page, pixelSize, options);
        if (!picture.isNull())
            picture = onWhitePaper(std::move(picture));
        QMetaObject::invokeMethod(
            this,
            [this, generation, receiver, picture = std::move(picture), done = std::move(done)] {
                // `done` is not called for a replaced source, a deleted context or a failed
                // render, and none of these makes the viewer ready.
                if (generation != m_generation || receiver.isNull() || picture.isNull())
                    return;
                if (!m_ready) {
                    m_ready = true;
                    emit stateChanged();
                }
                done(picture);
            },
            Qt::QueuedConnection);
    });
}

} // namespace wycenix
