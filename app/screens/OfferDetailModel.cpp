/*
 * Backs the page of one offer: it keeps a copy of the offer, derives from it what the screen
 * shows, and carries out the user's actions. An edit is made on a further copy, goes through
 * save() to the store and returns through take(), which replaces m_offer and announces it. Changes
 * to drawings touch the files first and then have the store refresh the components. A batch
 * handles one component at a time: runNextInBatch() starts work off the main thread, its queued
 * answer reaches takeBatchResult(), and that starts the next until endBatch().
 */
#include "OfferDetailModel.h"

#include "OfferDetailRows.h"
#include "OfferFieldEdit.h"
#include "platform/PlatformBridge.h"
#include "platform/WindowFileDrop.h"
#include "shell/Router.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"
#include "wycenix/core/CommandTable.h"
#include "wycenix/domain/ComponentEdits.h"
#include "wycenix/domain/DateFormat.h"
#include "wycenix/domain/DrawingPicks.h"
#include "wycenix/domain/FileNames.h"
#include "wycenix/domain/NumberFormat.h"
#include "wycenix/domain/OfferStatusRules.h"
#include "wycenix/domain/PolishText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>

namespace wycenix {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString orDash(const std::string& value)
{
    return value.empty() ? QStringLiteral("—") : text(value);
}

QVariantMap option(const QString& value, const QString& shown)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), shown}};
}

} // namespace

// The returned function holds a reference to the command table, so the table must outlive the
// model that uses it.
OfferDetailModel::RateFetch OfferDetailModel::fetchRateThrough(const CommandTable& commands)
{
    return [&commands](const std::string& currency, std::function<void(Result<Json>)> done) {
        commands.invokeAsync("fetch_exchange_rate", Json{{"currency", currency}}, std::move(done));
    };
}

OfferDetailModel::OfferDetailModel(Dependencies dependencies, const QString& offerId, QObject* parent)
    : ScreenModel(parent), m_deps(std::move(dependencies))
{
    const auto held = m_deps.offers.offerById(offerId.toStdString());
    // An offer the store does not hold leaves m_offer with its default values and nothing
    // followed; the slots that change the offer's fields or files test m_found before they act.
    m_found = held.has_value();
    if (!m_found) {
        // After the screen that asked for this model has been built.
        QTimer::singleShot(0, this, [this] { m_deps.router.navigate(QStringLiteral("/offers")); });
        return;
    }
    m_offer = *held;
    // The batch buttons count the offer's components.
    connect(this, &OfferDetailModel::offerChanged, this, &OfferDetailModel::batchChanged);
    // The two stores only cause the properties to be announced again, because client names,
    // neighbours and the base currency are read from them on demand. The copy in m_offer is not
    // reloaded here; after construction it changes in take() alone.
    follow(&m_deps.offers, &OfferStore::offersChanged, &OfferDetailModel::offerChanged);
    follow(&m_deps.settings, &SettingsStore::settingsChanged, &OfferDetailModel::offerChanged);
    follow(&m_deps.fileDrop, &WindowFileDrop::hoverChanged, &OfferDetailModel::setDropHover);
    follow(&m_deps.fileDrop, &WindowFileDrop::filesDropped, &OfferDetailModel::onDrop);
}

OfferDetailModel::~OfferDetailModel()
{
    // The flag is shared with the running task, so it can still be read there after this model is
    // gone.
    if (m_batchAbandon)
        m_batchAbandon->store(true);
}

// Any status but draft locks the offer against edits to its fields, notes and drawings; a change
// of status goes by canChangeStatus() instead.
bool OfferDetailModel::locked() const
{
    return m_offer.status != kOfferDraft;
}

std::string OfferDetailModel::base() const
{
    return m_deps.settings.settings().defaultCurrency;
}

QString OfferDetailModel::baseCurrency() const
{
    return text(base());
}

