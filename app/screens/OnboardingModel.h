#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/AppSettings.h"
#include "wycenix/domain/Identifiers.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace wycenix {

class ApiKeyStore;
class PlatformServices;
class Router;
class SettingsStore;

// The first-run guide: ten steps over working copies of the settings. Nothing reaches the
// settings until `finish`, which stores everything in one patch. A workspace whose settings
// already name a company skips the company, catalog and preference steps and takes them over.
// The base is named in full so that the QML type registration finds it.
class OnboardingModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY stepChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY draftChanged)
    Q_PROPERTY(bool existingSettings READ existingSettings NOTIFY draftChanged)
    Q_PROPERTY(QString workspacePath READ workspacePath NOTIFY draftChanged)
    Q_PROPERTY(QVariantMap company READ company NOTIFY draftChanged)
    Q_PROPERTY(QString logoDataUrl READ logoDataUrl NOTIFY draftChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY draftChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY draftChanged)
    Q_PROPERTY(double marginPct READ marginPct NOTIFY draftChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY draftChanged)
    Q_PROPERTY(QString apiKey READ apiKey NOTIFY draftChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(RecordListModel* materials READ materials CONSTANT)
    Q_PROPERTY(RecordListModel* operations READ operations CONSTANT)
    Q_PROPERTY(RecordListModel* services READ services CONSTANT)
    Q_PROPERTY(RecordListModel* clients READ clients CONSTANT)

public:
    static constexpr int kStepCount = 10;

    struct Dependencies {
        SettingsStore& settings;
        PlatformServices& platform;
        ApiKeyStore& apiKeys;
        Router& router;
        std::function<void()> loadStores; // offers, then production orders
        Sources sources;
    };

    explicit OnboardingModel(Dependencies dependencies, QObject* parent = nullptr);

    int step() const { return m_step; }
    QVariantList steps() const;
    bool canGoNext() const;
    bool existingSettings() const { return m_existingSettings; }
    QString workspacePath() const { return m_workspacePath; }
    QVariantMap company() const;
    QString logoDataUrl() const;
    QString theme() const { return QString::fromStdString(m_draft.theme); }
    QString currency() const { return QString::fromStdString(m_draft.defaultCurrency); }
    double marginPct() const { return m_draft.defaultMarginPct; }
    QString userName() const { return m_userName; }
    QString apiKey() const { return m_apiKey; }
    bool busy() const { return m_busy; }
    RecordListModel* materials() { return &m_materials; }
    RecordListModel* operations() { return &m_operations; }
    RecordListModel* services() { return &m_services; }
    RecordListModel* clients() { return &m_clients; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void pickWorkspace();
    Q_INVOKABLE void uploadLogo();
    Q_INVOKABLE void removeLogo();
    // field: name, nip, address, postalCode, city, phone, email, bankAccount.
    Q_INVOKABLE void setCompanyField(const QString& field, const QString& text);
    Q_INVOKABLE void setTheme(const QString& theme);
    Q_INVOKABLE void setCurrency(const QString& currency);
    Q_INVOKABLE void setMarginPct(const QString& text);
    Q_INVOKABLE void setUserName(const QString& name);
    Q_INVOKABLE void setApiKey(const QString& key);
    // list: "materials", "operations", "externalServices" or "clients".
    Q_INVOKABLE void addEntry(const QString& list);
    Q_INVOKABLE void setEntryField(const QString& list, const QString& id, const QString& field,
                                   const QString& text);
    Q_INVOKABLE void removeEntry(const QString& list, const QString& id);
    // Stores everything in one patch, the key, loads the stores and opens the dashboard.
    Q_INVOKABLE void finish();

signals:
    void stepChanged();
    void draftChanged();
    void busyChanged();

private:
    bool isSkipped(int step) const;
    void goTo(int step);
    void takeOver(const AppSettings& settings);
    void publishLists();

    Dependencies m_deps;
    int m_step = 1;
    bool m_busy = false;
    bool m_existingSettings = false;
    QString m_workspacePath;
    AppSettings m_draft; // company, catalogs, theme, currency, margin and the new clients
    QString m_userName;
    QString m_apiKey;
    RecordListModel m_materials;
    RecordListModel m_operations;
    RecordListModel m_services;
    RecordListModel m_clients;
};

} // namespace wycenix
