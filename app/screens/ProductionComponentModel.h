#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <string>

namespace wycenix {

class PlatformBridge;
class ProductionStore;
class Router;
struct ProductionOrder;
class SettingsStore;

// The shop-floor page of one line of a production order: what to make and from what, its route of
// operations, outside services, the status set with one click through the ProductionStore, the
// history, and the line's drawings read from the order's folder on a worker. Follows the store, so
// a new status and its history entry show at once; a status the store could not write stays shown
// with the failure beside the buttons. Another line is another route, so its screen starts anew
// (with the PDF shown first).
// The base is named in full so that the QML type registration finds it.
class ProductionComponentModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(bool orderFound READ orderFound NOTIFY changed)
    Q_PROPERTY(bool lineFound READ lineFound NOTIFY changed)
    // orderNumber, offerNumber, position (1-based), count, hasPrevious, hasNext.
    Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
    // title, status, statusLabel, quantity, materialName, materialSummary, operations and services
    // (lists of text), statusError ("" unless the last status could not be written).
    Q_PROPERTY(QVariantMap line READ line NOTIFY changed)
    // Oldest first, roles: id (its position), status, label, time ("dd.MM.yyyy HH:mm" local, then
    // " · " and who when known).
    Q_PROPERTY(RecordListModel* history READ history CONSTANT)
    Q_PROPERTY(QVariantList statuses READ statuses CONSTANT)
    // The drawing and the model of the line (empty while unread, missing or unreadable) and their
    // names ("" for none).
    Q_PROPERTY(QByteArray pdfData READ pdfData NOTIFY drawingsChanged)
    Q_PROPERTY(QString pdfName READ pdfName NOTIFY changed)
    Q_PROPERTY(QByteArray stepData READ stepData NOTIFY drawingsChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY changed)
    Q_PROPERTY(bool drawingsLoaded READ drawingsLoaded NOTIFY drawingsChanged)

public:
    struct Dependencies {
        ProductionStore& production;
        SettingsStore& settings;
        PlatformBridge& bridge;
        Router& router;
    };

    ProductionComponentModel(Dependencies dependencies, const QString& orderId, const QString& componentId,
                             QObject* parent = nullptr);

    bool orderFound() const { return !m_header.isEmpty(); }
    bool lineFound() const { return !m_line.isEmpty(); }
    QVariantMap header() const { return m_header; }
    QVariantMap line() const { return m_line; }
    RecordListModel* history() { return &m_history; }
    QVariantList statuses() const;
    QByteArray pdfData() const { return m_pdfData; }
    QString pdfName() const;
    QByteArray stepData() const { return m_stepData; }
    QString stepName() const;
    // Read, or nothing to read (yet): no line found.
    bool drawingsLoaded() const { return m_drawingsLoaded || !m_readingStarted; }

    // Nothing when the line already has the status.
    Q_INVOKABLE void setStatus(const QString& status);
    Q_INVOKABLE void goTo(const QString& lineId);
    Q_INVOKABLE void goPrevious();
    Q_INVOKABLE void goNext();
    // The order, or the production list when the order is unknown.
    Q_INVOKABLE void back();
    Q_INVOKABLE void printCard();
    // The priced component in its offer's editor.
    Q_INVOKABLE void goToSourceOffer();

signals:
    void changed();
    void drawingsChanged();

private:
    void rebuild();
    // The line's id `step` places away in its order, "" when there is none.
    QString neighbour(int step) const;
    // Reads the line's drawings on a worker, once: when the line is first found.
    void loadDrawings(const ProductionOrder& order);

    Dependencies m_deps;
    std::string m_orderId;
    std::string m_lineId;
    QVariantMap m_header;
    QVariantMap m_line;
    RecordListModel m_history;
    QString m_statusError;
    std::string m_pdfName;
    std::string m_stepName;
    QByteArray m_pdfData;
    QByteArray m_stepData;
    bool m_readingStarted = false;
    bool m_drawingsLoaded = false;
    QThreadPool m_readers;
};

} // namespace wycenix
