#include "ComponentEditorModel.h"

#include "DrawingReading.h"
#include "platform/PlatformBridge.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/domain/ComponentBatch.h"
#include "wycenix/domain/CostModel.h"
#include "wycenix/domain/MoneyFormat.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferTotals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace wycenix {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A typed amount: digits with one "," or "." (empty is 0); nothing for any other text and for
// numbers too large to be finite.
std::optional<double> typedNumber(const QString& typed)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]*([.,][0-9]*)?$"));
    const QString trimmed = typed.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    QString number = trimmed;
    number.replace(u',', u'.');
    if (number.isEmpty() || number == QLatin1String("."))
        return 0.0;
    const double value = std::strtod(number.toLatin1().constData(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QVariantMap segment(const char* label, double amount, double unitPrice, const QString& shown)
{
    return {{QStringLiteral("label"), QString::fromUtf8(label)},
            {QStringLiteral("share"), unitPrice > 0 ? amount / unitPrice * 100 : 0.0},
            {QStringLiteral("amount"), shown}};
}

QString names(const std::vector<std::string>& list)
{
    QStringList shown;
    for (const std::string& name : list)
        shown << text(name).toHtmlEscaped();
    return shown.join(QStringLiteral(", "));
}

QVariantMap note(bool warning, const QString& styledText)
{
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("warning"), warning},
            {QStringLiteral("text"), styledText}};
}

QVariantMap noNote()
{
    return {{QStringLiteral("shown"), false}};
}

} // namespace

ComponentEditorModel::ComponentEditorModel(Dependencies dependencies, const QString& offerId,
                                           const QString& componentId, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies)),
      m_steps({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("choice"),
               QStringLiteral("programmingTimeMin"), QStringLiteral("setupTimeMin"),
               QStringLiteral("runTimeMinPerPart")}),
      m_services({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("checked"),
                  QStringLiteral("costPerPart"), QStringLiteral("costFlat")}),
      m_costs({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("costPerPart"),
               QStringLiteral("costFlat")})
{
    m_autoSave.setSingleShot(true);
    m_autoSave.setInterval(kAutoSaveDelayMs);
    connect(&m_autoSave, &QTimer::timeout, this, &ComponentEditorModel::autoSaveElapsed);

    const auto offer = m_deps.offers.offerById(offerId.toStdString());
    const auto held = offer ? std::find_if(offer->components.begin(), offer->components.end(),
                                           [&](const OfferComponent& c) { return text(c.id) == componentId; })
                            : decltype(offer->components.cbegin()){};
    m_found = offer && held != offer->components.end();
    if (!m_found) {
        // After the screen that asked for this model has been built.
        QTimer::singleShot(0, this, [this] { m_deps.router.navigate(QStringLiteral("/offers")); });
        return;
    }
    m_offer = *offer;
    m_component = *held;
    refreshRows();
    followStore();
    // The form shows first; the drawings follow from a worker.
    QTimer::singleShot(0, this, &ComponentEditorModel::loadDrawings);
}

void ComponentEditorModel::followStore()
{
    // Another screen's save or a folder refresh: the offer is taken again (status, component
    // order), the copy being edited stays.
    follow(&m_deps.offers, &OfferStore::offersChanged, [this] {
        if (const auto offer = m_deps.offers.offerById(m_offer.id)) {
            m_offer = *offer;
            emit offerChanged();
            emit componentChanged();
        }
    });
    follow(&m_deps.settings, &SettingsStore::settingsChanged, [this] {
        emit offerChanged();
        refreshRows();
    });
}

bool ComponentEditorModel::locked() const
{
    return m_offer.status != kOfferDraft;
}

QString ComponentEditorModel::baseCurrency() const
{
    return text(m_deps.settings.settings().defaultCurrency);
}

QString ComponentEditorModel::money(double baseAmount) const
{
    const double rate = rateFor(m_offer, m_deps.settings.settings().defaultCurrency);
    return text(formatMoney(baseAmount / rate, m_offer.currency));
}

ComponentEditorModel::~ComponentEditorModel()
{
    if (m_aiAbandon)
        m_aiAbandon->store(true);
}

std::string ComponentEditorModel::pdfFile() const
{
    return pdfDrawingOf(m_component);
}

std::optional<std::string> ComponentEditorModel::stepFile() const
{
    return stepModelOf(m_component);
}

