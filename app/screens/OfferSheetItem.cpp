/*
 * Shows the sheet of an offer view model as a painted item that works out its implicit height from
 * its own width.
 */
#include "OfferSheetItem.h"

#include <QPainter>

namespace wycenix {

OfferSheetItem::OfferSheetItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
    setAntialiasing(true);
    // The sheet's height depends on the width, so each new width needs a new implicit height as
    // well as a repaint.
    connect(this, &QQuickItem::widthChanged, this, &OfferSheetItem::remeasure);
}

void OfferSheetItem::setSource(OfferViewModel* source)
{
    if (source == m_source)
        return;
    m_source = source;
    remeasure();
    emit sourceChanged();
}

void OfferSheetItem::remeasure()
{
    if (!m_source || !m_source->found() || width() <= 0)
        return;
    setImplicitHeight(m_source->sheet().height(width()));
    update();
}

void OfferSheetItem::paint(QPainter* painter)
{
    if (!m_source || !m_source->found())
        return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    m_source->sheet().paint(*painter, width());
}

} // namespace wycenix
