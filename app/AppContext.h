#pragma once

#include "drawings/StepMeshSource.h"
#include "drawings/StepModelViewer.h"
#include "platform/PlatformBridge.h"
#include "platform/WindowFileDrop.h"
#include "screens/ApiKeyStore.h"
#include "screens/ClientsModel.h"
#include "screens/ComponentEditorModel.h"
#include "screens/CreateOfferModel.h"
#include "screens/DashboardModel.h"
#include "screens/OfferCreationFlow.h"
#include "screens/OfferDetailModel.h"
#include "screens/OfferViewModel.h"
#include "screens/OffersModel.h"
#include "screens/OnboardingModel.h"
#include "screens/ProductionCardModel.h"
#include "screens/ProductionComponentModel.h"
#include "screens/ProductionDetailModel.h"
#include "screens/ProductionListModel.h"
#include "screens/ProductionScanModel.h"
#include "screens/SettingsModel.h"
#include "screens/StatisticsModel.h"
#include "shell/Router.h"
#include "shell/ShellModel.h"
#include "shell/UpdateService.h"
#include "stores/AnnouncementStore.h"
#include "stores/OfferStore.h"
#include "stores/ProductionStore.h"
#include "stores/SettingsStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace wycenix {

class PlatformServices;

// Everything the interface works with, built before the window opens: the door to the core,
// the stores, navigation, the shell's state and the window's file drops. QML receives it as the
// main window's `app` property; screens get it from the shell when they are created.
class AppContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppContext is built by the program")
    Q_PROPERTY(Router* router READ router CONSTANT)
    Q_PROPERTY(ShellModel* shell READ shell CONSTANT)
    Q_PROPERTY(WindowFileDrop* fileDrop READ fileDrop CONSTANT)
    Q_PROPERTY(ApiKeyStore* apiKeys READ apiKeys CONSTANT)
    Q_PROPERTY(AnnouncementStore* announcements READ announcements CONSTANT)
    Q_PROPERTY(UpdateService* updates READ updates CONSTANT)
    // Creating an offer from the CreateOfferDialog's request, for every screen that hosts it.
    Q_PROPERTY(OfferCreationFlow* offerCreation READ offerCreation CONSTANT)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeNameChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool retryOffered READ retryOffered NOTIFY noticeChanged)
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)

