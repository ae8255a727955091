#pragma once

#include "wycenix/domain/ProductionOrder.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <string>
#include <vector>

namespace wycenix {

class PlatformBridge;

// Prints job cards for a screen: on a worker it makes each line's card with its QR code and the
// PDF of drawings and cards in the order's folder (buildJobCardPdf), then opens the file with the
// default application. What the last print did stays shown until the next one starts.
class JobCardPrinter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the screen's model")
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // "Nie udało się przygotować wydruku: " + why, or "".
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The drawings that could not be attached, joined by single spaces, or "".
    Q_PROPERTY(QString warnings READ warnings NOTIFY changed)
    // The file written and opened by the last print, or "".
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY changed)

public:
    struct Dependencies {
        PlatformBridge& bridge;
        std::function<QString()> workspace;
        std::function<std::string()> today; // ISO timestamp of now, for the cards' date
    };

    explicit JobCardPrinter(Dependencies dependencies, QObject* parent = nullptr);
    ~JobCardPrinter() override;

    bool running() const { return m_running; }
    QString error() const { return m_error; }
    QString warnings() const { return m_warnings; }
    QString savedPath() const { return m_savedPath; }

    // Nothing while a print runs.
    void print(const ProductionOrder& order, std::vector<ProductionItem> lines);

signals:
    void changed();

private:
    Dependencies m_deps;
    bool m_running = false;
    QString m_error;
    QString m_warnings;
    QString m_savedPath;
    QThreadPool m_worker;
};

} // namespace wycenix