// Built anew from m_offer and the stores at each read, with missing values shown as a dash or an
// empty string.
QVariantMap OfferDetailModel::offer() const
{
    const auto client = m_offer.clientId ? m_deps.offers.clientById(*m_offer.clientId) : std::nullopt;
    // What stands in the way of a status change is worked out for a draft alone; other statuses
    // give an empty statusError.
    const auto error = m_offer.status == kOfferDraft ? statusError(m_offer) : std::optional<std::string>();
    const bool accepted = m_offer.status == kOfferAccepted;
    return {
        {QStringLiteral("id"), text(m_offer.id)},
        {QStringLiteral("number"), text(m_offer.number)},
        {QStringLiteral("title"), text(m_offer.title)},
        {QStringLiteral("titleShown"),
         m_offer.title.empty() ? QStringLiteral("(bez tytułu)") : text(m_offer.title)},
        {QStringLiteral("status"), text(m_offer.status)},
        {QStringLiteral("statusLabel"), text(offerStatusLabel(m_offer.status))},
        {QStringLiteral("locked"), locked()},
        {QStringLiteral("client"), orDash(client ? client->company : std::string())},
        {QStringLiteral("validUntil"), text(formatDate(m_offer.validUntil))},
        {QStringLiteral("deliveryDays"), text(formatNumber(m_offer.deliveryDays)) + QStringLiteral(" dni")},
        {QStringLiteral("preparedBy"), orDash(m_offer.preparedBy)},
        {QStringLiteral("payment"), orDash(m_offer.paymentConditions)},
        {QStringLiteral("createdAt"), QStringLiteral("utworzono ") + text(formatDate(m_offer.createdAt))},
        {QStringLiteral("folder"), text(m_offer.folder)},
        {QStringLiteral("notes"), text(m_offer.notes)},
        {QStringLiteral("statusError"), text(error.value_or(""))},
        {QStringLiteral("accepted"), accepted},
        {QStringLiteral("productionOrderId"), text(m_offer.productionOrderId.value_or(""))},
        {QStringLiteral("productionOrderNumber"), text(m_offer.productionOrderNumber.value_or(""))},
        {QStringLiteral("canSendToProduction"), accepted && !m_offer.productionOrderId && !m_handOverRunning},
        {QStringLiteral("damagedNotice"), m_deps.offers.damagedDocumentNotice(m_offer.id)},
    };
}

// The pointers lead into the store's own list, so they must be used before the offers change and
// not be kept. Offers whose numbers compare equal stay in the store's order.
std::vector<const OfferSummary*> OfferDetailModel::numberOrder() const
{
    std::vector<const OfferSummary*> offers;
    for (const OfferSummary& offer : m_deps.offers.summaries())
        offers.push_back(&offer);
    std::stable_sort(offers.begin(), offers.end(), [](const OfferSummary* a, const OfferSummary* b) {
        return comparePolish(a->number, b->number) < 0;
    });
    return offers;
}

QVariantMap OfferDetailModel::navigation() const
{
    const std::vector<const OfferSummary*> offers = numberOrder();
    const auto here = std::find_if(offers.begin(), offers.end(),
                                   [this](const OfferSummary* o) { return o->id == m_offer.id; });
    // Positions count from 1, and 0 means the offer is not in the list. The third of five gives
    // position 3 with both neighbours; position 0 gives neither.
    const int position = here == offers.end() ? 0 : static_cast<int>(here - offers.begin()) + 1;
    const int count = static_cast<int>(offers.size());
    return {
        {QStringLiteral("position"), position},
        {QStringLiteral("count"), count},
        {QStringLiteral("hasPrevious"), position > 1},
        {QStringLiteral("hasNext"), position > 0 && position < count},
    };
}

QVariantList OfferDetailModel::steps() const
{
    return statusSteps(m_offer);
}

QStringList OfferDetailModel::lines() const
{
    return statusLines(m_offer);
}

QVariantList OfferDetailModel::components() const
{
    return componentRows(m_offer, base());
}

QVariantMap OfferDetailModel::meter() const
{
    return quotedMeter(m_offer);
}

QVariantMap OfferDetailModel::summary() const
{
    return offerSummary(m_offer, base());
}

QVariantList OfferDetailModel::history() const
{
    return historyRows(m_offer);
}

QString OfferDetailModel::editorField() const
{
    return m_editor ? QString::fromLatin1(m_editor->key) : QString();
}

QString OfferDetailModel::editorLabel() const
{
    return m_editor ? QString::fromUtf8(m_editor->label) : QString();
}

