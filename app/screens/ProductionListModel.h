#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class ProductionStore;
class Router;
class SettingsStore;

// The production list: every order, highest number first, with its progress; a row opens its
// order. Rows follow the store and the clients' names.
// The base is named in full so that the QML type registration finds it.
class ProductionListModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    // One row per order, roles: id, number, offerNumber, client, progress ("3/5 gotowe"),
    // complete, created, createdBy.
    Q_PROPERTY(RecordListModel* rows READ rows CONSTANT)
    // The orders are still being read: the list shows that instead of the empty state.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The orders could not be read: the list says so instead of "Brak zleceń" (the frame's notice
    // tells why and offers a retry).
    Q_PROPERTY(bool unread READ unread NOTIFY loadingChanged)
    // "12 zleceń produkcyjnych"
    Q_PROPERTY(QString countLine READ countLine NOTIFY listChanged)

public:
    ProductionListModel(ProductionStore& production, SettingsStore& settings, Router& router,
                        QObject* parent = nullptr);

    RecordListModel* rows() { return &m_rows; }
    bool loading() const;
    bool unread() const;
    QString countLine() const;

    Q_INVOKABLE void open(const QString& orderId);
    Q_INVOKABLE void openScanner();

signals:
    void listChanged();
    void loadingChanged();

private:
    void rebuildList();

    ProductionStore& m_production;
    SettingsStore& m_settings;
    Router& m_router;
    RecordListModel m_rows;
};

} // namespace wycenix
