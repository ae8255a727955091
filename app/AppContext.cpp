/*
 * Wires the stores, navigation and screen models together and decides when each is read, saved or
 * closed. Start-up waits for the settings, then either opens the onboarding or reads offers and
 * production orders in the background; whichever path is taken ends in the one-time started
 * signal. Screen models made here are parented to their screen and tracked through weak pointers,
 * so a route change can commit and close them, and closing the window or switching workspace can
 * commit them while they stay open. Failed loads are merged into one notice, which is shown
 * together with the settings' own and can be retried.
 */
#include "AppContext.h"

#include "platform/PlatformServices.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace wycenix {
namespace {

// Picks the first non-empty of the chosen folder, the system's download location and the temporary
// folder. The path is built from UTF-16 so that non-ASCII folder names survive on platforms where
// a narrow string would be read in the local code page.
std::filesystem::path downloadFolder(const QString& chosen)
{
    QString folder = chosen;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return std::filesystem::path(folder.toStdU16String());
}

} // namespace

// Members are built in the order the header declares them, not the order written here, so one that
// takes another by reference must be declared after it: the bridge comes before the stores, and
// the router before the shell and the offer creation. Since `core` is moved into the bridge,
// everything later reads the context back through `m_bridge.commands()`.
AppContext::AppContext(CoreContext core, PlatformServices& platform, Options options, QObject* parent)
    : QObject(parent), m_platform(platform), m_options(std::move(options)),
      m_bridge(std::move(core), platform), m_settings(m_bridge), m_offers(m_bridge, m_settings),
      m_production(m_bridge, m_settings),
      m_announcements(AnnouncementStore::fetchThrough(m_bridge.commands()),
                      AnnouncementStore::dismissedFileIn(m_bridge.commands().context())),
      m_updates(UpdateService::updaterFor(m_bridge.commands().context().installation,
                                          m_bridge.commands().context().requestTimeouts),
                platform, downloadFolder(m_options.downloadFolder)),
      m_apiKeys(m_bridge), m_shell(m_router), m_offerCreation(m_offers, m_settings, m_bridge, m_router)
{
    // Applied before start() reads the settings, so that reading already happens against this
    // run's workspace.
    if (!m_options.workspaceOverride.isEmpty())
        m_bridge.useWorkspaceForThisRun(m_options.workspaceOverride.toStdString());
    // These connections exist before start() is called, so changes that come with the first read
    // of the settings are passed on too.
    connect(&m_settings, &SettingsStore::workspaceChanged, this,
            [this] { m_shell.setWorkspacePath(m_settings.workspace()); });
    connect(&m_settings, &SettingsStore::themeChanged, this, &AppContext::themeNameChanged);
    connect(&m_settings, &SettingsStore::noticeChanged, this, &AppContext::noticeChanged);
    // The screen that goes commits and is closed before the route changes, so the next screen's
    // models (built on `navigated`) are never among them.
    connect(&m_router, &Router::leaving, this, &AppContext::leaveScreen);
}

// The run's override wins over the stored theme, and an empty stored theme counts as dark.
QString AppContext::themeName() const
{
    if (!m_options.themeOverride.isEmpty())
        return m_options.themeOverride;
    return m_settings.theme().isEmpty() ? QStringLiteral("dark") : m_settings.theme();
}

void AppContext::start(QQuickWindow* window)
{
    if (m_options.expandedSidebar)
        m_shell.toggleSidebar();
    m_settings.start();
    // The settings may become ready after the window is gone, so it is held weakly. A null
    // pointer, whether from a destroyed window or a call without one, leads to reading the stores
    // at once, since no frame would ever trigger it.
    m_settings.whenReady(this, [this, window = QPointer<QQuickWindow>(window)] {
        // Set explicitly because the shell needs the path even when reading the settings did not
        // change it and so gave no signal.
        m_shell.setWorkspacePath(m_settings.workspace());
        // Damaged or unread settings stand in as the defaults, onboarding not done; the shop's
        // workspace is set up (a share not connected yet is not a new shop).
        if (!m_settings.settings().onboardingDone && !m_settings.documentDamaged() &&
            !m_settings.settingsUnread()) {
            m_router.navigate(QStringLiteral("/onboarding"));
            setStarted();
        } else if (window) {
            loadStoresAfterFirstFrame(window);
        } else {
            loadStores();
        }
    });
}

