#include "AppContext.h"

#include "platform/PlatformServices.h"

#include <QQmlEngine>
#include <QTimer>
#include <algorithm>

namespace wycenix {

AppContext::AppContext(CoreContext core, PlatformServices& platform, Options options, QObject* parent)
    : QObject(parent), m_platform(platform), m_options(std::move(options)),
      m_bridge(std::move(core), platform), m_settings(m_bridge), m_offers(m_bridge, m_settings),
      m_production(m_bridge, m_settings),
      m_announcements(AnnouncementStore::fetchThrough(m_bridge.commands()),
                      AnnouncementStore::dismissedFileIn(m_bridge.commands().context())),
      m_apiKeys(m_bridge), m_shell(m_router), m_offerCreation(m_offers, m_settings, m_bridge, m_router)
{
    if (!m_options.workspaceOverride.isEmpty())
        m_bridge.useWorkspaceForThisRun(m_options.workspaceOverride.toStdString());
    connect(&m_settings, &SettingsStore::workspaceChanged, this,
            [this] { m_shell.setWorkspacePath(m_settings.workspace()); });
    connect(&m_settings, &SettingsStore::themeChanged, this, &AppContext::themeNameChanged);
    connect(&m_settings, &SettingsStore::noticeChanged, this, &AppContext::noticeChanged);
}

QString AppContext::themeName() const
{
    if (!m_options.themeOverride.isEmpty())
        return m_options.themeOverride;
    return m_settings.theme().isEmpty() ? QStringLiteral("dark") : m_settings.theme();
}

void AppContext::start()
{
    if (m_options.expandedSidebar)
        m_shell.toggleSidebar();
    m_settings.start();
    m_settings.whenReady(this, [this] {
        m_shell.setWorkspacePath(m_settings.workspace());
        // Damaged settings read as the defaults, onboarding not done; the shop's workspace is set up.
        if (!m_settings.settings().onboardingDone && !m_settings.documentDamaged())
            m_router.navigate(QStringLiteral("/onboarding"));
        else
            loadStores();
        m_started = true;
        emit startedChanged();
    });
}

void AppContext::toggleTheme()
{
    const bool dark = themeName() == QLatin1String("dark");
    m_options.themeOverride.clear();
    m_settings.patch(Json{{"theme", dark ? "light" : "dark"}});
    emit themeNameChanged();
}

void AppContext::chooseWorkspace()
{
    const Result<std::optional<QString>> chosen = m_settings.chooseWorkspace();
    if (chosen && chosen.value())
        loadStores();
}

bool AppContext::openUrl(const QString& url)
{
    return m_platform.openUrl(url);
}

SettingsModel* AppContext::createSettingsModel()
{
    auto* model =
        new SettingsModel({m_settings, m_platform, m_apiKeys, [this] { loadStores(); }, Sources::system()});
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

OnboardingModel* AppContext::createOnboardingModel()
{
    auto* model = new OnboardingModel(
        {m_settings, m_platform, m_apiKeys, m_router, [this] { loadStores(); }, Sources::system()});
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

OffersModel* AppContext::createOffersModel()
{
    auto* model = new OffersModel(m_offers, m_settings, m_bridge, m_router);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

CreateOfferModel* AppContext::createCreateOfferModel()
{
    auto* model = new CreateOfferModel(m_bridge, m_settings, m_fileDrop);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

ClientsModel* AppContext::createClientsModel()
{
    const auto quoteCount = [this](const std::string& clientId) {
        const auto& offers = m_offers.offers();
        return static_cast<int>(std::count_if(
            offers.begin(), offers.end(), [&](const Offer& offer) { return offer.clientId == clientId; }));
    };
    auto* model = new ClientsModel(m_settings, m_bridge, quoteCount, Sources::system());
    connect(&m_offers, &OfferStore::offersChanged, model, &ClientsModel::rebuildRows);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

OfferDetailModel* AppContext::createOfferDetailModel(const QString& offerId)
{
    auto* model = new OfferDetailModel({m_offers, m_settings, m_production, m_bridge, m_router, m_fileDrop,
                                        OfferDetailModel::fetchRateThrough(m_bridge.commands())},
                                       offerId);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

DashboardModel* AppContext::createDashboardModel()
{
    auto* model = new DashboardModel(Sources::system().nowMs);
    const auto follow = [this, model] { model->setOffers(m_offers.offers(), m_offers.clients()); };
    follow();
    connect(&m_offers, &OfferStore::offersChanged, model, follow);
    connect(&m_settings, &SettingsStore::settingsChanged, model, follow);
    auto* dayWatch = new QTimer(model);
    connect(dayWatch, &QTimer::timeout, model, [model, follow] {
        if (model->dayHasTurned())
            follow();
    });
    dayWatch->start(std::chrono::minutes(1));
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

QString AppContext::notice() const
{
    if (m_loadNotice.isEmpty())
        return m_settings.notice();
    if (m_settings.notice().isEmpty())
        return m_loadNotice;
    return m_settings.notice() + QLatin1Char('\n') + m_loadNotice;
}

void AppContext::loadStores()
{
    QStringList failures;
    if (const Result<void> offers = m_offers.load(); !offers)
        failures
            << QStringLiteral("Nie udało się wczytać ofert: %1").arg(QString::fromStdString(offers.error()));
    if (const Result<void> orders = m_production.load(); !orders)
        failures << QStringLiteral("Nie udało się wczytać zleceń produkcyjnych: %1")
                        .arg(QString::fromStdString(orders.error()));
    setLoadNotice(failures.join(QLatin1Char('\n')));
}

void AppContext::setLoadNotice(const QString& notice)
{
    if (m_loadNotice == notice)
        return;
    m_loadNotice = notice;
    emit noticeChanged();
}

} // namespace wycenix
