#pragma once

#include "OfferViewModel.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// The offer document's sheet on screen, drawn by the same painter as the PDF's page; white in
// both themes, as high as the sheet is at its width.
class OfferSheetItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(wycenix::OfferViewModel* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit OfferSheetItem(QQuickItem* parent = nullptr);

    OfferViewModel* source() const { return m_source; }
    void setSource(OfferViewModel* source);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    void remeasure();

    QPointer<OfferViewModel> m_source;
};

} // namespace wycenix
