#pragma once

#include "JobCard.h"
#include "JobCardPrinter.h"
#include "ScreenModel.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <string>

namespace wycenix {

class PlatformBridge;
class ProductionStore;
class Router;
class SettingsStore;

// The job card of one production line as it prints: the card made once when the screen opens,
// its QR code made by `fetch_qr_png` on a worker (the card says so while it is made, and shows
// "Kod QR niedostępny" when it cannot be).
// The base is named in full so that the QML type registration finds it.
class ProductionCardModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(bool orderFound READ orderFound CONSTANT)
    Q_PROPERTY(bool lineFound READ lineFound CONSTANT)
    Q_PROPERTY(bool qrLoading READ qrLoading NOTIFY qrChanged)
    Q_PROPERTY(wycenix::JobCardPrinter* printer READ printer CONSTANT)

public:
    struct Dependencies {
        ProductionStore& production;
        PlatformBridge& bridge;
        Router& router;
        SettingsStore& settings;
        std::function<std::string()> today; // ISO timestamp of now, for the card's date
    };

    ProductionCardModel(Dependencies dependencies, const QString& orderId, const QString& componentId,
                        QObject* parent = nullptr);

    bool orderFound() const { return m_orderFound; }
    bool lineFound() const { return m_lineFound; }
    bool qrLoading() const { return m_qrState == QrState::Loading; }
    const JobCard& card() const { return m_card; }
    const QImage& qrImage() const { return m_qrImage; }
    QrState qrState() const { return m_qrState; }

    JobCardPrinter* printer() { return &m_printer; }

    // The line's drawing pages and its card into "Karta-" + title + ".pdf", opened for printing.
    Q_INVOKABLE void print();
    // The line's production view, or the production list when the line is not found.
    Q_INVOKABLE void back();

signals:
    void qrChanged();

private:
    void loadQr();

    Dependencies m_deps;
    QString m_orderId;
    QString m_lineId;
    bool m_orderFound = false;
    bool m_lineFound = false;
    JobCard m_card;
    QImage m_qrImage;
    QrState m_qrState = QrState::Unavailable;
    QThreadPool m_makers;
    JobCardPrinter m_printer;
};

} // namespace wycenix