QString OfferDetailModel::editorInput() const
{
    return m_editor ? QString::fromLatin1(m_editor->input) : QString();
}

// The choices depend on the field's kind of input; a field that is typed in gets an empty list.
// The "—" entry has an empty value and stands for no choice.
QVariantList OfferDetailModel::editorOptions() const
{
    QVariantList options;
    const QString input = editorInput();
    if (input == QLatin1String("client")) {
        options.push_back(option({}, QStringLiteral("—")));
        for (const Client& client : m_deps.offers.clients())
            options.push_back(option(text(client.id), text(client.company)));
    } else if (input == QLatin1String("user")) {
        options.push_back(option({}, QStringLiteral("—")));
        const auto& users = m_deps.settings.settings().users;
        for (const AppUser& user : users)
            options.push_back(option(text(user.name), text(user.name)));
        // A name typed in by hand or of a user removed since stays choosable.
        if (!m_offer.preparedBy.empty() && std::none_of(users.begin(), users.end(), [this](const AppUser& u) {
                return u.name == m_offer.preparedBy;
            }))
            options.push_back(option(text(m_offer.preparedBy), text(m_offer.preparedBy)));
    } else if (input == QLatin1String("currency")) {
        for (const char* code : {"PLN", "EUR", "USD"})
            options.push_back(option(QString::fromLatin1(code), QString::fromLatin1(code)));
    }
    return options;
}

// The button needs three things together: the rate field is open, the base currency is PLN, and
// the offer is in EUR or USD. The saved currency of m_offer decides, not one being typed.
bool OfferDetailModel::rateButtonShown() const
{
    return editorField() == QLatin1String("exchangeRate") && base() == "PLN" &&
           (m_offer.currency == "EUR" || m_offer.currency == "USD");
}

void OfferDetailModel::goBack()
{
    m_deps.router.navigate(QStringLiteral("/offers"));
}

// Moves by number order without wrapping round at the ends. On the first offer, step -1 gives
// index -1 and nothing happens.
void OfferDetailModel::navigateToNeighbour(int step)
{
    const std::vector<const OfferSummary*> offers = numberOrder();
    const auto here = std::find_if(offers.begin(), offers.end(),
                                   [this](const OfferSummary* o) { return o->id == m_offer.id; });
    if (here == offers.end())
        return;
    // The difference of iterators is signed, so a step before the first offer is a negative number
    // that the check below catches.
    const auto index = (here - offers.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(offers.size()))
        return;
    m_deps.router.navigate(QStringLiteral("/offers/") + text(offers[static_cast<std::size_t>(index)]->id));
}

void OfferDetailModel::goPrevious()
{
    navigateToNeighbour(-1);
}

void OfferDetailModel::goNext()
{
    navigateToNeighbour(1);
}

void OfferDetailModel::openDocument()
{
    // An offer without components has nothing to print, so its document is not opened.
    if (m_found && !m_offer.components.empty())
        m_deps.router.navigate(QStringLiteral("/offers/%1/print").arg(text(m_offer.id)));
}

void OfferDetailModel::openFolder()
{
    const QString workspace = m_deps.settings.workspace();
    if (workspace.isEmpty() || !m_found)
        return;
    const QString path = workspace + u'/' + text(m_offer.folder);
    std::string error;
    // The folder is tested first so that a missing one gets its own message, apart from a file
    // manager that would not start.
    if (!QFileInfo(path).isDir())
        error = "Folder nie istnieje: " + path.toStdString();
    else if (!m_deps.bridge.openPath(path))
        error = "Nie udało się uruchomić menedżera plików.";
    if (!error.empty())
        tell(QStringLiteral("Błąd otwierania folderu"),
             QStringLiteral("Nie udało się otworzyć folderu.\nŚcieżka: ") + path, error);
}

void OfferDetailModel::openProductionOrder()
{
    if (m_offer.productionOrderId)
        m_deps.router.navigate(QStringLiteral("/production/") + text(*m_offer.productionOrderId));
}

void OfferDetailModel::openComponent(const QString& componentId)
{
    m_deps.router.navigate(QStringLiteral("/offers/%1/c/%2").arg(text(m_offer.id), componentId));
}

