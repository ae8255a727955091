/*
 * Sizes and paints a job card with one shared routine: remeasure() runs it without a painter to
 * learn the height, and paint() runs it again to draw, both with the width capped at
 * kJobCardWidth.
 */
#include "JobCardItem.h"

#include <QPainter>

namespace wycenix {

JobCardItem::JobCardItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
    setAntialiasing(true);
    setImplicitWidth(kJobCardWidth);
    connect(this, &QQuickItem::widthChanged, this, &JobCardItem::remeasure);
}

void JobCardItem::setSource(ProductionCardModel* source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &ProductionCardModel::qrChanged, this, [this] { update(); });
    // A new card may have another height, so it is measured before QML hears of the change.
    remeasure();
    emit sourceChanged();
}

void JobCardItem::remeasure()
{
    if (!m_source)
        return;
    // Before layout the width is 0, and the full card width stands in for it.
    const qreal cardWidth = width() > 0 ? std::min(width(), kJobCardWidth) : kJobCardWidth;
    setImplicitHeight(
        paintJobCard(nullptr, m_source->card(), m_source->qrImage(), m_source->qrState(), cardWidth));
    update();
}

void JobCardItem::paint(QPainter* painter)
{
    if (!m_source)
        return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintJobCard(painter, m_source->card(), m_source->qrImage(), m_source->qrState(),
                 std::min(width(), kJobCardWidth));
}

} // namespace wycenix
