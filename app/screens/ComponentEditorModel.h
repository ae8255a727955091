#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "stores/ComponentAnalysis.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/ComponentEdits.h"
#include "wycenix/domain/Offer.h"
#include "wycenix/domain/StepAnalysis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace wycenix {

class OfferStore;
class PlatformBridge;
class Router;
class SettingsStore;

// The component editor: one component of one offer priced beside its drawing. The screen edits
// its own copy of the component; every edit replaces the copy as a whole, recomputes the price and
// restarts the auto-save, which one second after the last edit puts the component, marked quoted,
// into the offer as the store holds it then. Leaving the screen in any way writes a pending change
// first (commitPending). Everything is read-only while the offer is not a draft, and a change still
// pending when the offer leaves "draft" elsewhere is dropped, never written.
// Number fields are typed text: digits with "," or "."; empty is 0; any other text is refused
// (the setter answers false) and the stored value stays.
class ComponentEditorModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(bool found READ found CONSTANT)
    Q_PROPERTY(bool locked READ locked NOTIFY offerChanged)
    // offerNumber, offerStatus, pdf (the component's `pdf`), position, count, hasPrevious, hasNext.
    Q_PROPERTY(QVariantMap header READ header NOTIFY offerChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savingChanged)
    // "" unless the last save failed or was refused (the offer left "draft" meanwhile):
    // "Nie zapisano: " and why.
    Q_PROPERTY(QString saveError READ saveError NOTIFY savingChanged)
    // unitPrice, costLine, lineValue, lineCaption, costPerPart, segments (six maps: label, share in
    // percent, amount), all money in the offer's currency.
    Q_PROPERTY(QVariantMap price READ price NOTIFY componentChanged)
    // quantity, marginPct, material fields (name, shape, length, width, height, diameter,
    // scrapFactor), materialChoice (index in materialOptions, -1 for a name not in the catalog),
    // stockLine (rich text), figures (shown, volume, area, mass).
    Q_PROPERTY(QVariantMap form READ form NOTIFY componentChanged)
    Q_PROPERTY(QStringList materialOptions READ materialOptions NOTIFY offerChanged)
    Q_PROPERTY(QStringList operationOptions READ operationOptions NOTIFY offerChanged)
    // The base currency: every typed amount is in it.
    Q_PROPERTY(QString baseCurrency READ baseCurrency NOTIFY offerChanged)
    // Rows: steps (id, name, choice, programmingTimeMin, setupTimeMin, runTimeMinPerPart), services
    // (id, name, checked, costPerPart, costFlat) in catalog order, costs (id, name, costPerPart,
    // costFlat).
    Q_PROPERTY(RecordListModel* steps READ steps CONSTANT)
    Q_PROPERTY(RecordListModel* services READ services CONSTANT)
    Q_PROPERTY(RecordListModel* costs READ costs CONSTANT)
    Q_PROPERTY(bool canRemoveStep READ stepRemovable NOTIFY componentChanged)
    // summary (text, "" when none), material, operations, services: each shown, warning, text
    // (styled text with the names escaped).
    Q_PROPERTY(QVariantMap aiNotes READ aiNotes NOTIFY componentChanged)
    // shown and the previous component's title.
    Q_PROPERTY(QVariantMap copyPrompt READ copyPrompt NOTIFY componentChanged)

    // The drawings, read after the form shows: bytes and file names ("" when the component has no
    // such file).
    Q_PROPERTY(QByteArray pdfData READ pdfData NOTIFY drawingsChanged)
    Q_PROPERTY(QString pdfName READ pdfName CONSTANT)
    Q_PROPERTY(QByteArray stepData READ stepData NOTIFY drawingsChanged)
    Q_PROPERTY(QString stepName READ stepName CONSTANT)
    Q_PROPERTY(bool drawingsLoaded READ drawingsLoaded NOTIFY drawingsChanged)
    // The STEP measurement: offered while unlocked with the model's bytes loaded and a reader given
    // (disabled while `measuring`).
    Q_PROPERTY(bool measureEnabled READ measureEnabled NOTIFY measuringChanged)
    Q_PROPERTY(bool measuring READ measuring NOTIFY measuringChanged)
    // "🤖 Wstępna wycena AI": offered while unlocked for a component with a drawing or model.
    Q_PROPERTY(bool aiOffered READ aiOffered NOTIFY offerChanged)
    Q_PROPERTY(bool aiRunning READ aiRunning NOTIFY aiRunningChanged)