void OfferDetailModel::setStatus(const QString& status)
{
    const std::string wanted = status.toStdString();
    // Choosing the present status again ends here, before any question is asked.
    if (!m_found || wanted == m_offer.status || !canChangeStatus(m_offer))
        return;
    const QString question = QStringLiteral("Zmienić status oferty %1 na „%2\"?")
                                 .arg(text(m_offer.number), text(offerStatusLabel(wanted)));
    if (!m_deps.bridge.confirm(question, QStringLiteral("Zmiana statusu")))
        return;
    // The copy takes the new status, so m_offer keeps the old one until save() has gone to the
    // store.
    Offer changed = m_offer;
    changed.status = wanted;
    save(changed);
}

void OfferDetailModel::sendToProduction()
{
    if (m_offer.status != kOfferAccepted || m_offer.productionOrderId || m_handOverRunning)
        return;
    const QString question =
        QStringLiteral("Przekazać ofertę %1 na produkcję? Rysunki wycenionych komponentów "
                       "zostaną skopiowane do nowego zlecenia produkcyjnego.")
            .arg(text(m_offer.number));
    if (!m_deps.bridge.confirm(question, QStringLiteral("Przekaż na produkcję")))
        return;
    // Set before the order is created, so that canSendToProduction turns false and a second call
    // returns at the top. Both signals are needed: the flags and the offer's map each depend on
    // it.
    m_handOverRunning = true;
    emit flagsChanged();
    emit offerChanged();
    const Result<ProductionOrder> order = m_deps.production.createFromOffer(m_offer);
    m_handOverRunning = false;
    emit flagsChanged();
    if (!order) {
        // The offer itself has not changed, but its map must be read again for the button to come
        // back.
        emit offerChanged();
        tell(QStringLiteral("Błąd przekazania na produkcję"),
             QStringLiteral("Nie udało się przekazać oferty na produkcję."), order.error());
        return;
    }
    // The order must exist before the offer can name it. If this save fails, the order stays, and
    // the link remains in memory as an unsaved change that commitPending() tries to write again.
    Offer linked = m_offer;
    linked.productionOrderId = order.value().id;
    linked.productionOrderNumber = order.value().number;
    save(linked);
}

// Opens one field for editing, starting from its present text. A set m_editor means that the
// editor is open; an unknown field name or a locked offer leaves things as they were.
void OfferDetailModel::openEditor(const QString& field)
{
    const OfferField* chosen = offerField(field);
    if (!m_found || locked() || !chosen)
        return;
    m_editor = chosen;
    m_editorValue = offerFieldText(m_offer, *chosen);
    m_editorError.clear();
    emit editorChanged();
}

void OfferDetailModel::setEditorValue(const QString& text)
{
    if (!m_editor)
        return;
    m_editorValue = text;
    // The message was about the previous text, so it goes as soon as the text changes.
    m_editorError.clear();
    emit editorChanged();
}

void OfferDetailModel::saveEditor()
{
    if (!m_editor)
        return;
    Result<Offer> changed = withFieldSaved(m_offer, *m_editor, m_editorValue, base());
    // A rejected value leaves the editor open with the typed text intact. commitPending() relies
    // on this: it sees m_editor still set and knows that the value was refused.
    if (!changed) {
        m_editorError = text(changed.error());
        emit editorChanged();
        return;
    }
    // Closing clears m_editorValue, so it has to come after the new offer has been built from it.
    closeEditor();
    save(changed.value());
}

void OfferDetailModel::closeEditor()
{
    m_editor = nullptr;
    m_editorValue.clear();
    m_editorError.clear();
    emit editorChanged();
}

