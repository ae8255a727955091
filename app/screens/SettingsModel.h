#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/Identifiers.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace wycenix {

class ApiKeyStore;
class PlatformServices;
class SettingsStore;

// The settings screen: every change is patched into the SettingsStore at once (the store writes
// it after its quiet period); the AI key goes to the per-user key store instead.
// The base is named in full so that the QML type registration finds it.
class SettingsModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(QVariantMap company READ company NOTIFY settingsChanged)
    Q_PROPERTY(QString logoDataUrl READ logoDataUrl NOTIFY settingsChanged)
    Q_PROPERTY(QString workspacePath READ workspacePath NOTIFY settingsChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY settingsChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY settingsChanged)
    Q_PROPERTY(double marginPct READ marginPct NOTIFY settingsChanged)
    Q_PROPERTY(QString activeUserId READ activeUserId NOTIFY settingsChanged)
    Q_PROPERTY(QString activeUserName READ activeUserName NOTIFY settingsChanged)
    Q_PROPERTY(QString apiKey READ apiKey CONSTANT)
    Q_PROPERTY(RecordListModel* users READ users CONSTANT)
    Q_PROPERTY(RecordListModel* materials READ materials CONSTANT)
    Q_PROPERTY(RecordListModel* operations READ operations CONSTANT)
    Q_PROPERTY(RecordListModel* services READ services CONSTANT)

public:
    struct Dependencies {
        SettingsStore& settings;
        PlatformServices& platform;
        ApiKeyStore& apiKeys;
        std::function<void()> reloadStores; // offers, then production orders
        Sources sources;
    };

    explicit SettingsModel(Dependencies dependencies, QObject* parent = nullptr);

    QVariantMap company() const;
    QString logoDataUrl() const;
    QString workspacePath() const;
    QString theme() const;
    QString currency() const;
    double marginPct() const;
    QString activeUserId() const;
    QString activeUserName() const;
    QString apiKey() const { return m_apiKey; }
    RecordListModel* users() { return &m_users; }
    RecordListModel* materials() { return &m_materials; }
    RecordListModel* operations() { return &m_operations; }
    RecordListModel* services() { return &m_services; }

    // field: name, nip, phone, email, address, city, bankAccount.
    Q_INVOKABLE void setCompanyField(const QString& field, const QString& text);
    Q_INVOKABLE void uploadLogo();
    Q_INVOKABLE void removeLogo();
    Q_INVOKABLE void chooseWorkspace();
    Q_INVOKABLE void setApiKey(const QString& text);
    Q_INVOKABLE void setTheme(const QString& theme);
    Q_INVOKABLE void setCurrency(const QString& currency);
    Q_INVOKABLE void setMarginPct(const QString& text);

    // list: "users", "materials", "operations" or "externalServices".
    Q_INVOKABLE void addEntry(const QString& list);
    Q_INVOKABLE void setEntryField(const QString& list, const QString& id, const QString& field,
                                   const QString& text);
    // Asks first; removing the active user leaves nobody active.
    Q_INVOKABLE void removeEntry(const QString& list, const QString& id);
    Q_INVOKABLE void setActiveUser(const QString& id);

signals:
    void settingsChanged();

private:
    void refresh();

    Dependencies m_deps;
    QString m_apiKey;
    RecordListModel m_users;
    RecordListModel m_materials;
    RecordListModel m_operations;
    RecordListModel m_services;
};

} // namespace wycenix
