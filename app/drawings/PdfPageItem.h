#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class PdfDrawingViewer;

// One page of a PdfDrawingViewer's document on white paper, drawn at the item's size times the
// screen's pixel ratio. A new size is drawn once the size has rested; until then the last
// picture is stretched over the page. The picture goes to the scene graph as a texture of its
// own, never through a second painting buffer of the page's size.
class PdfPageItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wycenix::PdfDrawingViewer* viewer READ viewer WRITE setViewer NOTIFY viewerChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit PdfPageItem(QQuickItem* parent = nullptr);

    PdfDrawingViewer* viewer() const { return m_viewer; }
    void setViewer(PdfDrawingViewer* viewer);
    int page() const { return m_page; }
    void setPage(int page);
    // The page shows its picture drawn at the item's present size (no newer one on its way).
    bool drawn() const;

signals:
    void viewerChanged();
    void pageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void scheduleRender();
    void render();

    QPointer<PdfDrawingViewer> m_viewer;
    int m_page = -1;
    QImage m_picture;
    bool m_pictureChanged = false;
    QSize m_pictureSize;
    QSize m_requested;
    QTimer m_settle;
};

} // namespace wycenix