// Asks for the rate of the offer's currency and puts it in the open editor as text. The offer is
// not changed until the user saves the field. While one request runs, another is not started.
void OfferDetailModel::fetchRate()
{
    if (!rateButtonShown() || m_rateFetching || !m_deps.fetchRate)
        return;
    m_editorError.clear();
    m_rateFetching = true;
    emit editorChanged();
    QPointer<OfferDetailModel> self(this);
    m_deps.fetchRate(m_offer.currency, [self](Result<Json> answer) {
        // The answer comes from a worker thread; the model is only touched on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, answer = std::move(answer)] {
                // A rate that arrives after its screen was left is dropped.
                if (!self || !self->isOpen())
                    return;
                self->m_rateFetching = false;
                // The user may have closed the editor or opened another field meanwhile; the rate
                // must not land there.
                if (self->editorField() == QLatin1String("exchangeRate")) {
                    // Three outcomes: a number fills the editor, a failure with a text shows that
                    // text, and an answer that is not a number or a failure without a text gets
                    // the general message.
                    if (answer && answer.value().is_number())
                        self->m_editorValue = numberText(answer.value().get<double>());
                    else
                        self->m_editorError = answer || answer.error().empty()
                                                  ? QStringLiteral("Nie udało się pobrać kursu.")
                                                  : text(answer.error());
                }
                emit self->editorChanged();
            },
            Qt::QueuedConnection);
    });
}

void OfferDetailModel::chooseFiles()
{
    // Checked before the dialog opens, so the user is not asked for files that could not be taken;
    // importFiles() checks again afterwards.
    if (!m_found || locked() || m_batch)
        return;
    const QStringList picked = m_deps.bridge.pickDrawings();
    if (!picked.isEmpty())
        importFiles(picked);
}

void OfferDetailModel::onDrop(const QStringList& paths)
{
    // A batch works through the components listed when it started: drawings dropped meanwhile
    // would never be analysed, so none are taken.
    if (!m_found || locked() || m_batch)
        return;
    QStringList drawings;
    for (const QString& path : paths) {
        // Files of other kinds in a mixed drop are left out without a message.
        if (isDrawingFile(lastPathPart(path.toStdString())))
            drawings << path;
    }
    if (!drawings.isEmpty())
        importFiles(drawings);
}

// Copies new drawings into the offer's folder and has the components read again. Names the offer
// already uses are skipped with a notice, and a file that fails to copy does not stop the others.
void OfferDetailModel::importFiles(const QStringList& paths)
{
    if (!m_found || locked() || m_importing || m_batch)
        return;
    // Both the PDF and the STEP names count as taken, so neither kind can be imported twice under
    // one name.
    std::vector<std::string> listed;
    for (const OfferComponent& component : m_offer.components) {
        listed.push_back(component.pdf);
        if (component.stepFile)
            listed.push_back(*component.stepFile);
    }
    std::vector<std::string> batch;
    for (const QString& path : paths)
        batch.push_back(path.toStdString());
    // Taken before the list is moved away. The new picks follow the names already listed: with 3
    // listed and 2 picked, one a duplicate, picks.files holds 4 and the loop below copies index 3
    // alone.
    const std::size_t already = listed.size();
    const DrawingPicks picks = addDrawingPicks(std::move(listed), batch);
    if (!picks.skippedNames.empty()) {
        QString message = QStringLiteral("Rysunek o takiej nazwie już istnieje w tej ofercie — pominięto:");
        for (const std::string& name : picks.skippedNames)
            message += u'\n' + text(name);
        m_deps.bridge.alert(message, QStringLiteral("Duplikat rysunku"));
    }
    // Every pick was a duplicate, so there is nothing to copy or refresh.
    if (picks.files.size() == already)
        return;
    const std::string workspace = m_deps.settings.workspace().toStdString();
    m_importing = true;
    emit flagsChanged();
    QStringList failures;
    for (std::size_t i = already; i < picks.files.size(); ++i) {
        const auto stored = m_deps.bridge.importDrawingByPath(workspace, m_offer.folder, picks.files[i]);
        if (!stored)
            failures << text(lastPathPart(picks.files[i])) + QStringLiteral(": ") + text(stored.error());
    }
    // Refreshed even after failed copies, so the drawings that did arrive are shown before the
    // failures are reported.
    takeRefreshed(m_deps.offers.refreshOfferComponents(m_offer.id), QStringLiteral("Błąd importu rysunku"),
                  QStringLiteral("Nie udało się odczytać rysunków oferty."));
    m_importing = false;
    emit flagsChanged();
    if (!failures.isEmpty())
        tell(QStringLiteral("Błąd importu rysunku"), QStringLiteral("Nie udało się skopiować rysunków:"),
             failures.join(u'\n').toStdString());
}

