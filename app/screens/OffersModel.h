#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

namespace wycenix {

class OfferStore;
class PlatformBridge;
class Router;
class SettingsStore;

// The offer list: the status filter, the search, the rows and the pipeline line, and the row
// actions (open, duplicate, delete). Each offer's row and search key are made once whenever the
// offers or the clients change (the rows then announce only what changed); the filter and the
// search only pick among them and show a new list. A failed duplication or deletion is shown in
// a message box with the command's text.
// The base is named in full so that the QML type registration finds it.
class OffersModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OffersModel is created by the application context")
    // "" for "Wszystkie", else an offer status.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The filter buttons: maps value, label.
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    // One row per listed offer, roles: id, number, title, client, value, status, statusLabel,
    // created, validUntil, preparedBy, damaged (its document is damaged: the row is the fallback
    // draft).
    Q_PROPERTY(RecordListModel* rows READ rows CONSTANT)
    // The offers are still being read: the list shows that instead of "Brak ofert".
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The offers could not be read: the list says so instead of "Brak ofert" (the frame's notice
    // tells why and offers a retry).
    Q_PROPERTY(bool unread READ unread NOTIFY loadingChanged)
    // "12 ofert · pipeline 1 234,00 zł"
    Q_PROPERTY(QString countLine READ countLine NOTIFY listChanged)
    // Names the damaged offer documents with their paths; "" when there are none.
    Q_PROPERTY(QString damagedNotice READ damagedNotice NOTIFY listChanged)
    // The pickers' entries: maps id ("" for none), company.
    Q_PROPERTY(QVariantList clientChoices READ clientChoices NOTIFY listChanged)

public:
    OffersModel(OfferStore& offers, SettingsStore& settings, PlatformBridge& bridge, Router& router,
                QObject* parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList filters() const;
    RecordListModel* rows() { return &m_rows; }
    bool loading() const;
    bool unread() const;
    QString countLine() const { return m_countLine; }
    QString damagedNotice() const;
    QVariantList clientChoices() const;

    Q_INVOKABLE void open(const QString& id);
    // Asks first; the offer's folder goes with every drawing and PDF.
    Q_INVOKABLE void remove(const QString& id);

    // The duplicate dialog's source: id, number, title, clientId ("" for none) and validDay,
    // the calendar day of the source's validity in UTC as YYYY-MM-DD ("" when it has none).
    Q_INVOKABLE QVariantMap duplicateSource(const QString& id) const;
    // Copies the offer: an empty title keeps the source's, "" for no client, an empty or
    // impossible day (YYYY-MM-DD) keeps the source's validity; then opens the copy.
    Q_INVOKABLE void duplicate(const QString& id, const QString& title, const QString& clientId,
                               const QString& validDay);

signals:
    void filterChanged();
    void queryChanged();
    void listChanged();
    void loadingChanged();

private:
    // One offer in list order with what the filter and the search look at.
    struct Listed {
        std::string status;
        std::string searchKey;
        QVariantMap row;
    };

    // The offers or the clients changed: every row and search key made anew.
    void rebuildList();
    // The rows the filter and the search keep.
    QList<QVariantMap> shownRows() const;

    OfferStore& m_offers;
    SettingsStore& m_settings; // the base currency of every amount shown
    PlatformBridge& m_bridge;
    Router& m_router;
    QString m_filter;
    QString m_query;
    std::string m_loweredQuery;
    std::vector<Listed> m_listed;
    RecordListModel m_rows;
    QString m_countLine;
};

} // namespace wycenix