void AppContext::loadStoresAfterFirstFrame(QQuickWindow* window)
{
    // A window that is never drawn (minimised, or no frame in time) must not keep the offers away.
    constexpr int kFirstFrameWaitMs = 1000;
    auto* trigger = new QObject(this); // goes with the first of the two, and the other with it
    // The signal and the timer each hold their own copy of `loadOnce`, so the flag is shared
    // between the copies. It is needed besides the deletion, because deleteLater() leaves the
    // trigger alive until control returns to the event loop, and another frame could arrive first.
    const auto loaded = std::make_shared<bool>(false);
    const auto loadOnce = [this, trigger, loaded] {
        if (std::exchange(*loaded, true))
            return;
        trigger->deleteLater();
        loadStores();
    };
    // With a threaded render loop frameSwapped is emitted on the render thread; queueing moves the
    // load to the trigger's thread.
    connect(window, &QQuickWindow::frameSwapped, trigger, loadOnce, Qt::QueuedConnection);
    QTimer::singleShot(kFirstFrameWaitMs, trigger, loadOnce);
}

void AppContext::toggleTheme()
{
    // Read before the override is cleared, so the switch starts from what the user sees. With an
    // override of "light" over a stored "dark", `dark` is false and "dark" is saved: the stored
    // value stays the same but the shown theme changes, which is why the signal is also emitted
    // here.
    const bool dark = themeName() == QLatin1String("dark");
    m_options.themeOverride.clear();
    m_settings.patch(Json{{"theme", dark ? "light" : "dark"}});
    emit themeNameChanged();
}

void AppContext::chooseWorkspace()
{
    // Edits made on this workspace are written there before another one is shown.
    if (!commitPendingEdits())
        return;
    // There are three outcomes: an error is shown, an empty optional means the picker was
    // cancelled and nothing happens, and a present value has the stores read again from the new
    // workspace.
    const Result<std::optional<QString>> chosen = m_settings.chooseWorkspace();
    if (!chosen)
        m_bridge.alert(SettingsStore::workspaceChoiceFailure(chosen.error()));
    else if (chosen.value())
        loadStores();
}

bool AppContext::openUrl(const QString& url)
{
    return m_platform.openUrl(url);
}

// Ownership is set explicitly because the QML engine may otherwise collect a parentless object
// returned from an invokable, which is the case when `screen` is null. The list holds weak
// pointers, so a model deleted along with its screen leaves a null entry rather than a dangling
// one.
template <typename Model> Model* AppContext::adopt(Model* model, QObject* screen)
{
    model->setParent(screen);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    m_screenModels.emplace_back(model);
    return model;
}

SettingsModel* AppContext::createSettingsModel(QObject* screen)
{
    return adopt(
        new SettingsModel({m_settings, m_platform, m_apiKeys, [this] { loadStores(); }, Sources::system()}),
        screen);
}

OnboardingModel* AppContext::createOnboardingModel(QObject* screen)
{
    // start() does not read the stores when it opens the onboarding, so the model is given the
    // means to have them read.
    return adopt(new OnboardingModel({m_settings, m_platform, m_apiKeys, m_router, [this] { loadStores(); },
                                      Sources::system()}),
                 screen);
}

OffersModel* AppContext::createOffersModel(QObject* screen)
{
    return adopt(new OffersModel(m_offers, m_settings, m_bridge, m_router), screen);
}

CreateOfferModel* AppContext::createCreateOfferModel(QObject* screen)
{
    return adopt(new CreateOfferModel(m_bridge, m_settings, m_fileDrop), screen);
}

ClientsModel* AppContext::createClientsModel(QObject* screen)
{
    // Counts over the current summaries at each call, so rows rebuilt on offersChanged get fresh
    // numbers. Each call scans the whole list.
    const auto quoteCount = [this](const std::string& clientId) {
        const auto& offers = m_offers.summaries();
        return static_cast<int>(std::count_if(offers.begin(), offers.end(), [&](const OfferSummary& offer) {
            return offer.clientId == clientId;
        }));
    };
    auto* model = adopt(new ClientsModel(m_settings, m_bridge, quoteCount, Sources::system()), screen);
    model->follow(&m_offers, &OfferStore::offersChanged, &ClientsModel::rebuildRows);
    return model;
}