// Removes a component by deleting its files and then refreshing the offer, which makes the
// component list follow the folder. There is no separate removal from m_offer.
void OfferDetailModel::removeComponent(const QString& id)
{
    if (!m_found || locked())
        return;
    const auto component = std::find_if(m_offer.components.begin(), m_offer.components.end(),
                                        [&id](const OfferComponent& c) { return text(c.id) == id; });
    if (component == m_offer.components.end())
        return;
    const QString question =
        QStringLiteral("Usunąć komponent „%1\" (plik %2)?").arg(text(component->title), text(component->pdf));
    if (!m_deps.bridge.confirm(question, QStringLiteral("Usuń komponent")))
        return;
    const std::string workspace = m_deps.settings.workspace().toStdString();
    // The names are copied out because the refresh replaces m_offer and with it the component
    // found above.
    std::vector<std::string> files{component->pdf};
    if (component->stepFile)
        files.push_back(*component->stepFile);
    for (const std::string& file : files) {
        if (const Result<void> deleted = m_deps.bridge.deleteDrawing(workspace, m_offer.folder, file);
            !deleted) {
            tell(QStringLiteral("Błąd usuwania komponentu"),
                 QStringLiteral("Nie udało się usunąć pliku %1.").arg(text(file)), deleted.error());
            // The first failure ends the deleting: if the PDF cannot be removed, its STEP file is
            // left alone. The refresh below still runs and shows what remains.
            break;
        }
    }
    takeRefreshed(m_deps.offers.refreshOfferComponents(m_offer.id),
                  QStringLiteral("Błąd usuwania komponentu"),
                  QStringLiteral("Nie udało się odczytać rysunków oferty."));
}

void OfferDetailModel::saveNotes(const QString& notes)
{
    // Unchanged notes are not written, so leaving the field without typing costs no save.
    if (!m_found || locked() || notes.toStdString() == m_offer.notes)
        return;
    Offer changed = m_offer;
    changed.notes = notes.toStdString();
    save(changed);
}

// The common way to the store for edits of the offer. The stored version is taken back rather than
// the one sent, so the screen shows what the store made of it.
void OfferDetailModel::save(const Offer& changed)
{
    const Result<Offer> stored = m_deps.offers.saveOffer(changed);
    // Remembers a failed write until a later save succeeds; commitPending() uses it to try again.
    m_unsaved = !stored;
    if (stored) {
        take(stored.value());
        return;
    }
    // The store keeps the change in memory even when the write failed; show what it holds.
    take(m_deps.offers.offerById(changed.id).value_or(changed));
    tell(QStringLiteral("Błąd zapisu oferty"), QStringLiteral("Nie udało się zapisać oferty."),
         stored.error());
}

// Settles what is still open and returns true when nothing is left unwritten. The editor comes
// first, because saving it may itself fail to write and set m_unsaved; that change then gets one
// more attempt below.
bool OfferDetailModel::commitPending()
{
    if (m_editor) {
        saveEditor();
        if (m_editor)
            return false; // a rejected value: the editor's error line says why
    }
    if (m_unsaved)
        save(m_offer);
    return !m_unsaved;
}

void OfferDetailModel::take(const Offer& offer)
{
    m_offer = offer;
    emit offerChanged();
}

// Handles the three results of a refresh: a new offer is taken; a success without an offer falls
// back quietly to what the store holds; an error does the same and then tells the user.
void OfferDetailModel::takeRefreshed(const Result<std::optional<Offer>>& refreshed, const QString& title,
                                     const QString& failure)
{
    if (refreshed && refreshed.value()) {
        take(*refreshed.value());
        return;
    }
    if (const auto held = m_deps.offers.offerById(m_offer.id))
        take(*held);
    if (!refreshed)
        tell(title, failure, refreshed.error());
}

void OfferDetailModel::tell(const QString& title, const QString& message, const std::string& error)
{
    m_deps.bridge.alert(message + QStringLiteral("\n\n") + text(error), title);
}

void OfferDetailModel::setDropHover(bool hovering)
{
    // Only an editable offer invites drops.
    const bool shown = hovering && !locked() && !m_batch;
    // Repeated hover events with the same outcome raise no signal.
    if (shown == m_dropHover)
        return;
    m_dropHover = shown;
    emit flagsChanged();
}

