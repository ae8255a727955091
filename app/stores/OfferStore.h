#pragma once

#include "stores/BackgroundLoad.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/Identifiers.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferContext.h"
#include "wycenix/domain/OfferCreation.h"
#include "wycenix/domain/OfferDuplication.h"
#include "wycenix/domain/OfferSummary.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

class PlatformBridge;
class SettingsStore;

// Every offer of the workspace, each written back whole as `oferta.json` in its own folder. The
// list holds a summary of each offer (offersChanged publishes a new one); `offerById` reads the whole
// record when it is asked for. Records whose reading made something up (an identifier, a time: a
// fallback record, a migrated document, a component for a new drawing) and those this store wrote
// stay whole in memory, so that they read the same every time. Records handed out are values.
class OfferStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool readFailed READ readFailed NOTIFY loadingChanged)
public:
    OfferStore(PlatformBridge& bridge, SettingsStore& settings, Sources sources = Sources::system(),
               QObject* parent = nullptr);

    const std::vector<OfferSummary>& summaries() const { return m_summaries; }
    bool loaded() const { return m_loaded; }
    // A read started by `loadInBackground` has not been answered yet.
    bool loading() const { return m_reading.running(); }
    // The last read failed: no offers could be read (see BackgroundLoad::failed).
    bool readFailed() const { return m_reading.failed(); }
    bool hasWorkspace() const;
    const std::vector<Client>& clients() const;

    // Reads every offer folder: stored documents (or the fallback record), old documents
    // migrated, components reconciled with the drawings; newest first. Nothing is written.
    // A read still running in the background is dropped.
    Result<void> load();
    // The same read on a worker thread; the list is published on this thread when it is read and
    // `done` is told how it went. A list of another workspace is cleared at once. Operations that
    // work on the list (creating, numbering, saving, deleting) wait for the read first.
    void loadInBackground(std::function<void(Result<void>)> done = {});

    // An offer listed as the fallback record because its `oferta.json` is damaged (see
    // DamagedDocument.h): it stays so until the offer's first successful write, before which the
    // core keeps the document's copy.
    bool documentDamaged(const std::string& offerId) const { return m_damagedDocuments.contains(offerId); }
    // The Polish notice naming the damaged document of one offer, or (without an id) of every
    // offer; "" when there is none.
    QString damagedDocumentNotice(const std::optional<std::string>& offerId = std::nullopt) const;

    // The whole offer: nothing when no offer has that id, the failure when its folder cannot be
    // read now.
    Result<std::optional<Offer>> wholeOfferById(const std::string& id) const;
    // The same for one listed summary (two folders may hold offers of one id, copied by hand).
    Result<std::optional<Offer>> wholeOffer(const OfferSummary& listed) const;
    // The whole offer, or nothing when there is none or it cannot be read now.
    std::optional<Offer> offerById(const std::string& id) const;
    std::optional<Client> clientById(const std::string& id) const;
    std::string activeUserName() const;
    std::string nextOfferNumber() const;

    Result<Offer> createOffer(const NewOfferInput& input);
    // Stores a changed copy of an offer; the stored record (new `updatedAt`, history entry after a
    // status change).
    Result<Offer> saveOffer(const Offer& offer);
    Result<void> deleteOffer(const std::string& id);
    // Nothing when no offer has that id.
    Result<std::optional<Offer>> duplicateOffer(const std::string& id, const DuplicateOptions& options);
    // Reconciles the offer's components with the drawings now in its folder and writes it.
    Result<std::optional<Offer>> refreshOfferComponents(const std::string& id);

    void saveClient(const Client& client);
    void deleteClient(const std::string& id);

signals:
    void offersChanged();
    void loadedChanged();
    void loadingChanged();

private:
    // What one read of the workspace found.
    struct ReadOffers {
        std::string workspace;
        std::vector<OfferSummary> summaries;
        std::map<std::string, Offer> held; // by id, see the class comment
        std::map<std::string, std::string> damagedDocuments;
        std::optional<std::string> error;
    };
    static ReadOffers read(const PlatformBridge& bridge, const std::string& workspace,
                           const OfferContext& ctx);
    // Publishes what a read found (an empty list after a failure).
    Result<void> take(ReadOffers read);
    void forgetWorkspace();
    // How `load` and `loadInBackground` read, publish and clear this store's list.
    BackgroundLoad<ReadOffers>::Store asLoaded();

    OfferContext context() const;
    const OfferSummary* summaryById(const std::string& id) const;
    std::optional<std::string> workspace() const;
    Result<std::string> claimNumber(const std::string& workspace) const;
    Result<void> write(const std::string& workspace, const Offer& offer) const;
    // Publishes a new list, `changed` (when given) held whole from now on.
    void publish(std::vector<OfferSummary> summaries, const Offer* changed = nullptr);
    // The offer's document was written whole: no longer damaged.
    void documentWritten(const std::string& offerId);
    void markLoaded();

    PlatformBridge& m_bridge;
    SettingsStore& m_settings;
    Sources m_sources;
    std::vector<OfferSummary> m_summaries;
    // Offers kept whole (see the class comment), by id; filled by `offerById` as well.
    mutable std::map<std::string, Offer> m_held;
    // Offer id → full path of its damaged `oferta.json`, as found by the last load.
    std::map<std::string, std::string> m_damagedDocuments;
    // The workspace the list was read from.
    std::optional<std::string> m_listedWorkspace;
    bool m_loaded = false;
    BackgroundLoad<ReadOffers> m_reading{*this, [this] { emit loadingChanged(); }};
};

} // namespace wycenix