OfferDetailModel* AppContext::createOfferDetailModel(const QString& offerId, QObject* screen)
{
    return adopt(new OfferDetailModel({m_offers, m_settings, m_production, m_bridge, m_router, m_fileDrop,
                                       OfferDetailModel::fetchRateThrough(m_bridge.commands()),
                                       sharedStepMeasure(), Sources::system()},
                                      offerId),
                 screen);
}

OfferViewModel* AppContext::createOfferViewModel(const QString& offerId, QObject* screen)
{
    return adopt(new OfferViewModel({m_offers, m_settings, m_bridge, m_router, Sources::system()}, offerId),
                 screen);
}

ComponentEditorModel* AppContext::createComponentEditorModel(const QString& offerId,
                                                             const QString& componentId, QObject* screen)
{
    return adopt(new ComponentEditorModel(
                     {m_offers, m_settings, m_bridge, m_router, Sources::system(), sharedStepMeasure()},
                     offerId, componentId),
                 screen);
}

DashboardModel* AppContext::createDashboardModel(QObject* screen)
{
    auto* model = adopt(new DashboardModel(Sources::system().nowMs), screen);
    // The dashboard is handed its data instead of reading the stores itself. Both lambdas are run
    // once by hand, as the signals only tell of later changes.
    const auto follow = [this, model] {
        model->setOffers(m_offers.summaries(), m_offers.clients(), m_settings.settings().defaultCurrency);
    };
    follow();
    model->follow(&m_offers, &OfferStore::offersChanged, follow);
    model->follow(&m_settings, &SettingsStore::settingsChanged, follow);
    const auto reading = [this, model] {
        // A failure is reported only once loading has ended, so a retry in progress shows as
        // reading and not as the earlier failure.
        model->setReading(m_offers.loading(), !m_offers.loading() && m_offers.readFailed());
    };
    reading();
    model->follow(&m_offers, &OfferStore::loadingChanged, reading);
    // No store signal marks midnight, so the day is checked every minute and the data is pushed
    // again only when it has turned. The timer is the model's child and stops with it.
    auto* dayWatch = new QTimer(model);
    model->follow(dayWatch, &QTimer::timeout, [model, follow] {
        if (model->dayHasTurned())
            follow();
    });
    dayWatch->start(std::chrono::minutes(1));
    return model;
}

StatisticsModel* AppContext::createStatisticsModel(QObject* screen)
{
    return adopt(new StatisticsModel(m_offers, m_settings, Sources::system().nowMs), screen);
}

ProductionListModel* AppContext::createProductionListModel(QObject* screen)
{
    return adopt(new ProductionListModel(m_production, m_settings, m_router), screen);
}

ProductionDetailModel* AppContext::createProductionDetailModel(const QString& orderId, QObject* screen)
{
    return adopt(new ProductionDetailModel({m_production, m_offers, m_settings, m_bridge, m_router}, orderId),
                 screen);
}

ProductionComponentModel* AppContext::createProductionComponentModel(const QString& orderId,
                                                                     const QString& componentId,
                                                                     QObject* screen)
{
    return adopt(
        new ProductionComponentModel({m_production, m_settings, m_bridge, m_router}, orderId, componentId),
        screen);
}

ProductionScanModel* AppContext::createProductionScanModel(QObject* screen)
{
    return adopt(new ProductionScanModel(m_production, m_router), screen);
}

ProductionCardModel* AppContext::createProductionCardModel(const QString& orderId, const QString& componentId,
                                                           QObject* screen)
{
    // Passed as a function so that the date is taken when asked for, not when the card was opened.
    const auto today = [] { return nowIso(Sources::system()); };
    return adopt(
        new ProductionCardModel({m_production, m_bridge, m_router, m_settings, today}, orderId, componentId),
        screen);
}

StepModelViewer* AppContext::createStepModelViewer(QObject* view)
{
    // Not adopted like the screen models: leaving a screen neither commits nor closes it, and its
    // life depends on `view` alone.
    return new StepModelViewer(m_stepMeshSource, view);
}

void AppContext::leaveScreen()
{
    for (const QPointer<ScreenModel>& model : m_screenModels) {
        if (model) {
            // Committing must come before closing. The result is not used here, so a failed commit
            // does not hold up the navigation, unlike in commitPendingEdits().
            model->commitPending();
            model->close();
        }
    }
    m_screenModels.clear();
}

