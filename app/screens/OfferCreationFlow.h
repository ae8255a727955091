#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>

namespace wycenix {

class OfferStore;
class PlatformBridge;
class Router;
class SettingsStore;

// What the CreateOfferDialog hands its host.
struct OfferRequest {
    std::optional<std::string> title;    // trimmed, nothing when empty
    std::optional<std::string> clientId; // nothing for no client
    QStringList files;                   // absolute paths of drawing files, in the order chosen

    // From the dialog's map: title, clientId ("" or absent for none), files.
    static OfferRequest fromMap(const QVariantMap& request);
};

// Creating an offer from the dialog's request, the same for every host (offer list, dashboard):
// the offer first, then its drawings imported one after the other, its components reconciled,
// and its detail opened. A failure is shown in a message box with the command's text; an offer
// that exists stays, with the drawings already copied, and the message names the files that
// were not imported.
class OfferCreationFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OfferCreationFlow belongs to the application context")

public:
    OfferCreationFlow(OfferStore& offers, SettingsStore& settings, PlatformBridge& bridge, Router& router,
                      QObject* parent = nullptr);

    // The new offer's id; nothing when it could not be created.
    std::optional<std::string> create(const OfferRequest& request);
    // True when the offer exists (the host closes its dialog).
    Q_INVOKABLE bool create(const QVariantMap& request);

private:
    // The files that could not be copied in, each with the command's text.
    QStringList importDrawings(const std::string& folder, const QStringList& files);

    OfferStore& m_offers;
    SettingsStore& m_settings;
    PlatformBridge& m_bridge;
    Router& m_router;
};

} // namespace wycenix
