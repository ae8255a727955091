#pragma once

#include "RecordListModel.h"
#include "ScreenModel.h"
#include "wycenix/domain/Client.h"
#include "wycenix/domain/Identifiers.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wycenix {

class PlatformBridge;
class SettingsStore;

// The confirmation text for deleting a client that `offerCount` offers refer to.
QString clientDeletionQuestion(const QString& company, int offerCount);

// The Clients screen: the searched list of the settings' clients and the edit dialog's copy.
// Clients live in the settings record; saving and deleting publish a new record there, which the
// settings store writes after its quiet period.
// The base is named in full so that the QML type registration finds it.
class ClientsModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ClientsModel is created by the application context")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // One row per shown client, roles: id, company, nip, city, contact, quotes, added.
    Q_PROPERTY(RecordListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString countLine READ countLine NOTIFY rowsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY draftChanged)
    // The copy being edited, by the record's keys (company, nip, contactName, ...).
    Q_PROPERTY(QVariantMap draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    // "Utworzono dd.mm.yyyy" for a client saved before, else empty.
    Q_PROPERTY(QString createdLine READ createdLine NOTIFY draftChanged)

public:
    // `quoteCount` answers how many offers refer to a client id.
    ClientsModel(SettingsStore& settings, PlatformBridge& bridge,
                 std::function<int(const std::string&)> quoteCount, Sources sources,
                 QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    RecordListModel* rows() { return &m_rows; }
    QString countLine() const;
    bool editing() const { return m_draft.has_value(); }
    QVariantMap draft() const;
    QString dialogTitle() const;
    bool canSave() const;
    QString createdLine() const;

    Q_INVOKABLE void openNew();
    Q_INVOKABLE void edit(const QString& id);
    Q_INVOKABLE void set(const QString& key, const QString& value);
    Q_INVOKABLE void save();
    Q_INVOKABLE void close();
    // Asks first; the client's offers keep their client id.
    Q_INVOKABLE void remove(const QString& id);
    // Makes every row and search key anew (the clients changed, or the offers they are counted in).
    void rebuildRows();

signals:
    void queryChanged();
    void rowsChanged();
    void draftChanged();

private:
    SettingsStore& m_settings;
    PlatformBridge& m_bridge;
    std::function<int(const std::string&)> m_quoteCount;
    Sources m_sources;
    // One client in stored order with what the search looks through.
    struct Listed {
        std::string searchKey;
        QVariantMap row;
    };
    QList<QVariantMap> shownRows() const;

    QString m_query;
    std::vector<Listed> m_listed;
    RecordListModel m_rows;
    std::optional<Client> m_draft;
};

} // namespace wycenix