// Carries on after a failure, so one editor that cannot be written does not keep the others, the
// settings or the keys from being saved. The editors go first, so that a settings save they leave
// pending is picked up by the flush below.
bool AppContext::commitPendingEdits()
{
    bool written = true;
    for (const QPointer<ScreenModel>& model : m_screenModels) {
        if (model && !model->commitPending())
            written = false;
    }
    if (m_settings.hasPendingSave()) {
        if (const Result<void> flushed = m_settings.flush(); !flushed) {
            written = false;
            m_bridge.alert(QStringLiteral("Nie udało się zapisać ustawień: %1")
                               .arg(QString::fromStdString(flushed.error())),
                           QStringLiteral("Błąd zapisu ustawień"));
        }
    }
    if (!m_apiKeys.flush()) {
        written = false;
        m_bridge.alert(m_apiKeys.message(), QStringLiteral("Błąd zapisu"));
    }
    return written;
}

bool AppContext::commitBeforeClosing()
{
    if (commitPendingEdits())
        return true;
    return m_bridge.confirm(QStringLiteral("Nie wszystko udało się zapisać (powód podano wcześniej). Zamknąć "
                                           "program mimo to? Niezapisane zmiany zostaną utracone."),
                            QStringLiteral("Zamknąć bez zapisu?"));
}

// Joins the settings' notice and the load failures, the settings first, without a stray line break
// when either is empty.
QString AppContext::notice() const
{
    if (m_loadNotice.isEmpty())
        return m_settings.notice();
    if (m_settings.notice().isEmpty())
        return m_loadNotice;
    return m_settings.notice() + QLatin1Char('\n') + m_loadNotice;
}

// Looks at the states retry() can act on, not at the notice text, so a settings notice of another
// kind appears without the offer to retry.
bool AppContext::retryOffered() const
{
    return m_settings.settingsUnread() || m_settings.saveFailed() || !m_loadNotice.isEmpty();
}

void AppContext::retry()
{
    // Unread settings are tried first, and if they still cannot be read nothing else is attempted.
    // A failed save is different: its flush may fail again and the stores are read all the same.
    if (m_settings.settingsUnread() && !m_settings.reload())
        return;
    if (m_settings.saveFailed())
        (void)m_settings.flush();
    loadStores();
}

void AppContext::loadStores()
{
    // Both read on workers at once; the notice tells what failed, the offers first.
    struct Round {
        std::optional<QString> offers;
        std::optional<QString> orders;
    };
    // Each call has its own round, so answers of overlapping loads do not mix. An unset field
    // means no answer yet, an empty string success and any other text the failure.
    const auto round = std::make_shared<Round>();
    // Called after each answer, it goes on only at the second, in whichever order they come. The
    // round has no lock, so both answers must arrive on the same thread.
    const auto answered = [this, round] {
        if (!round->offers || !round->orders)
            return;
        QStringList failures{*round->offers, *round->orders};
        // Drops the successes. If only the orders fail, the notice is their message alone; if both
        // succeed, the joined text is empty, which clears the notice of an earlier failure.
        failures.removeAll(QString());
        setLoadNotice(failures.join(QLatin1Char('\n')));
        // Tested before setStarted() turns the flag on, so later reloads do not repeat the update
        // check.
        if (!m_started)
            m_updates.check();
        setStarted();
    };
    m_offers.loadInBackground([round, answered](const Result<void>& offers) {
        round->offers = offers ? QString()
                               : QStringLiteral("Nie udało się wczytać ofert: %1")
                                     .arg(QString::fromStdString(offers.error()));
        answered();
    });
    m_production.loadInBackground([round, answered](const Result<void>& orders) {
        round->orders = orders ? QString()
                               : QStringLiteral("Nie udało się wczytać zleceń produkcyjnych: %1")
                                     .arg(QString::fromStdString(orders.error()));
        answered();
    });
}

// Both the onboarding and every finished load end up here, yet startedChanged goes out just once.
// The flag is set first, so listeners already see started() as true.
void AppContext::setStarted()
{
    if (m_started)
        return;
    m_started = true;
    emit startedChanged();
}

void AppContext::setLoadNotice(const QString& notice)
{
    if (m_loadNotice == notice)
        return;
    m_loadNotice = notice;
    // Also refreshes `retryOffered`, which shares this signal and depends on the load notice.
    emit noticeChanged();
}

} // namespace wycenix
