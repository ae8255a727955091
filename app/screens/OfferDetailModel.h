#pragma once

#include "ScreenModel.h"
#include "stores/ComponentAnalysis.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/ComponentBatch.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/OfferSummary.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace wycenix {

class CommandTable;
class OfferStore;
class ProductionStore;
class Router;
class SettingsStore;
class WindowFileDrop;
class PlatformBridge;
struct OfferField;

// The offer detail: one offer managed as a whole. The screen works on its own copy of the offer;
// every change goes to the copy and at once to OfferStore::saveOffer, and the record the store
// answers replaces the copy. Everything is read-only while the offer is not a draft, except the
// status. Failures of saving, importing, removing and the hand-over are told in a message box
// with the command's error text.
// The base is named in full so that the QML type registration finds it.
class OfferDetailModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(bool found READ found CONSTANT)
    // id, number, title, titleShown, status, statusLabel, locked, client, validUntil, deliveryDays,
    // preparedBy, payment, createdAt, folder, notes, statusError, accepted, productionOrderId,
    // productionOrderNumber, canSendToProduction, damagedNotice ("" unless the offer's document is
    // damaged).
    Q_PROPERTY(QVariantMap offer READ offer NOTIFY offerChanged)
    // position (1-based, 0 when the offer is not in the list), count, hasPrevious, hasNext.
    Q_PROPERTY(QVariantMap navigation READ navigation NOTIFY offerChanged)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY offerChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY offerChanged)
    Q_PROPERTY(QVariantList components READ components NOTIFY offerChanged)
    Q_PROPERTY(QVariantMap meter READ meter NOTIFY offerChanged)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY offerChanged)
    Q_PROPERTY(QVariantList history READ history NOTIFY offerChanged)

    Q_PROPERTY(bool importing READ importing NOTIFY flagsChanged)
    Q_PROPERTY(bool handOverRunning READ handOverRunning NOTIFY flagsChanged)
    Q_PROPERTY(bool dropHover READ dropHover NOTIFY flagsChanged)

    // The field editor: the field being edited ("" while closed), its label, its input kind
    // ("text", "date", "number", "client", "user", "currency"), the draft text and the error line
    // (the rate fetch's failure, or the rejected value's message).
    Q_PROPERTY(QString editorField READ editorField NOTIFY editorChanged)
    Q_PROPERTY(QString editorLabel READ editorLabel NOTIFY editorChanged)
    Q_PROPERTY(QString editorInput READ editorInput NOTIFY editorChanged)
    Q_PROPERTY(QString editorValue READ editorValue NOTIFY editorChanged)
    Q_PROPERTY(QString editorError READ editorError NOTIFY editorChanged)
    // For list inputs, maps of value and text in their order ("—" first for client and user).
    Q_PROPERTY(QVariantList editorOptions READ editorOptions NOTIFY editorChanged)
    Q_PROPERTY(bool rateButtonShown READ rateButtonShown NOTIFY editorChanged)
    Q_PROPERTY(bool rateFetching READ rateFetching NOTIFY editorChanged)
    Q_PROPERTY(QString baseCurrency READ baseCurrency NOTIFY offerChanged)

    // The two batch actions: aiCount and stepCount (their components; a button shows while
    // unlocked with a count above 0), aiLabel and stepLabel (the buttons' texts), running, kind
    // ("ai", "step"), overlayText (the AI batch's while none runs), progress (" (done/total) "),
    // cancelling.
    Q_PROPERTY(QVariantMap batch READ batch NOTIFY batchChanged)