QString ComponentEditorModel::pdfName() const
{
    return text(pdfFile());
}

QString ComponentEditorModel::stepName() const
{
    return text(stepFile().value_or(""));
}

const OfferComponent* ComponentEditorModel::neighbour(int step) const
{
    const auto& components = m_offer.components;
    const auto here = std::find_if(components.begin(), components.end(),
                                   [this](const OfferComponent& c) { return c.id == m_component.id; });
    if (here == components.end())
        return nullptr;
    const auto index = (here - components.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(components.size()))
        return nullptr;
    return &components[static_cast<std::size_t>(index)];
}

QVariantMap ComponentEditorModel::header() const
{
    const auto& components = m_offer.components;
    const auto here = std::find_if(components.begin(), components.end(),
                                   [this](const OfferComponent& c) { return c.id == m_component.id; });
    const int position = here == components.end() ? 0 : static_cast<int>(here - components.begin()) + 1;
    return {
        {QStringLiteral("offerNumber"), text(m_offer.number)},
        {QStringLiteral("offerStatus"), text(m_offer.status)},
        {QStringLiteral("pdf"), text(m_component.pdf)},
        {QStringLiteral("position"), position},
        {QStringLiteral("count"), static_cast<int>(components.size())},
        {QStringLiteral("hasPrevious"), neighbour(-1) != nullptr},
        {QStringLiteral("hasNext"), neighbour(1) != nullptr},
    };
}

QVariantMap ComponentEditorModel::price() const
{
    const CostBreakdown cost = computeComponentCost(m_component);
    const double unit = cost.unitPrice;
    const QString margin = text(formatNumber(m_component.commercial.marginPct));
    return {
        {QStringLiteral("unitPrice"), money(unit)},
        {QStringLiteral("costLine"),
         QStringLiteral("koszt %1 + marża %2").arg(money(cost.costPerPart), money(cost.marginPerPart))},
        {QStringLiteral("lineValue"), money(cost.totalPrice)},
        {QStringLiteral("lineCaption"),
         QStringLiteral("%1 szt. · marża %2%").arg(text(formatNumber(m_component.quantity)), margin)},
        {QStringLiteral("costPerPart"), money(cost.costPerPart)},
        {QStringLiteral("segments"),
         QVariantList{
             segment("Materiał", cost.materialCostPerPart, unit, money(cost.materialCostPerPart)),
             segment("Obróbka", cost.machiningCostPerPart, unit, money(cost.machiningCostPerPart)),
             segment("Ustawianie", cost.setupCostPerPart + cost.programmingCostPerPart, unit,
                     money(cost.setupCostPerPart + cost.programmingCostPerPart)),
             segment("Usługi", cost.postProcessingPerPart, unit, money(cost.postProcessingPerPart)),
             segment("Inne", cost.otherCostsPerPart, unit, money(cost.otherCostsPerPart)),
             segment("Marża", cost.marginPerPart, unit, money(cost.marginPerPart)),
         }},
    };
}

QVariantMap ComponentEditorModel::form() const
{
    const MaterialSpec& material = m_component.material;
    const auto& catalog = m_deps.settings.settings().materials;
    int choice = 0;
    if (!material.name.empty()) {
        const CatalogMaterial* entry = catalogMaterialNamed(catalog, material.name);
        choice = entry ? static_cast<int>(entry - catalog.data()) + 1 : -1;
    }
    const CostBreakdown cost = computeComponentCost(m_component);
    const QString stockLine =
        QStringLiteral("Półfabrykat: %1 kg · %2 cm³ · materiał <b>%3/szt</b>")
            .arg(text(formatNumber(cost.stockMassKg, 3)), text(formatNumber(cost.stockVolumeCm3, 1)),
                 money(cost.materialCostPerPart).toHtmlEscaped());
    const bool figuresShown = m_component.stepNetVolumeCm3 && m_component.stepNetSurfaceAreaCm2;
    const double mass = m_component.stepNetMassKg.value_or(0);
    return {
        {QStringLiteral("quantity"), m_component.quantity},
        {QStringLiteral("marginPct"), m_component.commercial.marginPct},
        {QStringLiteral("name"), text(material.name)},
        {QStringLiteral("materialChoice"), choice},
        {QStringLiteral("shape"), text(material.shape == "round" ? "round" : "block")},
        {QStringLiteral("length"), material.length},
        {QStringLiteral("width"), material.width},
        {QStringLiteral("height"), material.height},
        {QStringLiteral("diameter"), material.diameter},
        {QStringLiteral("scrapFactor"), material.scrapFactor},
        {QStringLiteral("stockLine"), stockLine},
        {QStringLiteral("figures"),
         QVariantMap{
             {QStringLiteral("shown"), figuresShown},
             {QStringLiteral("volume"),
              text(formatNumber(m_component.stepNetVolumeCm3.value_or(0), 1)) + QStringLiteral(" cm³")},
             {QStringLiteral("area"),
              text(formatNumber(m_component.stepNetSurfaceAreaCm2.value_or(0), 1)) + QStringLiteral(" cm²")},
             {QStringLiteral("mass"), mass != 0 ? text(formatNumber(mass, 3)) + QStringLiteral(" kg")
                                                : QStringLiteral("wybierz materiał")},
         }},
    };
}

