#pragma once

#include "ScreenModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

class PlatformBridge;
class SettingsStore;
class WindowFileDrop;

// The CreateOfferDialog's fields: title, client and the drawings, picked or dropped on the
// window. Drops count only while the dialog is open (`listening`); files whose names are already
// listed are skipped with one message. The fields stay while the dialog is closed and are
// cleared when the request is taken.
// The base is named in full so that the QML type registration finds it.
class CreateOfferModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CreateOfferModel is created by the application context")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString clientId READ clientId WRITE setClientId NOTIFY fieldsChanged) // "" for none
    // One map per drawing: name (the last part of the path), path.
    Q_PROPERTY(QVariantList files READ files NOTIFY fieldsChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY fieldsChanged) // "2 rysunków"
    Q_PROPERTY(QVariantList clientChoices READ clientChoices NOTIFY clientChoicesChanged)
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY listeningChanged)
    // Files are being dragged over the window while the dialog listens.
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)

public:
    CreateOfferModel(PlatformBridge& bridge, SettingsStore& settings, WindowFileDrop& drops,
                     QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString clientId() const { return m_clientId; }
    void setClientId(const QString& clientId);
    QVariantList files() const;
    QString countText() const;
    QVariantList clientChoices() const;
    bool listening() const { return m_listening; }
    void setListening(bool listening);
    bool hovering() const { return m_hovering; }

    // The platform's chooser for several drawings.
    Q_INVOKABLE void pickFiles();
    Q_INVOKABLE void removeFile(int index);
    // Appends the files not listed yet; one message names the skipped ones.
    void addFiles(const QStringList& paths);
    // The request for the host (title, clientId, files) and empty fields.
    Q_INVOKABLE QVariantMap takeRequest();

signals:
    void fieldsChanged();
    void clientChoicesChanged();
    void listeningChanged();
    void hoveringChanged();

private:
    void addDropped(const QStringList& paths);
    void setHovering(bool hovering);

    PlatformBridge& m_bridge;
    SettingsStore& m_settings;
    QString m_title;
    QString m_clientId;
    QStringList m_files;
    bool m_listening = false;
    bool m_hovering = false;
};

} // namespace wycenix