// ---- batch actions ----

QVariantMap OfferDetailModel::batch() const
{
    // The counts come from m_offer as it stands, so they can fall while a batch runs; the progress
    // comes from the batch's own figures, for example "2/7".
    const std::size_t aiCount = batchTargets(m_offer, BatchKind::AiPricing).size();
    const std::size_t stepCount = batchTargets(m_offer, BatchKind::StepBounds).size();
    const bool ai = m_batch && m_batch->kind() == BatchKind::AiPricing;
    const bool step = m_batch && m_batch->kind() == BatchKind::StepBounds;
    const QString progress =
        m_batch ? QStringLiteral("%1/%2").arg(m_batch->done()).arg(m_batch->total()) : QString();
    const bool cancelling = m_batch && m_batch->cancelled();
    QString overlay;
    // Cancelling goes before the kind of batch, because the running component still has to finish.
    // With no batch the last text is chosen, and "running" tells the screen whether one is under
    // way.
    if (cancelling)
        overlay = QStringLiteral("Przerywanie…");
    else if (step)
        overlay = QStringLiteral("Obliczanie gabarytów ze STEP…");
    else
        overlay = QStringLiteral("Analiza AI w toku — wstępne kalkulowanie wyceny…");
    return {
        {QStringLiteral("aiCount"), static_cast<int>(aiCount)},
        {QStringLiteral("stepCount"), static_cast<int>(stepCount)},
        {QStringLiteral("aiLabel"),
         ai ? QStringLiteral("🤖 Wyceniam… ") + progress
            : QStringLiteral("🤖 Wstępna wycena AI — niewycenione (%1)").arg(aiCount)},
        {QStringLiteral("stepLabel"),
         step ? QStringLiteral("🧊 Obliczam… ") + progress
              : QStringLiteral("🧊 Oblicz gabaryty ze STEP (%1)").arg(stepCount)},
        {QStringLiteral("running"), m_batch.has_value()},
        {QStringLiteral("kind"), ai     ? QStringLiteral("ai")
                                 : step ? QStringLiteral("step")
                                        : QString()},
        {QStringLiteral("overlayText"), overlay},
        {QStringLiteral("progress"),
         m_batch ? QStringLiteral(" (") + progress + QStringLiteral(") ") : QString()},
        {QStringLiteral("cancelling"), cancelling},
    };
}

void OfferDetailModel::analyzeAllWithAi()
{
    if (!m_found || locked() || m_batch || batchTargets(m_offer, BatchKind::AiPricing).empty())
        return;
    const QString title = QString::fromUtf8(kAiTitle);
    // The key is checked before the question, so the user does not confirm a batch that could not
    // start.
    if (const auto refusal = aiKeyRefusal(m_deps.bridge)) {
        m_deps.bridge.alert(text(*refusal), title);
        return;
    }
    const std::size_t count = batchTargets(m_offer, BatchKind::AiPricing).size();
    if (!m_deps.bridge.confirm(text(aiBatchConfirmation(count)), title))
        return;
    startBatch(BatchKind::AiPricing);
}

void OfferDetailModel::analyzeAllStepBounds()
{
    // Without a measuring function there is no way to read a STEP model, so the batch does not
    // start.
    if (!m_found || locked() || m_batch || !m_deps.measure ||
        batchTargets(m_offer, BatchKind::StepBounds).empty())
        return;
    startBatch(BatchKind::StepBounds);
}

// Fixes the list of components for the whole run. The signals go out before the first component
// starts, so the screen already shows the batch as running.
void OfferDetailModel::startBatch(BatchKind kind)
{
    m_batch.emplace(kind, batchTargets(m_offer, kind));
    emit batchChanged();
    emit flagsChanged();
    runNextInBatch();
}