QStringList ComponentEditorModel::materialOptions() const
{
    QStringList options{QStringLiteral("-- wybierz materiał --")};
    for (const CatalogMaterial& material : m_deps.settings.settings().materials)
        options << QStringLiteral("%1 — %2 %3/kg")
                       .arg(text(material.name), text(formatNumber(material.pricePerKg)), baseCurrency());
    return options;
}

QStringList ComponentEditorModel::operationOptions() const
{
    QStringList options{QStringLiteral("-- wybierz operację --")};
    for (const CatalogOperation& operation : m_deps.settings.settings().operations)
        options << QStringLiteral("%1 — %2 %3/h")
                       .arg(text(operation.name), text(formatNumber(operation.millRate)), baseCurrency());
    return options;
}

void ComponentEditorModel::refreshRows()
{
    const auto& operations = m_deps.settings.settings().operations;
    QList<QVariantMap> steps;
    for (const MachiningStep& step : m_component.machining) {
        int choice = 0;
        if (!step.name.empty()) {
            const CatalogOperation* entry = catalogOperationNamed(operations, step.name);
            choice = entry ? static_cast<int>(entry - operations.data()) + 1 : -1;
        }
        steps.append({{QStringLiteral("id"), text(step.id)},
                      {QStringLiteral("name"), text(step.name)},
                      {QStringLiteral("choice"), choice},
                      {QStringLiteral("programmingTimeMin"), step.programmingTimeMin},
                      {QStringLiteral("setupTimeMin"), step.setupTimeMin},
                      {QStringLiteral("runTimeMinPerPart"), step.runTimeMinPerPart}});
    }
    m_steps.setRows(std::move(steps));

    QList<QVariantMap> services;
    for (const CatalogService& service : m_deps.settings.settings().externalServices) {
        const PostProcessingItem* item = checkedService(m_component, service.id);
        services.append({{QStringLiteral("id"), text(service.id)},
                         {QStringLiteral("name"), text(service.name)},
                         {QStringLiteral("checked"), item != nullptr},
                         {QStringLiteral("costPerPart"), item ? item->costPerPart : 0.0},
                         {QStringLiteral("costFlat"), item ? item->costFlat : 0.0}});
    }
    m_services.setRows(std::move(services));

    QList<QVariantMap> costs;
    for (const OtherCost& cost : m_component.otherCosts)
        costs.append({{QStringLiteral("id"), text(cost.id)},
                      {QStringLiteral("name"), text(cost.name)},
                      {QStringLiteral("costPerPart"), cost.costPerPart},
                      {QStringLiteral("costFlat"), cost.costFlat}});
    m_costs.setRows(std::move(costs));
}

