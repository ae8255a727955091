#pragma once

#include "JobCardPrinter.h"
#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/Identifiers.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <string>

namespace wycenix {

class OfferStore;
class PlatformBridge;
class ProductionStore;
class Router;
class SettingsStore;

// One production order: its lines with what to make them from, a status per line set with one
// click through the ProductionStore, the link to its offer and its folder. Everything follows the
// store, so a status shows at once here and on every other screen. A status the store could not
// write stays shown (the store keeps it) with the failure beside the line's buttons.
// The base is named in full so that the QML type registration finds it.
class ProductionDetailModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    // The store holds the order (false too while it has not been read yet).
    Q_PROPERTY(bool found READ found NOTIFY orderChanged)
    // number, progress ("3/5 gotowe"), complete, offerNumber, offerLinked (its offer still
    // exists), client, created, createdBy, hasLines.
    Q_PROPERTY(QVariantMap order READ order NOTIFY orderChanged)
    // One row per line in the order's order, roles: id, title, quantity, material, operations,
    // services, status, statusError ("" unless its last status could not be written).
    Q_PROPERTY(RecordListModel* lines READ lines CONSTANT)
    // The status buttons: maps value, label, mark.
    Q_PROPERTY(QVariantList statuses READ statuses CONSTANT)
    Q_PROPERTY(wycenix::JobCardPrinter* printer READ printer CONSTANT)

public:
    struct Dependencies {
        ProductionStore& production;
        OfferStore& offers;
        SettingsStore& settings;
        PlatformBridge& bridge;
        Router& router;
        std::function<std::string()> today = [] { return nowIso(Sources::system()); }; // for the cards' date
    };

    ProductionDetailModel(Dependencies dependencies, const QString& orderId, QObject* parent = nullptr);

    bool found() const;
    QVariantMap order() const { return m_order; }
    RecordListModel* lines() { return &m_lines; }
    QVariantList statuses() const;
    JobCardPrinter* printer() { return &m_printer; }

    // Nothing when the line already has the status.
    Q_INVOKABLE void setStatus(const QString& lineId, const QString& status);
    Q_INVOKABLE void openComponent(const QString& lineId);
    // The offer the order was made from; nothing once that offer is gone.
    Q_INVOKABLE void goToOffer();
    // The order's folder in the file manager; a failure is told in a message box.
    Q_INVOKABLE void openOrderFolder();
    // Every line's drawing pages and card, in line order, into "Karty-produkcyjne-" + number + ".pdf",
    // opened for printing; nothing for an order without lines.
    Q_INVOKABLE void printAll();

signals:
    void orderChanged();

private:
    void rebuild();

    Dependencies m_deps;
    std::string m_orderId;
    QVariantMap m_order;
    RecordListModel m_lines;
    std::map<std::string, QString> m_statusErrors; // by line id
    JobCardPrinter m_printer;
};

} // namespace wycenix
