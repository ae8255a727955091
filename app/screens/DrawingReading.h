#pragma once

#include "ScreenModel.h"

#include <QByteArray>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <string>

namespace wycenix {

class PlatformBridge;

// What a screen shows beside its form: a drawing's and its model's bytes, empty for a file that
// is not named, missing or unreadable.
struct DrawingBytes {
    QByteArray pdf;
    QByteArray step;
};

// The files to read from a folder of the workspace ("" for a name not to read).
struct DrawingRead {
    std::string workspace;
    std::string folder;
    std::string pdfName;
    std::string stepName;
    // When the PDF cannot be read, the model is left unread too.
    bool modelNeedsPdf = false;
};

// Reads the PDF, then the model, on `pool`, and hands the bytes to `done` on the UI thread while
// `screen` is still open; a screen left meanwhile gets nothing.
void readDrawings(QThreadPool& pool, const PlatformBridge& bridge, DrawingRead read,
                  QPointer<ScreenModel> screen, std::function<void(DrawingBytes)> done);

} // namespace wycenix
