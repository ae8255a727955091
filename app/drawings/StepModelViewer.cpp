/*
 * Reads a STEP model on a pool thread and shows it on the viewer's thread. setSource raises the
 * generation, stops the running read and calls load, whose job runs readScene and posts the result
 * to show. A stop request ends stale work early, while the generation check in the posted call
 * catches an answer that was already on its way. Snapshots take a separate path, through
 * asynchronous grabs of the view held in m_grabs.
 */
#include "StepModelViewer.h"

#include "DrawingSource.h"

#include <QBuffer>
#include <QQuickItemGrabResult>
#include <QTimer>
#include <exception>

namespace wycenix {

namespace {

// Abandoned reads may still be winding down while the newest one runs.
constexpr int kConcurrentReads = 4;

QString failureText(const std::string& reason)
{
    return QStringLiteral("Nie udało się wczytać modelu STEP: ") + QString::fromStdString(reason);
}

// A throwing source becomes an ordinary error here, since an exception must not leave a pool
// thread's job.
Result<SceneModel> readScene(const StepMeshSource& source, const QByteArray& bytes, std::stop_token cancel)
{
    try {
        const Result<std::vector<StepMesh>> meshes = source(bytes, std::move(cancel));
        if (!meshes)
            return Error{meshes.error()};
        return buildScene(meshes.value());
    } catch (const std::exception& fault) {
        return Error{fault.what()};
    }
}

} // namespace

StepModelViewer::StepModelViewer(StepMeshSource meshSource, QObject* parent)
    : QObject(parent), m_meshSource(std::move(meshSource))
{
    m_readers.setMaxThreadCount(kConcurrentReads);
}

StepModelViewer::~StepModelViewer()
{
    // The stop request comes first, so that the wait below is for reads already told to give up.
    abandonRead();
    m_readers.waitForDone();
}

void StepModelViewer::setSource(const QByteArray& source)
{
    if (isSameSource(source, m_source))
        return;
    m_source = source;
    ++m_generation;
    abandonRead();
    m_error.clear();
    emit sourceChanged();
    if (m_source.isEmpty()) {
        m_meshes.clear();
        m_ready = false;
        m_loading = false;
        emit stateChanged();
        return;
    }
    load();
}

void StepModelViewer::load()
{
    m_ready = false;
    m_loading = true;
    m_meshes.clear();
    emit stateChanged();
    const quint64 generation = m_generation;
    // A stop request cannot be taken back, so each read gets a fresh stop source.
    m_cancel = std::stop_source();
    m_readers.start(
        [this, generation, source = m_meshSource, bytes = m_source, cancel = m_cancel.get_token()] {
            Result<SceneModel> scene = readScene(source, bytes, cancel);
            if (cancel.stop_requested())
                return;
            // The viewer waits for its readers before it goes, so it is still there to post to.
            QMetaObject::invokeMethod(
                this,
                [this, generation, scene = std::move(scene)]() mutable {
                    if (generation == m_generation)
                        show(std::move(scene));
                },
                Qt::QueuedConnection);
        });
}

void StepModelViewer::show(Result<SceneModel> scene)
{
    m_loading = false;
    m_cancel = std::stop_source(std::nostopstate);
    if (!scene) {
        m_error = failureText(scene.error());
        emit stateChanged();
        return;
    }
    // Size and offset are set before stateChanged, which also announces modelOffset. A centre of
    // (10, 20, 5) gives an offset of (-10, -20, -5).
    m_diagonal = scene.value().diagonal();
    m_modelOffset = -scene.value().centre();
    m_meshes.show(scene.value());
    m_orbit.frame(m_diagonal);
    m_ready = true;
    emit stateChanged();
}

void StepModelViewer::abandonRead()
{
    // With no read running, m_cancel has no stop state and the request does nothing.
    m_cancel.request_stop();
    m_cancel = std::stop_source(std::nostopstate);
}

void StepModelViewer::setView(QQuickItem* view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void StepModelViewer::resetView()
{
    if (m_ready)
        m_orbit.frame(m_diagonal);
}

void StepModelViewer::toggleWireframe()
{
    m_wireframe = !m_wireframe;
    emit wireframeChanged();
}

void StepModelViewer::captureSnapshotBase64(const QJSValue& done)
{
    captureSnapshotBase64([done](const QString& png) mutable {
        if (done.isCallable())
            done.call({QJSValue(png)});
    });
}

void StepModelViewer::captureSnapshotBase64(std::function<void(QString)> done)
{
    QSharedPointer<QQuickItemGrabResult> grab;
    // A grab needs an item that is visible in a window; without one, `done` gets the empty string
    // at once.
    if (m_ready && !m_view.isNull() && m_view->window() != nullptr && m_view->isVisible())
        grab = m_view->grabToImage();
    if (grab.isNull()) {
        done({});
        return;
    }
    // The grab has to stay alive until it signals ready. The handler captures a plain pointer,
    // because a shared one stored in the grab's own connection would keep the grab alive through
    // itself.
    m_grabs.push_back(grab);
    QQuickItemGrabResult* taken = grab.data();
    connect(taken, &QQuickItemGrabResult::ready, this, [this, taken, done = std::move(done)] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const bool written = !taken->image().isNull() && taken->image().save(&buffer, "PNG");
        done(written ? QString::fromLatin1(png.toBase64()) : QString());
        // Let go of the grab once its signal has returned.
        QTimer::singleShot(0, this, [this, taken] {
            std::erase_if(m_grabs, [taken](const auto& held) { return held.data() == taken; });
        });
    });
}

} // namespace wycenix
