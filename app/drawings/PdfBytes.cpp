/*
 * Decrypts a PDF in memory, handing unencrypted or unreadable bytes back unchanged as Open and
 * answering a refused password with empty bytes and a lock state.
 */
#include "PdfBytes.h"

#include <exception>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

namespace wycenix {

PdfBytes unlockPdf(const QByteArray& bytes, const QString& password)
{
    const std::string typed = password.toStdString();
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from the caller's array without copying it, so `bytes` has to outlive `pdf`,
        // including the write below.
        pdf.processMemoryFile("drawing.pdf", bytes.constData(), static_cast<std::size_t>(bytes.size()),
                              typed.c_str());
        if (!pdf.isEncrypted())
            return {bytes, PdfBytes::Lock::Open};
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setPreserveEncryption(false);
        writer.write();
        const std::shared_ptr<Buffer> plain = writer.getBufferSharedPointer();
        return {QByteArray(reinterpret_cast<const char*>(plain->getBuffer()),
                           static_cast<qsizetype>(plain->getSize())),
                PdfBytes::Lock::Open};
    } catch (const QPDFExc& fault) {
        // Refused with an empty password, the user has yet to be asked; refused with a typed one,
        // that one was wrong.
        if (fault.getErrorCode() == qpdf_e_password)
            return {{}, typed.empty() ? PdfBytes::Lock::PasswordNeeded : PdfBytes::Lock::WrongPassword};
        return {bytes, PdfBytes::Lock::Open};
    } catch (const std::exception&) {
        return {bytes, PdfBytes::Lock::Open};
    }
}

} // namespace wycenix
