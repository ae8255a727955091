/*
 * Looks for program updates, asks the user, fetches the package and starts its installation.
 * startCheck and install set a busy flag, hand the network work to a pool of one thread through
 * runInBackground, and have the flag cleared when the answer comes back as a queued call. Neither
 * goes ahead while it finds either flag set. A check the user asked for runs straight on into
 * install when it finds an offer, whereas the start-up check only records the offer and signals
 * the change.
 */
#include "shell/UpdateService.h"

#include "platform/PlatformServices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <memory>

namespace wycenix {

UpdateService::Updater UpdateService::updaterFor(InstallationSettings installation, RequestTimeouts timeouts)
{
    // The two closures outlive this call, so they share ownership of one constant copy of the
    // settings.
    const auto settings = std::make_shared<const InstallationSettings>(std::move(installation));
    return {[settings, timeouts](const RequestControl& control) {
                // The control arrives as const, so a copy takes the timeouts; it keeps the
                // caller's pointer to the stop flag.
                RequestControl limited = control;
                limited.timeouts = timeouts;
                return checkForUpdate(*settings, limited);
            },
            [settings, timeouts](const UpdateOffer& offer, const RequestControl& control,
                                 const std::filesystem::path& folder) {
                RequestControl limited = control;
                limited.timeouts = timeouts;
                return downloadUpdate(offer, *settings, limited, folder);
            }};
}

UpdateService::UpdateService(Updater updater, PlatformServices& platform,
                             std::filesystem::path downloadFolder, QObject* parent)
    : QObject(parent), m_updater(std::move(updater)), m_platform(platform),
      m_downloadFolder(std::move(downloadFolder))
{
    // Requests carry the flag's address, not its value, so raising it in the destructor also
    // reaches work already running.
    m_control.stop = &m_stopping;
    // With a single thread, queued work runs one piece after another.
    m_worker.setMaxThreadCount(1);
}

UpdateService::~UpdateService()
{
    // A download in flight ends within a second of this.
    m_stopping = true;
    // Running work uses m_updater, m_control and m_downloadFolder through `this`, so they may not
    // be destroyed before it ends. The flag is raised first because otherwise this wait could last
    // as long as a whole download.
    m_worker.waitForDone();
}

QString UpdateService::version() const
{
    return m_offer ? QString::fromStdString(m_offer->version) : QString();
}

QString UpdateService::currentVersion() const
{
    return QString::fromUtf8(programVersion().data(), static_cast<qsizetype>(programVersion().size()));
}

template <typename Value>
void UpdateService::runInBackground(std::function<Value()> work, std::function<void(Value)> then)
{
    m_worker.start([this, work = std::move(work), then = std::move(then)] {
        // work() runs here on the worker. Its result is held by pointer because a lambda's
        // captures are const unless it is mutable, and `then` should still receive the value by
        // move.
        auto value = std::make_shared<Value>(work());
        // Dropped with this service when it goes before the answer is taken.
        QMetaObject::invokeMethod(
            this, [value, then] { then(std::move(*value)); }, Qt::QueuedConnection);
    });
}

void UpdateService::takeCheck(const Result<UpdateCheck>& checked)
{
    m_checking = false;
    // A failed check also clears an earlier offer, so `available` turns false until a later check
    // finds one again.
    m_offer = checked ? checked.value().offer : std::nullopt;
    emit stateChanged();
}

void UpdateService::check()
{
    startCheck(false);
}

void UpdateService::checkNow()
{
    startCheck(true);
}

void UpdateService::startCheck(bool asked)
{
    if (m_checking || m_downloading)
        return;
    m_checking = true;
    emit stateChanged();
    runInBackground<Result<UpdateCheck>>([this] { return m_updater.check(m_control); },
                                         [this, asked](const Result<UpdateCheck>& checked) {
                                             // Has to come first: it clears m_checking, and with
                                             // that flag still set install() would return at its
                                             // guard. It also fills m_offer, which is tested
                                             // below.
                                             takeCheck(checked);
                                             if (!asked)
                                                 return;
                                             if (!checked)
                                                 m_platform.alert(QString::fromStdString(checked.error()));
                                             else if (m_offer)
                                                 install();
                                             else
                                                 m_platform.alert(QStringLiteral("Masz najnowszą wersję."));
                                         });
}

void UpdateService::install()
{
    if (!m_offer || m_downloading || m_checking)
        return;
    const QString newVersion = version();
    QString question =
        QStringLiteral("Dostępna jest wersja %1 (zainstalowana: %2).").arg(newVersion, currentVersion());
    if (!m_offer->notes.empty())
        question += QStringLiteral("\n\n") + QString::fromStdString(m_offer->notes);
    question += QStringLiteral("\n\nPobrać i zainstalować aktualizację?");
    if (!m_platform.confirm(question, QStringLiteral("Aktualizacja %1").arg(newVersion)))
        return;
    // Set only after the user agreed, so declining leaves the state as it was and the offer can be
    // taken up later.
    m_downloading = true;
    emit stateChanged();
    download(*m_offer);
}

void UpdateService::download(const UpdateOffer& offer)
{
    using Downloaded = Result<std::optional<std::filesystem::path>>;
    // The manifest is asked again: an update withdrawn meanwhile is not installed.
    runInBackground<Downloaded>(
        [this, offer]() -> Downloaded {
            const auto checked = m_updater.check(m_control);
            if (!checked)
                return Error{checked.error()};
            // An empty optional inside a successful result means that there is no longer an
            // update, which the answer below tells apart from an error.
            if (!checked.value().offer)
                return std::optional<std::filesystem::path>();
            std::error_code ignored; // a folder that cannot be made fails the download with its reason
            std::filesystem::create_directories(m_downloadFolder, ignored);
            auto package = m_updater.download(*checked.value().offer, m_control, m_downloadFolder);
            if (!package)
                return Error{package.error()};
            return std::optional(std::move(package).value());
        },
        [this](const Downloaded& downloaded) {
            m_downloading = false;
            // Only a withdrawn update drops the offer. After an error it stays, so the user can
            // start the installation again.
            if (downloaded && !downloaded.value())
                m_offer.reset();
            // Emitted before the messages below, so the interface no longer shows a download while
            // one of them is open.
            emit stateChanged();
            if (!downloaded)
                m_platform.alert(QString::fromStdString(downloaded.error()));
            else if (!downloaded.value())
                m_platform.alert(QStringLiteral("Masz najnowszą wersję."));
            else
                startInstaller(*downloaded.value());
        });
}

void UpdateService::startInstaller(const std::filesystem::path& package)
{
    // Converted through UTF-16, so that letters outside ASCII in the folder name do not depend on
    // the system's narrow encoding.
    const QString path = QString::fromStdU16String(package.u16string());
#ifdef _WIN32
    // The installer replaces the program's files, so the program makes way for it.
    if (QProcess::startDetached(path, {QStringLiteral("/passive")})) {
        // Reached only once the installer process has started; if the start fails, the program
        // keeps running and names the package's path instead.
        QCoreApplication::quit();
        return;
    }
    m_platform.alert(QStringLiteral("Nie udało się uruchomić instalatora aktualizacji: %1").arg(path));
#else
    // On this branch the program stays open, and the user completes the installation in whatever
    // the system opens for the package.
    if (m_platform.openPath(path))
        m_platform.alert(QStringLiteral("Aktualizacja została pobrana i sprawdzona: %1\n"
                                        "Zainstaluj ją w otwartym instalatorze pakietów.")
                             .arg(path));
    else
        m_platform.alert(
            QStringLiteral("Aktualizacja została pobrana i sprawdzona: %1\n"
                           "Nie udało się otworzyć instalatora pakietów; zainstaluj plik samodzielnie.")
                .arg(path));
#endif
}

} // namespace wycenix
