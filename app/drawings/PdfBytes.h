#pragma once

#include <QByteArray>
#include <QString>

namespace wycenix {

// A drawing's bytes made ready for the page renderer. Encrypted files are decrypted here, in
// memory, because the renderer refuses files encrypted with an empty password; the password the
// user typed is used once and never kept beyond the viewer.
struct PdfBytes {
    enum class Lock { Open, PasswordNeeded, WrongPassword };
    QByteArray bytes; // what the renderer is given; empty unless `lock` is Open
    Lock lock = Lock::Open;
};

// `password` empty tries the empty password. A file qpdf cannot parse is handed on unchanged, so
// that the renderer names the fault.
PdfBytes unlockPdf(const QByteArray& bytes, const QString& password);

} // namespace wycenix