public:
    using StepMeasure = wycenix::StepMeasure;

    struct Dependencies {
        OfferStore& offers;
        SettingsStore& settings;
        PlatformBridge& bridge;
        Router& router;
        Sources sources;
        StepMeasure measure; // none: the measurement is not offered
    };

    static constexpr int kAutoSaveDelayMs = 1000;

    // Shows component `componentId` of offer `offerId`; ids the store does not hold lead to the
    // offer list.
    ComponentEditorModel(Dependencies dependencies, const QString& offerId, const QString& componentId,
                         QObject* parent = nullptr);
    ~ComponentEditorModel() override;

    bool found() const { return m_found; }
    bool locked() const;
    QVariantMap header() const;
    // Off while a change waits and after a save that failed or was refused.
    bool saved() const { return !m_pending && m_saveFailure.isEmpty(); }
    QString saveError() const
    {
        return m_saveFailure.isEmpty() ? QString() : QStringLiteral("Nie zapisano: ") + m_saveFailure;
    }
    QVariantMap price() const;
    QVariantMap form() const;
    QStringList materialOptions() const;
    QStringList operationOptions() const;
    QString baseCurrency() const;
    RecordListModel* steps() { return &m_steps; }
    RecordListModel* services() { return &m_services; }
    RecordListModel* costs() { return &m_costs; }
    bool stepRemovable() const { return canRemoveStep(m_component); }
    QVariantMap aiNotes() const;
    QVariantMap copyPrompt() const;
    QByteArray pdfData() const { return m_pdfData; }
    QString pdfName() const;
    QByteArray stepData() const { return m_stepData; }
    QString stepName() const;
    bool measureEnabled() const;
    bool measuring() const { return m_measuring; }
    bool aiOffered() const;
    bool aiRunning() const { return m_aiAbandon != nullptr; }

    // The copy as it is now, and the auto-save's timer (tests run it out with `autoSaveElapsed`).
    const OfferComponent& component() const { return m_component; }
    const QTimer& autoSaveTimer() const { return m_autoSave; }
    void autoSaveElapsed();
    // True once both drawings have been read (or there was nothing to read).
    bool drawingsLoaded() const { return m_drawingsLoaded; }

    // The one way a change enters: the component replaced as one edit (fields, the copy from the
    // previous component, the measurement, the AI analysis' answer).
    void replaceComponent(const OfferComponent& changed);

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goPrevious();
    Q_INVOKABLE void goNext();

    Q_INVOKABLE bool setQuantity(const QString& text);
    Q_INVOKABLE bool setMarginPct(const QString& text);
    // length, width, height, diameter, scrapFactor.
    Q_INVOKABLE bool setMaterialNumber(const QString& field, const QString& text);
    Q_INVOKABLE void setShape(const QString& shape);
    Q_INVOKABLE void chooseMaterial(int option);
    Q_INVOKABLE void chooseOperation(const QString& stepId, int option);
    // programmingTimeMin, setupTimeMin, runTimeMinPerPart.
    Q_INVOKABLE bool setStepNumber(const QString& stepId, const QString& field, const QString& text);
    Q_INVOKABLE void addStep();
    Q_INVOKABLE void duplicateStep(const QString& stepId);
    // Asks first.
    Q_INVOKABLE void removeStep(const QString& stepId);
    Q_INVOKABLE void setServiceChecked(const QString& serviceId, bool checked);
    // costPerPart, costFlat.
    Q_INVOKABLE bool setServiceAmount(const QString& serviceId, const QString& field, const QString& text);
    Q_INVOKABLE void addCost();
    Q_INVOKABLE void setCostName(const QString& costId, const QString& name);
    Q_INVOKABLE bool setCostAmount(const QString& costId, const QString& field, const QString& text);
    // Asks first.
    Q_INVOKABLE void removeCost(const QString& costId);
    Q_INVOKABLE void copyFromPrevious();
    Q_INVOKABLE void dismissCopyPrompt();
    // group: "material", "operations", "services".
    Q_INVOKABLE void dismissAiNote(const QString& group);
    Q_INVOKABLE void dismissAiSummary();
    // "🧊 Gabaryt z modelu 3D".
    Q_INVOKABLE void measure();
    // "🤖 Wstępna wycena AI", first step: the key check and the confirmation. True when the
    // analysis is under way (overlay shown); the screen then takes the 3D view's snapshot when
    // that view is shown and hands it to runAiAnalysis ("" for none).
    Q_INVOKABLE bool askAiAnalysis();
    Q_INVOKABLE void runAiAnalysis(const QString& snapshotBase64);
    // "✕ Przerwij": the request is abandoned and its answer will not be applied.
    Q_INVOKABLE void cancelAiAnalysis();

    // Writes a pending change now; a failure or a refusal is told under "Błąd zapisu oferty". False
    // only when a change is still pending.
    bool commitPending() override;

signals:
    void offerChanged();
    void componentChanged();
    void savingChanged();
    void drawingsChanged();
    void measuringChanged();
    void aiRunningChanged();

protected:
    void closing() override { cancelAiAnalysis(); }

private:
    void finishAiAnalysis(const AnalysisOutcome& outcome);
    // Writes the pending change; false with `m_saveFailure` set when the store refused it, or when
    // the offer as the store holds it is no longer a draft (the change is then dropped).
    bool save();
    void refreshRows();
    void followStore();
    void loadDrawings();
    void navigateTo(const std::string& componentId);
    void navigateToNeighbour(int step);
    const OfferComponent* neighbour(int step) const;
    std::string pdfFile() const;
    std::optional<std::string> stepFile() const;
    QString money(double baseAmount) const;
    bool editable() const { return m_found && !locked(); }
    // A typed number replacing one field of the copy's JSON, through `edit`.
    bool setNumber(const QString& text, const std::function<OfferComponent(double)>& edit);

    Dependencies m_deps;
    Offer m_offer;
    OfferComponent m_component;
    bool m_found = false;
    bool m_pending = false;
    QString m_saveFailure; // the error of the last save, "" once one succeeds
    bool m_copyPromptDismissed = false;
    QTimer m_autoSave;
    RecordListModel m_steps;
    RecordListModel m_services;
    RecordListModel m_costs;
    QByteArray m_pdfData;
    QByteArray m_stepData;
    bool m_drawingsLoaded = false;
    bool m_measuring = false;
    // The running analysis' own stop; null while none runs. An answer whose flag is not this one
    // (cancelled, or the screen left) is dropped.
    std::shared_ptr<std::atomic<bool>> m_aiAbandon;
    bool m_aiAwaitingSnapshot = false;
    // Reads the drawings through the bridge; waited for when the model goes, so no read outlives
    // the screen. The measurement runs on the global pool: it works on its own copy of the bytes.
    QThreadPool m_readers;
};

} // namespace wycenix