// Starts the next component or ends the batch when none is left. Called once by startBatch() and
// then after each result, so one component is in work at a time; m_batch must be set.
void OfferDetailModel::runNextInBatch()
{
    // The store's offer is used so that results saved during the run are seen; m_offer stands in
    // if the store no longer holds it.
    const std::optional<OfferComponent> component =
        m_batch->next(m_deps.offers.offerById(m_offer.id).value_or(m_offer));
    emit batchChanged();
    if (!component) {
        endBatch();
        return;
    }
    // Each component gets a flag of its own. It tells the worker to give up, and its address also
    // marks which run an answer belongs to.
    const auto abandon = std::make_shared<std::atomic<bool>>(false);
    m_batchAbandon = abandon;
    QPointer<OfferDetailModel> self(this);
    auto deliver = [self, abandon, component = *component](AnalysisOutcome outcome) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, abandon, component, outcome = std::move(outcome)] {
                // An answer is dropped when the model is gone, the screen has closed or
                // m_batchAbandon now points to another run's flag. These tests belong here, on the
                // main thread, where the model is changed.
                if (!self || !self->isOpen() || self->m_batchAbandon != abandon)
                    return;
                if (abandon->load())
                    self->endBatch(); // cancelled: the late answer is dropped
                else
                    self->takeBatchResult(component, outcome);
            },
            Qt::QueuedConnection);
    };
    const std::string workspace = m_deps.settings.workspace().toStdString();
    if (m_batch->kind() == BatchKind::AiPricing) {
        analyzeComponentWithAi(m_deps.bridge, *QThreadPool::globalInstance(),
                               {workspace, m_offer.folder, *component, std::nullopt},
                               m_deps.settings.settings(), m_deps.measure, m_deps.sources, abandon,
                               std::move(deliver));
        return;
    }
    // The task takes copies of the component, folder and measuring function, since the model may
    // change or be destroyed meanwhile. The bridge is held by reference and must outlive the task.
    QThreadPool::globalInstance()->start([&bridge = m_deps.bridge, measure = m_deps.measure, workspace,
                                          folder = m_offer.folder, component = *component,
                                          deliver = std::move(deliver)] {
        const Error unreadable{"nie udało się odczytać gabarytu z pliku STEP"};
        const auto bytes = bridge.loadDrawingBytes(workspace, folder, stepModelOf(component).value_or(""));
        if (!bytes || !bytes.value()) {
            // A failed read passes on its own message; a read that succeeded without bytes gets
            // the general one. The measuring below is treated in the same way.
            deliver(bytes ? unreadable : Error{bytes.error()});
            return;
        }
        const auto analysis = measure(*bytes.value());
        if (!analysis || !analysis.value()) {
            deliver(analysis ? unreadable : Error{analysis.error()});
            return;
        }
        deliver(std::optional(applyStepAnalysis(component, *analysis.value())));
    });
}

// Hands one outcome to the store, shows the result and goes on. A failed component does not end
// the batch, and m_offer is brought up to date before the next one starts.
void OfferDetailModel::takeBatchResult(const OfferComponent& component, const AnalysisOutcome& outcome)
{
    if (const auto stored = takeBatchOutcome(*m_batch, m_deps.offers, m_offer.id, component, outcome))
        take(*stored);
    else if (const auto held = m_deps.offers.offerById(m_offer.id))
        take(*held); // the store keeps a change it could not write
    runNextInBatch();
}

void OfferDetailModel::endBatch()
{
    // The batch is moved out first because its closing message is needed after m_batch is empty.
    // Clearing it before the alert means the screen is already unlocked while the message is open.
    const ComponentBatch finished = std::move(*m_batch);
    m_batch.reset();
    m_batchAbandon.reset();
    emit batchChanged();
    emit flagsChanged();
    // After a cancel the user knows why it stopped, so no closing message appears.
    if (!finished.cancelled())
        m_deps.bridge.alert(text(finished.closingMessage()), text(finished.title()));
}

// Asks the batch to stop. A component in work is not cut off here: its flag is raised, and the
// batch ends when its answer arrives, which is dropped. Until then the batch still counts as
// running and blocks imports.
void OfferDetailModel::cancelBatch()
{
    if (!m_batch || m_batch->cancelled())
        return;
    m_batch->cancel();
    emit batchChanged();
    if (m_batchAbandon)
        m_batchAbandon->store(true);
    else
        endBatch();
}

// Tells a running task to give up when the screen closes. Its answer would be dropped anyway, as
// the delivery checks isOpen().
void OfferDetailModel::closing()
{
    if (m_batchAbandon)
        m_batchAbandon->store(true);
}

} // namespace wycenix