public:
    struct Options {
        QString workspaceOverride; // this run's workspace; the remembered one stays as it is
        QString themeOverride;     // "dark" or "light" for this run, nothing stored
        bool expandedSidebar = false;
        // Where downloaded update packages go; the user's download folder when empty.
        QString downloadFolder;
    };

    AppContext(CoreContext core, PlatformServices& platform, Options options, QObject* parent = nullptr);

    PlatformServices& platform() { return m_platform; }
    PlatformBridge& bridge() { return m_bridge; }
    SettingsStore& settings() { return m_settings; }
    OfferStore& offers() { return m_offers; }
    ProductionStore& production() { return m_production; }
    AnnouncementStore* announcements() { return &m_announcements; }
    UpdateService* updates() { return &m_updates; }
    Router* router() { return &m_router; }
    ShellModel* shell() { return &m_shell; }
    WindowFileDrop* fileDrop() { return &m_fileDrop; }
    ApiKeyStore* apiKeys() { return &m_apiKeys; }
    OfferCreationFlow* offerCreation() { return &m_offerCreation; }
    QString themeName() const;
    QString notice() const;
    // The notice tells of a read or write of the workspace that failed, which `retry` tries again.
    bool retryOffered() const;
    bool started() const { return m_started; }

    // The start-up order: the settings first; then the onboarding while it is not done (and the
    // settings document is not damaged), else the offers and the production orders, read in the
    // background while the window already shows. `started` turns true when that is through; the
    // update check starts then. Given the window, the stores are read once it has shown its first
    // frame (or after kFirstFrameWaitMs), so that their reading never slows that frame.
    void start(QQuickWindow* window = nullptr);

    // The shell's theme button: "dark" ⇄ "light", applied at once and saved with the settings.
    Q_INVOKABLE void toggleTheme();
    // The banner's folder choice; a cancelled picker or a failed choice changes nothing.
    Q_INVOKABLE void chooseWorkspace();
    // The notice's "Ponów": reads the settings that could not be read (a share not connected),
    // writes the settings whose save failed and, once the settings read, the offers and orders.
    Q_INVOKABLE void retry();
    // Opens a web, mail or phone address in the system's program for it.
    Q_INVOKABLE bool openUrl(const QString& url);

    // The screens' models. Each belongs to the item of the screen that asks (`screen`, null for
    // a caller that owns it itself) and is closed the moment navigation replaces that screen.
    Q_INVOKABLE wycenix::SettingsModel* createSettingsModel(QObject* screen);
    Q_INVOKABLE wycenix::OnboardingModel* createOnboardingModel(QObject* screen);
    Q_INVOKABLE wycenix::OffersModel* createOffersModel(QObject* screen);
    Q_INVOKABLE wycenix::CreateOfferModel* createCreateOfferModel(QObject* screen);
    Q_INVOKABLE wycenix::ClientsModel* createClientsModel(QObject* screen);
    Q_INVOKABLE wycenix::OfferDetailModel* createOfferDetailModel(const QString& offerId, QObject* screen);
    Q_INVOKABLE wycenix::OfferViewModel* createOfferViewModel(const QString& offerId, QObject* screen);
    Q_INVOKABLE wycenix::ComponentEditorModel*
    createComponentEditorModel(const QString& offerId, const QString& componentId, QObject* screen);
    // Follows the offers and the clients' names for as long as the screen lives.
    Q_INVOKABLE wycenix::DashboardModel* createDashboardModel(QObject* screen);
    Q_INVOKABLE wycenix::StatisticsModel* createStatisticsModel(QObject* screen);
    Q_INVOKABLE wycenix::ProductionListModel* createProductionListModel(QObject* screen);
    Q_INVOKABLE wycenix::ProductionDetailModel* createProductionDetailModel(const QString& orderId,
                                                                            QObject* screen);
    Q_INVOKABLE wycenix::ProductionComponentModel*
    createProductionComponentModel(const QString& orderId, const QString& componentId, QObject* screen);
    Q_INVOKABLE wycenix::ProductionScanModel* createProductionScanModel(QObject* screen);
    Q_INVOKABLE wycenix::ProductionCardModel*
    createProductionCardModel(const QString& orderId, const QString& componentId, QObject* screen);

    // The model of a 3D view (`view`, which owns it), reading through the program's STEP reader.
    Q_INVOKABLE wycenix::StepModelViewer* createStepModelViewer(QObject* view);
    // Where the 3D views get their meshes: the STEP reader plugs in here. Views made before the
    // change keep the source they were made with.
    void setStepMeshSource(StepMeshSource source) { m_stepMeshSource = std::move(source); }

    // Commits every pending edit and writes every pending save: the open screens' editors, the
    // settings' deferred save, the AI key being typed. False when something could not be
    // written; the user has been told what.
    bool commitPendingEdits();
    // The window is about to close: true once everything is written, or when the user chooses
    // to close although something could not be.
    Q_INVOKABLE bool commitBeforeClosing();

signals:
    void themeNameChanged();
    void noticeChanged();
    void startedChanged();

private:
    // Offers and production orders, read on workers. A failed load leaves that list empty and says
    // why in the frame's notice until the next load.
    void loadStores();
    void loadStoresAfterFirstFrame(QQuickWindow* window);
    void setStarted();
    void setLoadNotice(const QString& notice);
    // Gives a screen's model to its screen and keeps it until that screen is replaced.
    template <typename Model> Model* adopt(Model* model, QObject* screen);
    // The showing screen's models write what they hold and are closed.
    void leaveScreen();

    PlatformServices& m_platform;
    Options m_options;
    PlatformBridge m_bridge;
    SettingsStore m_settings;
    OfferStore m_offers;
    ProductionStore m_production;
    AnnouncementStore m_announcements;
    UpdateService m_updates;
    ApiKeyStore m_apiKeys;
    Router m_router;
    ShellModel m_shell;
    WindowFileDrop m_fileDrop;
    OfferCreationFlow m_offerCreation;
    StepMeshSource m_stepMeshSource = sharedStepMeshes();
    QString m_loadNotice;
    std::vector<QPointer<ScreenModel>> m_screenModels; // of the screen that shows
    bool m_started = false;
};

} // namespace wycenix
