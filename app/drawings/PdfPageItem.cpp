#include "PdfPageItem.h"

#include "PdfDrawingViewer.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <cmath>

namespace wycenix {

namespace {
// Resizing the window or zooming in steps asks for many sizes in a row; only the last is drawn.
constexpr int kSettleMs = 100;
} // namespace

PdfPageItem::PdfPageItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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
    m_pictureSize = {};
    m_requested = {};
    update();
    emit viewerChanged();
    scheduleRender();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_picture = {};
    m_pictureSize = {};
    m_requested = {};
    update();
    emit pageChanged();
    scheduleRender();
}

bool PdfPageItem::drawn() const
{
    return !m_pictureSize.isEmpty() && m_pictureSize == m_requested && !m_settle.isActive();
}

QSGNode* PdfPageItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // The picture lives in its texture only. A node made anew (the item moved to another window,
    // the scene graph rebuilt) has lost it: white paper until the page is drawn again.
    if (node == nullptr && m_picture.isNull() && !m_pictureSize.isEmpty()) {
        m_pictureSize = {};
        m_requested = {};
        QMetaObject::invokeMethod(this, &PdfPageItem::render, Qt::QueuedConnection);
    }
    // White paper until the first picture arrives, then the picture.
    if (m_pictureSize.isEmpty()) {
        auto* paper = dynamic_cast<QSGRectangleNode*>(node);
        if (paper == nullptr) {
            delete node;
            paper = window()->createRectangleNode();
            paper->setColor(Qt::white);
        }
        paper->setRect(boundingRect());
        return paper;
    }
    auto* picture = dynamic_cast<QSGImageNode*>(node);
    if (picture == nullptr) {
        delete node;
        picture = window()->createImageNode();
        picture->setOwnsTexture(true);
        picture->setFiltering(QSGTexture::Linear);
        m_pictureChanged = true;
    }
    if (m_pictureChanged) {
        // At a high zoom a page is tens of MB; once the texture has the picture, no copy stays.
        picture->setTexture(window()->createTextureFromImage(std::exchange(m_picture, {})));
        m_pictureChanged = false;
    }
    picture->setRect(boundingRect());
    return picture;
}

void PdfPageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update();
        scheduleRender();
    }
}

void PdfPageItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        scheduleRender();
}

void PdfPageItem::scheduleRender()
{
    // The first picture comes at once; later sizes wait until the size rests.
    if (m_pictureSize.isEmpty() && m_requested.isEmpty())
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
        m_pictureSize = pixels;
        m_pictureChanged = true;
        update();
    });
}

} // namespace wycenix
