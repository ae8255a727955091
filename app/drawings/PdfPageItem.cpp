#include "PdfPageItem.h"

#include "PdfDrawingViewer.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace wycenix {

namespace {
// Resizing the window or zooming in steps asks for many sizes in a row; only the last is drawn.
constexpr int kSettleMs = 100;
} // namespace

PdfPageItem::PdfPageItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // White paper already before the first picture arrives.
    setOpaquePainting(true);
    setFillColor(Qt::white);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PdfPageItem::render);
}

void PdfPageItem::setViewer(PdfDrawingViewer* viewer)
{
    if (viewer == m_viewer)
        return;
    m_viewer = viewer;
    m_picture = {};
    m_requested = {};
    emit viewerChanged();
    scheduleRender();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_picture = {};
    m_requested = {};
    emit pageChanged();
    scheduleRender();
}

void PdfPageItem::paint(QPainter* painter)
{
    if (m_picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_picture);
}

void PdfPageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scheduleRender();
}

void PdfPageItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        scheduleRender();
}

void PdfPageItem::scheduleRender()
{
    // The first picture comes at once; later sizes wait until the size rests.
    if (m_picture.isNull() && m_requested.isEmpty())
        render();
    else
        m_settle.start();
}

void PdfPageItem::render()
{
    if (m_viewer.isNull() || m_page < 0 || width() < 1 || height() < 1)
        return;
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                       static_cast<int>(std::ceil(height() * ratio)));
    if (pixels == m_requested)
        return;
    m_requested = pixels;
    m_viewer->renderPage(m_page, pixels, this, [this, pixels](QImage picture) {
        if (pixels != m_requested)
            return;
        m_picture = std::move(picture);
        update();
    });
}

} // namespace wycenix