QVariantMap ComponentEditorModel::aiNotes() const
{
    const AiUnmatched unmatched = m_component.aiUnmatched.value_or(AiUnmatched{});
    const AiFilled filled = m_component.aiFilled.value_or(AiFilled{});
    QVariantMap material = noNote();
    if (unmatched.material && !unmatched.material->empty())
        material = note(true, QStringLiteral("AI sugeruje materiał <b>„%1\"</b>, którego nie ma w cenniku "
                                             "(Ustawienia) — nazwa została wpisana, ale cena i gęstość nie "
                                             "zostały zaktualizowane. Dodaj go do cennika albo popraw dane "
                                             "ręcznie.")
                                  .arg(text(*unmatched.material).toHtmlEscaped()));
    else if (filled.material.value_or(false))
        material =
            note(false, QStringLiteral("Materiał ustawiony przez ostatnią analizę AI — sprawdź nazwę i "
                                       "wymiary."));
    QVariantMap operations = noNote();
    if (unmatched.operations && !unmatched.operations->empty())
        operations =
            note(true, QStringLiteral("AI sugeruje operacje spoza cennika: <b>%1</b>. Zostały dodane z "
                                      "domyślnymi stawkami — dodaj je do cennika (Ustawienia) albo "
                                      "popraw stawki ręcznie.")
                           .arg(names(*unmatched.operations)));
    else if (filled.operations.value_or(false))
        operations =
            note(false, QStringLiteral("Operacje i czasy uzupełnione przez ostatnią analizę AI — sprawdź "
                                       "przed zapisaniem."));
    QVariantMap services = noNote();
    if (unmatched.externalServices && !unmatched.externalServices->empty())
        services =
            note(true, QStringLiteral("AI wykryło usługi spoza cennika, których nie można zaznaczyć: "
                                      "<b>%1</b>. Dodaj je do cennika (Ustawienia), żeby uwzględnić je w "
                                      "wycenie.")
                           .arg(names(*unmatched.externalServices)));
    else if (filled.externalServices.value_or(false))
        services =
            note(false, QStringLiteral("Usługi zaznaczone przez ostatnią analizę AI — sprawdź stawki."));
    return {{QStringLiteral("summary"), text(m_component.aiSummary.value_or(""))},
            {QStringLiteral("material"), material},
            {QStringLiteral("operations"), operations},
            {QStringLiteral("services"), services}};
}

QVariantMap ComponentEditorModel::copyPrompt() const
{
    const OfferComponent* previous = previousComponent(m_offer, m_component.id);
    const bool shown = editable() && !m_copyPromptDismissed && previous &&
                       previous->status == kComponentQuoted && m_component.status == kComponentDraft;
    return {{QStringLiteral("shown"), shown},
            {QStringLiteral("previousTitle"), previous ? text(previous->title) : QString()}};
}

bool ComponentEditorModel::measureEnabled() const
{
    return editable() && m_deps.measure && !m_stepData.isEmpty();
}

// ---- edits ----

void ComponentEditorModel::replaceComponent(const OfferComponent& changed)
{
    if (!editable())
        return;
    m_component = changed;
    const bool wasSaved = !m_pending;
    m_pending = true;
    m_autoSave.start();
    refreshRows();
    emit componentChanged();
    if (wasSaved)
        emit savingChanged();
}

bool ComponentEditorModel::setNumber(const QString& typed, const std::function<OfferComponent(double)>& edit)
{
    if (!editable())
        return false;
    const std::optional<double> number = typedNumber(typed);
    if (!number)
        return false;
    replaceComponent(edit(*number));
    return true;
}

bool ComponentEditorModel::setQuantity(const QString& typed)
{
    return setNumber(typed, [this](double value) {
        OfferComponent changed = m_component;
        changed.quantity = value;
        return changed;
    });
}

bool ComponentEditorModel::setMarginPct(const QString& typed)
{
    return setNumber(typed, [this](double value) {
        OfferComponent changed = m_component;
        changed.commercial.marginPct = value;
        return changed;
    });
}

bool ComponentEditorModel::setMaterialNumber(const QString& field, const QString& typed)
{
    static const QStringList fields{QStringLiteral("length"), QStringLiteral("width"),
                                    QStringLiteral("height"), QStringLiteral("diameter"),
                                    QStringLiteral("scrapFactor")};
    if (!fields.contains(field))
        return false;
    return setNumber(typed, [this, &field](double value) {
        Json material = m_component.material.toJson();
        material[field.toStdString()] = value;
        return withMaterial(m_component, MaterialSpec::fromJson(material));
    });
}

void ComponentEditorModel::setShape(const QString& shape)
{
    if (!editable() || (shape != QLatin1String("block") && shape != QLatin1String("round")))
        return;
    MaterialSpec material = m_component.material;
    material.shape = shape.toStdString();
    replaceComponent(withMaterial(m_component, std::move(material)));
}

