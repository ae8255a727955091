#pragma once

#include <QByteArray>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class QPDF;

namespace wycenix {

// Receives a written PDF piece by piece; throws to stop the write.
using PdfSink = std::function<void(std::string_view)>;

// The visible size of a page in points (crop box, turned by /Rotate).
struct PageSize {
    double width = 0;
    double height = 0;
};

// Joins pages drawn here (sheets, cards) and the pages of drawings into one unencrypted PDF, in the
// order they are appended. Copied pages read their streams from the bytes they came in, so the
// composer keeps those bytes (not the parsed sources) until `write`.
class PdfComposer {
public:
    PdfComposer();
    ~PdfComposer();
    PdfComposer(const PdfComposer&) = delete;
    PdfComposer& operator=(const PdfComposer&) = delete;

    // Every page of a PDF made by this program; throws when qpdf cannot read it.
    void appendGenerated(QByteArray pdf);
    // Every page of a drawing (opened with the empty password when encrypted), each page's content
    // closed in q…Q and, with stamp lines, stamped upright at the top left of what a reader shows.
    // Answers the visible size of its first page. Throws QPDFExc or std::exception when qpdf cannot
    // open or copy it; then nothing of it was appended.
    PageSize appendDrawing(QByteArray drawing, const std::string& name,
                           const std::vector<std::string>& stampLines = {});
    // Draws stamp texts ahead, while little else is held; a text not drawn ahead is drawn when
    // its drawing is appended.
    void prepareStamps(const std::vector<std::vector<std::string>>& texts);
    int pageCount() const { return m_pageCount; }
    // Writes the document to `sink` as it is made, so it is never held whole in memory.
    void write(const PdfSink& sink);
    QByteArray write();

private:
    struct Stamper;
    std::unique_ptr<QPDF> m_out;
    std::unique_ptr<Stamper> m_stamper;
    std::list<QByteArray> m_bytes;
    int m_pageCount = 0;
};

} // namespace wycenix
