#pragma once

#include "OrbitControl.h"
#include "StepMeshSource.h"
#include "StepScene.h"

#include <QByteArray>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QThreadPool>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QQuickItemGrabResult;

namespace wycenix {

// A STEP model shown in 3D: its meshes read from the bytes on a worker by the program's
// StepMeshSource, centred on the origin, the orbiting camera framed on it, filled or as a
// wireframe. Only the newest source's model is ever shown: a read still running when another
// source comes, or when the viewer goes, is told to stop and its answer is thrown away.
class StepModelViewer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its view")
    // The model file's bytes, empty for none; only another array is a new source (isSameSource).
    Q_PROPERTY(QByteArray source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY sourceChanged)
    // A model is shown.
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool wireframe READ wireframe NOTIFY wireframeChanged)
    Q_PROPERTY(StepMeshListModel* meshes READ meshes CONSTANT)
    Q_PROPERTY(OrbitControl* orbit READ orbit CONSTANT)
    // Where the model is placed so that its box's centre is at the origin.
    Q_PROPERTY(QVector3D modelOffset READ modelOffset NOTIFY stateChanged)
    // The item whose picture is the snapshot (the 3D view), set by the view.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    StepModelViewer(StepMeshSource meshSource, QObject* parent = nullptr);
    ~StepModelViewer() override;

    QByteArray source() const { return m_source; }
    void setSource(const QByteArray& source);
    bool hasSource() const { return !m_source.isEmpty(); }
    bool ready() const { return m_ready; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool wireframe() const { return m_wireframe; }
    StepMeshListModel* meshes() { return &m_meshes; }
    OrbitControl* orbit() { return &m_orbit; }
    QVector3D modelOffset() const { return m_modelOffset; }
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

    // Frames the camera on the shown model again.
    Q_INVOKABLE void resetView();
    Q_INVOKABLE void toggleWireframe();
    // The view's picture as PNG in Base64 without any prefix, given to `done` once taken; "" when
    // no model is shown.
    Q_INVOKABLE void captureSnapshotBase64(const QJSValue& done);
    void captureSnapshotBase64(std::function<void(QString)> done);

signals:
    void sourceChanged();
    void stateChanged();
    void wireframeChanged();
    void viewChanged();

private:
    void load();
    void show(Result<SceneModel> scene);
    void abandonRead();

    StepMeshSource m_meshSource;
    QByteArray m_source;
    quint64 m_generation = 0;                    // of the source; answers for an earlier one are thrown away
    std::stop_source m_cancel{std::nostopstate}; // the running read's
    bool m_ready = false;
    bool m_loading = false;
    bool m_wireframe = false;
    QString m_error;
    double m_diagonal = 0;
    QVector3D m_modelOffset;
    StepMeshListModel m_meshes;
    OrbitControl m_orbit;
    QPointer<QQuickItem> m_view;
    std::vector<QSharedPointer<QQuickItemGrabResult>> m_grabs; // until they have answered
    QThreadPool m_readers;
};

} // namespace wycenix