void ComponentEditorModel::chooseMaterial(int option)
{
    const auto& catalog = m_deps.settings.settings().materials;
    if (!editable() || option < 1 || option > static_cast<int>(catalog.size()))
        return;
    replaceComponent(
        withCatalogMaterial(m_component, catalog, catalog[static_cast<std::size_t>(option - 1)].name));
}

void ComponentEditorModel::chooseOperation(const QString& stepId, int option)
{
    const auto& catalog = m_deps.settings.settings().operations;
    if (!editable() || option < 1 || option > static_cast<int>(catalog.size()))
        return;
    replaceComponent(withStepOperation(m_component, stepId.toStdString(), catalog,
                                       catalog[static_cast<std::size_t>(option - 1)].name));
}

bool ComponentEditorModel::setStepNumber(const QString& stepId, const QString& field, const QString& typed)
{
    static const QStringList fields{QStringLiteral("programmingTimeMin"), QStringLiteral("setupTimeMin"),
                                    QStringLiteral("runTimeMinPerPart")};
    if (!fields.contains(field))
        return false;
    return setNumber(typed, [&](double value) {
        return withStepField(m_component, stepId.toStdString(), field.toStdString(), value);
    });
}

void ComponentEditorModel::addStep()
{
    if (editable())
        replaceComponent(withStepAdded(m_component, m_deps.sources));
}

void ComponentEditorModel::duplicateStep(const QString& stepId)
{
    if (editable())
        replaceComponent(withStepDuplicated(m_component, stepId.toStdString(), m_deps.sources));
}

void ComponentEditorModel::removeStep(const QString& stepId)
{
    const auto& steps = m_component.machining;
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [&](const MachiningStep& s) { return text(s.id) == stepId; });
    if (!editable() || step == steps.end() || !canRemoveStep(m_component))
        return;
    const QString question = step->name.empty()
                                 ? QStringLiteral("Usunąć operację?")
                                 : QStringLiteral("Usunąć operację „%1\"?").arg(text(step->name));
    if (m_deps.bridge.confirm(question, QStringLiteral("Usuń operację")))
        replaceComponent(withStepRemoved(m_component, stepId.toStdString()));
}

void ComponentEditorModel::setServiceChecked(const QString& serviceId, bool checked)
{
    if (editable())
        replaceComponent(withServiceChecked(m_component, serviceId.toStdString(), checked));
}

bool ComponentEditorModel::setServiceAmount(const QString& serviceId, const QString& field,
                                            const QString& typed)
{
    if (field != QLatin1String("costPerPart") && field != QLatin1String("costFlat"))
        return false;
    return setNumber(typed, [&](double value) {
        return withServiceAmount(m_component, serviceId.toStdString(), field.toStdString(), value);
    });
}

void ComponentEditorModel::addCost()
{
    if (editable())
        replaceComponent(withOtherCostAdded(m_component, m_deps.sources));
}

void ComponentEditorModel::setCostName(const QString& costId, const QString& name)
{
    if (editable())
        replaceComponent(withOtherCostField(m_component, costId.toStdString(), "name", name.toStdString()));
}

bool ComponentEditorModel::setCostAmount(const QString& costId, const QString& field, const QString& typed)
{
    if (field != QLatin1String("costPerPart") && field != QLatin1String("costFlat"))
        return false;
    return setNumber(typed, [&](double value) {
        return withOtherCostField(m_component, costId.toStdString(), field.toStdString(), value);
    });
}

void ComponentEditorModel::removeCost(const QString& costId)
{
    const auto& costs = m_component.otherCosts;
    const auto cost =
        std::find_if(costs.begin(), costs.end(), [&](const OtherCost& c) { return text(c.id) == costId; });
    if (!editable() || cost == costs.end())
        return;
    const QString question = cost->name.empty() ? QStringLiteral("Usunąć koszt?")
                                                : QStringLiteral("Usunąć koszt „%1\"?").arg(text(cost->name));
    if (m_deps.bridge.confirm(question, QStringLiteral("Usuń koszt")))
        replaceComponent(withOtherCostRemoved(m_component, costId.toStdString()));
}

void ComponentEditorModel::copyFromPrevious()
{
    if (!copyPrompt().value(QStringLiteral("shown")).toBool())
        return;
    m_copyPromptDismissed = true;
    replaceComponent(
        copiedFromPrevious(m_component, *previousComponent(m_offer, m_component.id), m_deps.sources));
}