public:
    // Asks for the current exchange rate of a currency and calls `done` with the answer, on any thread.
    using RateFetch =
        std::function<void(const std::string& currency, std::function<void(Result<Json>)> done)>;

    struct Dependencies {
        OfferStore& offers;
        SettingsStore& settings;
        ProductionStore& production;
        PlatformBridge& bridge;
        Router& router;
        WindowFileDrop& fileDrop;
        RateFetch fetchRate;
        // Measures the STEP models of both batch actions; none: neither measures.
        StepMeasure measure;
        Sources sources;
    };

    // `fetch_exchange_rate` of `commands` as a network task.
    static RateFetch fetchRateThrough(const CommandTable& commands);

    // Shows the offer `offerId`; an id the store does not hold leads back to the offer list.
    OfferDetailModel(Dependencies dependencies, const QString& offerId, QObject* parent = nullptr);
    ~OfferDetailModel() override;

    bool found() const { return m_found; }
    QVariantMap offer() const;
    QVariantMap navigation() const;
    QVariantList steps() const;
    QStringList lines() const;
    QVariantList components() const;
    QVariantMap meter() const;
    QVariantMap summary() const;
    QVariantList history() const;
    bool importing() const { return m_importing; }
    bool handOverRunning() const { return m_handOverRunning; }
    bool dropHover() const { return m_dropHover; }
    QString editorField() const;
    QString editorLabel() const;
    QString editorInput() const;
    QString editorValue() const { return m_editorValue; }
    QString editorError() const { return m_editorError; }
    QVariantList editorOptions() const;
    bool rateButtonShown() const;
    bool rateFetching() const { return m_rateFetching; }
    QString baseCurrency() const;
    QVariantMap batch() const;

    // The copy as it is now (tests and the screen's own checks).
    const Offer& copy() const { return m_offer; }

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goPrevious();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void openFolder();
    // The offer document, route "offers/:offerId/print".
    Q_INVOKABLE void openDocument();
    Q_INVOKABLE void openProductionOrder();
    // The component editor of one component.
    Q_INVOKABLE void openComponent(const QString& componentId);

    // Asks first; nothing when the status is current or a change is not allowed.
    Q_INVOKABLE void setStatus(const QString& status);
    Q_INVOKABLE void sendToProduction();

    // Opens the editor of a field (only while the offer is a draft).
    Q_INVOKABLE void openEditor(const QString& field);
    Q_INVOKABLE void setEditorValue(const QString& text);
    // Saves the draft and closes, unless the value is rejected.
    Q_INVOKABLE void saveEditor();
    Q_INVOKABLE void closeEditor();
    // The rate editor's NBP button: the answer becomes the draft, nothing is saved.
    Q_INVOKABLE void fetchRate();

    // The file picker, then the import of the chosen drawings.
    Q_INVOKABLE void chooseFiles();
    // Imports drawing files into the offer's folder, skipping names the offer already has.
    Q_INVOKABLE void importFiles(const QStringList& paths);
    // Asks first, then deletes the component's drawings.
    Q_INVOKABLE void removeComponent(const QString& id);
    // Saves the notes when they differ from the stored ones.
    Q_INVOKABLE void saveNotes(const QString& text);

    // "🤖 Wstępna wycena AI — niewycenione": every component not quoted, one at a time, after the
    // key check and a confirmation; each result saved at once.
    Q_INVOKABLE void analyzeAllWithAi();
    // "🧊 Oblicz gabaryty ze STEP": every component with a STEP model, quoted ones too.
    Q_INVOKABLE void analyzeAllStepBounds();
    // "✕ Przerwij": the component in progress is abandoned and no message closes the run.
    Q_INVOKABLE void cancelBatch();

    // An open field editor is saved, and a save that failed is tried again.
    bool commitPending() override;

signals:
    void offerChanged();
    void flagsChanged();
    void editorChanged();
    void batchChanged();

protected:
    void closing() override;

private:
    void startBatch(BatchKind kind);
    void runNextInBatch();
    void takeBatchResult(const OfferComponent& component, const AnalysisOutcome& outcome);
    void endBatch();
    bool locked() const;
    std::string base() const;
    // Hands the changed copy to the store and takes what it answers.
    void save(const Offer& changed);
    void take(const Offer& offer);
    // After a store operation: the answered offer, else the failure told under `title`.
    void takeRefreshed(const Result<std::optional<Offer>>& refreshed, const QString& title,
                       const QString& failure);
    void tell(const QString& title, const QString& message, const std::string& error);
    std::vector<const OfferSummary*> numberOrder() const;
    void navigateToNeighbour(int step);
    void onDrop(const QStringList& paths);
    void setDropHover(bool hovering);

    Dependencies m_deps;
    Offer m_offer;
    bool m_found = false;
    bool m_importing = false;
    bool m_handOverRunning = false;
    bool m_dropHover = false;
    const OfferField* m_editor = nullptr;
    QString m_editorValue;
    QString m_editorError;
    bool m_rateFetching = false;
    bool m_unsaved = false; // the last save of the copy failed
    std::optional<ComponentBatch> m_batch;
    // The component in progress' own stop; an answer carrying another flag is dropped.
    std::shared_ptr<std::atomic<bool>> m_batchAbandon;
};

} // namespace wycenix
