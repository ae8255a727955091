/*
 * Loads a drawing's bytes on a worker and posts them back to the UI thread, where the screen is
 * checked again before anyone sees them.
 */
#include "DrawingReading.h"

#include "platform/PlatformBridge.h"

#include <QCoreApplication>

namespace wycenix {

void readDrawings(QThreadPool& pool, const PlatformBridge& bridge, DrawingRead read,
                  QPointer<ScreenModel> screen, std::function<void(DrawingBytes)> done)
{
    // The task keeps a reference to the bridge, so the bridge must outlive the pool's work.
    pool.start([&bridge, read = std::move(read), screen, done = std::move(done)] {
        bool failed = false;
        const auto bytesOf = [&](const std::string& name) {
            if (name.empty())
                return QByteArray();
            const auto bytes = bridge.loadDrawingBytes(read.workspace, read.folder, name);
            // A file that was looked up but has no bytes does not count as failed, so the model is
            // still read after it.
            failed = !bytes;
            return bytes && bytes.value() ? *bytes.value() : QByteArray();
        };
        DrawingBytes found;
        found.pdf = bytesOf(read.pdfName);
        if (!(read.modelNeedsPdf && failed))
            found.step = bytesOf(read.stepName);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [screen, done, found = std::move(found)] {
                if (screen && screen->isOpen())
                    done(found);
            },
            Qt::QueuedConnection);
    });
}

} // namespace wycenix