void ComponentEditorModel::dismissCopyPrompt()
{
    m_copyPromptDismissed = true;
    emit componentChanged();
}

void ComponentEditorModel::dismissAiNote(const QString& group)
{
    const QVariantMap shown = aiNotes().value(group).toMap();
    if (!editable() || !shown.value(QStringLiteral("shown")).toBool())
        return;
    const AiNoteGroup which = group == QLatin1String("material")     ? AiNoteGroup::Material
                              : group == QLatin1String("operations") ? AiNoteGroup::Operations
                                                                     : AiNoteGroup::ExternalServices;
    replaceComponent(
        withAiNoteDismissed(m_component, which, shown.value(QStringLiteral("warning")).toBool()));
}

void ComponentEditorModel::dismissAiSummary()
{
    if (editable() && !m_component.aiSummary.value_or("").empty())
        replaceComponent(withAiSummaryDismissed(m_component));
}

void ComponentEditorModel::measure()
{
    if (!measureEnabled() || m_measuring)
        return;
    m_measuring = true;
    emit measuringChanged();
    QPointer<ComponentEditorModel> self(this);
    QThreadPool::globalInstance()->start([self, measure = m_deps.measure, bytes = m_stepData] {
        Result<std::optional<StepAnalysis>> answer = measure(bytes);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, answer = std::move(answer)] {
                // A measurement that ends after its screen was left is dropped.
                if (!self || !self->isOpen())
                    return;
                const QString title = QStringLiteral("Gabaryt z modelu 3D");
                if (!answer)
                    self->m_deps.bridge.alert(
                        QStringLiteral("Nie udało się odczytać gabarytu: ") + text(answer.error()), title);
                else if (!answer.value())
                    self->m_deps.bridge.alert(
                        QStringLiteral("Nie udało się obliczyć gabarytu z tego pliku STEP."), title);
                else
                    self->replaceComponent(applyStepAnalysis(self->m_component, *answer.value()));
                self->m_measuring = false;
                emit self->measuringChanged();
            },
            Qt::QueuedConnection);
    });
}

// ---- AI analysis ----

bool ComponentEditorModel::aiOffered() const
{
    return editable() && (!pdfFile().empty() || stepFile());
}

bool ComponentEditorModel::askAiAnalysis()
{
    if (!aiOffered() || aiRunning())
        return false;
    const QString title = QString::fromUtf8(kAiTitle);
    if (const auto refusal = aiKeyRefusal(m_deps.bridge)) {
        m_deps.bridge.alert(text(*refusal), title);
        return false;
    }
    if (!m_deps.bridge.confirm(QStringLiteral("Rysunek (i ewentualnie model 3D) tego komponentu zostanie "
                                              "wysłany do analizy na serwer zewnętrzny, poza Twoją "
                                              "organizację. Czy na pewno chcesz kontynuować?"),
                               title))
        return false;
    m_aiAbandon = std::make_shared<std::atomic<bool>>(false);
    m_aiAwaitingSnapshot = true;
    emit aiRunningChanged();
    return true;
}

void ComponentEditorModel::runAiAnalysis(const QString& snapshotBase64)
{
    if (!m_aiAwaitingSnapshot || !aiRunning())
        return;
    m_aiAwaitingSnapshot = false;
    const std::shared_ptr<std::atomic<bool>> abandon = m_aiAbandon;
    AnalysisSubject subject{m_deps.settings.workspace().toStdString(), m_offer.folder, m_component,
                            std::nullopt};
    if (!snapshotBase64.isEmpty())
        subject.snapshotBase64 = snapshotBase64.toStdString();
    QPointer<ComponentEditorModel> self(this);
    // The measurement may take long: the global pool, so that leaving never waits for it.
    analyzeComponentWithAi(
        m_deps.bridge, *QThreadPool::globalInstance(), std::move(subject), m_deps.settings.settings(),
        m_deps.measure, m_deps.sources, abandon, [self, abandon](AnalysisOutcome outcome) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, abandon, outcome = std::move(outcome)] {
                    if (self && self->isOpen() && self->m_aiAbandon == abandon && !abandon->load())
                        self->finishAiAnalysis(outcome);
                },
                Qt::QueuedConnection);
        });
}

