#pragma once

#include "wycenix/core/Updates.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

namespace wycenix {

class PlatformServices;

// The update state of the frame and what changes it: the silent check after the stores have
// loaded, the check the user asks for in the settings, and installing an offered update. The
// network work runs on a worker of its own; the state changes on the main thread only.
class UpdateService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("UpdateService belongs to the AppContext")
    Q_PROPERTY(bool available READ available NOTIFY stateChanged)
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)

public:
    // The core's check and download, given the stop flag of this service (tests script them).
    struct Updater {
        std::function<Result<UpdateCheck>(const RequestControl&)> check;
        std::function<Result<std::filesystem::path>(const UpdateOffer&, const RequestControl&,
                                                    const std::filesystem::path& folder)>
            download;
    };
    // What the installation's settings name.
    static Updater updaterFor(InstallationSettings installation, RequestTimeouts timeouts);

    // `downloadFolder`: where packages go (the user's download folder in the program).
    UpdateService(Updater updater, PlatformServices& platform, std::filesystem::path downloadFolder,
                  QObject* parent = nullptr);
    ~UpdateService() override;

    bool available() const { return m_offer.has_value(); }
    QString version() const;
    bool downloading() const { return m_downloading; }
    bool checking() const { return m_checking; }
    QString currentVersion() const;

    // The start-up check: an update found is shown, a failure is not.
    void check();
    // The settings' "Sprawdź aktualizacje": says "Masz najnowszą wersję." or why the check failed;
    // an update found is offered for installation at once.
    Q_INVOKABLE void checkNow();
    // Asks with the notes, downloads the verified package and hands it to the system's installer.
    Q_INVOKABLE void install();

signals:
    void stateChanged();

private:
    // Runs `work` on the worker and `then` with its result on the main thread.
    template <typename Value>
    void runInBackground(std::function<Value()> work, std::function<void(Value)> then);
    // `asked`: the user waits for the answer, so it is told.
    void startCheck(bool asked);
    void takeCheck(const Result<UpdateCheck>& checked);
    void download(const UpdateOffer& offer);
    void startInstaller(const std::filesystem::path& package);

    Updater m_updater;
    PlatformServices& m_platform;
    std::filesystem::path m_downloadFolder;
    std::optional<UpdateOffer> m_offer;
    bool m_downloading = false;
    bool m_checking = false;
    std::atomic<bool> m_stopping = false;
    RequestControl m_control;
    QThreadPool m_worker;
};

} // namespace wycenix
