#pragma once

#include "ProductionCardModel.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// The job card on screen, drawn by the same painter as the printed page; as high as the card is
// at its width (at most kJobCardWidth).
class JobCardItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wycenix::ProductionCardModel* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit JobCardItem(QQuickItem* parent = nullptr);

    ProductionCardModel* source() const { return m_source; }
    void setSource(ProductionCardModel* source);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    void remeasure();

    QPointer<ProductionCardModel> m_source;
};

} // namespace wycenix
