#pragma once

#include "JobCard.h"
#include "ScreenModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>

namespace wycenix {

class ProductionStore;
class Router;

// The scanner: a hand-held code scanner types a job card's code and Enter; the card's line shows
// with its status buttons. A scan only finds the line; a button press sets its status, also the
// one it has (one more history entry, then the confirmation). A status the store could not write
// is told in the card's own line; the confirmation does not appear. A line that leaves the store
// takes its card with it ("not found", as a new scan of its code would say).
// The base is named in full so that the QML type registration finds it.
class ProductionScanModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    // "" or the text after "⚠ " in place of a card.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    // orderNumber, title, status, statusLabel, details ("12 szt. · S355 · ⌀25×120 mm"),
    // confirmation ("" or "✓ Ustawiono status: …"), statusError ("" unless the last write failed).
    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)
    Q_PROPERTY(QVariantList statuses READ statuses CONSTANT)

public:
    ProductionScanModel(ProductionStore& production, Router& router, QObject* parent = nullptr);

    QString error() const { return m_error; }
    bool found() const { return m_code.has_value(); }
    QVariantMap card() const;
    QVariantList statuses() const;

    // A scanned text (Enter in the field); an empty one changes nothing.
    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void setStatus(const QString& status);
    // Forgets the card, the error and the confirmation.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    // The store changed: the card follows its line, or gives way to "not found" once it is gone.
    void followStore();
    bool lineFound(const JobCardCode& code) const;

    ProductionStore& m_production;
    Router& m_router;
    QString m_error;
    std::optional<JobCardCode> m_code; // of the line found
    std::string m_justSet;
    QString m_statusError;
};

} // namespace wycenix
