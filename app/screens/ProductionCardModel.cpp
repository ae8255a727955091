/*
 * Takes a snapshot of one order line at construction and turns it into a job card, then has a
 * worker thread make the QR image and hands it back to the application's thread. Printing looks
 * the line up in the store again, so the paper can show newer data than the card on screen.
 */
#include "ProductionCardModel.h"

#include "JobCardPdf.h"
#include "ProductionRows.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace wycenix {

// `m_printer` is built from `m_deps`, not from the moved-out parameter, so `m_deps` must stay
// declared before it. The lambda asks for the workspace at each call.
ProductionCardModel::ProductionCardModel(Dependencies dependencies, const QString& orderId,
                                         const QString& componentId, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies)), m_orderId(orderId), m_lineId(componentId),
      m_printer(
          {m_deps.bridge, [settings = &m_deps.settings] { return settings->workspace(); }, m_deps.today})
{
    // `line` points into this local `order`, so it must not outlive the constructor.
    const std::optional<ProductionOrder> order = m_deps.production.orderById(orderId.toStdString());
    const ProductionItem* line = order ? lineOf(*order, componentId.toStdString()) : nullptr;
    m_orderFound = order.has_value();
    m_lineFound = line != nullptr;
    if (line) {
        m_card = jobCardOf(*order, *line, m_deps.today());
        loadQr();
    }
}

void ProductionCardModel::print()
{
    const std::optional<ProductionOrder> order = m_deps.production.orderById(m_orderId.toStdString());
    const ProductionItem* line = order ? lineOf(*order, m_lineId.toStdString()) : nullptr;
    if (line)
        m_printer.print(*order, {*line});
}

void ProductionCardModel::back()
{
    m_deps.router.navigate(m_lineFound ? QStringLiteral("/production/%1/c/%2").arg(m_orderId, m_lineId)
                                       : QStringLiteral("/production"));
}

void ProductionCardModel::loadQr()
{
    m_qrState = QrState::Loading;
    QPointer<ProductionCardModel> self(this);
    const PlatformBridge* bridge = &m_deps.bridge;
    m_makers.start([self, bridge, payload = m_card.payload] {
        // A code that cannot be made leaves the card without one; the error is not shown.
        QImage image = jobCardQrImage(*bridge, payload);
        // Posted to the application object because this model may be gone by then; `self` is
        // tested only once the call runs there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, image = std::move(image)] {
                if (!self || !self->isOpen())
                    return;
                self->m_qrImage = image;
                self->m_qrState = image.isNull() ? QrState::Unavailable : QrState::Shown;
                emit self->qrChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace wycenix