void ComponentEditorModel::cancelAiAnalysis()
{
    if (!m_aiAbandon)
        return;
    m_aiAbandon->store(true);
    m_aiAbandon.reset();
    m_aiAwaitingSnapshot = false;
    emit aiRunningChanged();
}

void ComponentEditorModel::finishAiAnalysis(const AnalysisOutcome& outcome)
{
    m_aiAbandon.reset();
    emit aiRunningChanged();
    const QString title = QString::fromUtf8(kAiTitle);
    if (!outcome)
        m_deps.bridge.alert(QStringLiteral("Analiza AI nie powiodła się: ") + text(outcome.error()), title);
    else if (!outcome.value())
        m_deps.bridge.alert(QString::fromUtf8(kNothingToAnalyseText), title);
    else
        replaceComponent(*outcome.value());
}

// ---- drawings ----

void ComponentEditorModel::loadDrawings()
{
    // A file that cannot be read shows as missing; the form stays usable.
    readDrawings(
        m_readers, m_deps.bridge,
        {m_deps.settings.workspace().toStdString(), m_offer.folder, pdfFile(), stepFile().value_or("")}, this,
        [this](DrawingBytes bytes) {
            m_pdfData = bytes.pdf;
            m_stepData = bytes.step;
            m_drawingsLoaded = true;
            emit drawingsChanged();
            emit measuringChanged();
        });
}

// ---- saving and leaving ----

void ComponentEditorModel::autoSaveElapsed()
{
    m_autoSave.stop();
    if (m_pending)
        save();
}

bool ComponentEditorModel::save()
{
    m_autoSave.stop();
    // Put into the offer as the store holds it now, so changes saved meanwhile elsewhere stay.
    const auto held = m_deps.offers.offerById(m_offer.id);
    if (held && held->status != kOfferDraft) {
        // Moved out of "draft" elsewhere while the change waited: it is dropped, and the form shows
        // what the offer holds.
        m_offer = *held;
        const auto& components = m_offer.components;
        const auto stored = std::find_if(components.begin(), components.end(),
                                         [this](const OfferComponent& c) { return c.id == m_component.id; });
        if (stored != components.end())
            m_component = *stored;
        m_pending = false;
        m_saveFailure = text(readOnlyOfferText(m_offer));
        refreshRows();
        emit savingChanged();
        emit offerChanged();
        emit componentChanged();
        return false;
    }
    const OfferComponent quoted = quotedNow(m_component, m_deps.sources);
    const auto changed = held ? withComponentReplaced(*held, quoted) : std::nullopt;
    if (!changed) {
        // The component's drawings were removed meanwhile: nothing is brought back.
        m_pending = false;
        m_saveFailure.clear();
        emit savingChanged();
        return true;
    }
    const Result<Offer> stored = m_deps.offers.saveOffer(*changed);
    if (!stored) {
        m_saveFailure = text(stored.error());
        emit savingChanged();
        return false;
    }
    m_offer = stored.value();
    m_component = quoted;
    m_pending = false;
    m_saveFailure.clear();
    emit savingChanged();
    emit offerChanged();
    emit componentChanged();
    return true;
}

bool ComponentEditorModel::commitPending()
{
    if (!m_pending || save())
        return true;
    m_deps.bridge.alert(QStringLiteral("Nie udało się zapisać oferty.\n\n") + m_saveFailure,
                        QStringLiteral("Błąd zapisu oferty"));
    // A change refused by the offer's status is gone: nothing is left to write.
    return !m_pending;
}

// Leaving the route writes the pending change first (AppContext commits the showing screen on
// Router::leaving, before the next screen reads the store).
void ComponentEditorModel::navigateTo(const std::string& componentId)
{
    m_deps.router.navigate(QStringLiteral("/offers/%1/c/%2").arg(text(m_offer.id), text(componentId)));
}

void ComponentEditorModel::navigateToNeighbour(int step)
{
    if (const OfferComponent* next = neighbour(step))
        navigateTo(next->id);
}

void ComponentEditorModel::goBack()
{
    m_deps.router.navigate(QStringLiteral("/offers/") + text(m_offer.id));
}

void ComponentEditorModel::goPrevious()
{
    navigateToNeighbour(-1);
}

void ComponentEditorModel::goNext()
{
    navigateToNeighbour(1);
}

} // namespace wycenix
