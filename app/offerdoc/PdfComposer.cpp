#include "PdfComposer.h"

#include "SheetFonts.h"
#include "wycenix/domain/DrawingStamp.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <regex>
#include <stdexcept>

namespace wycenix {
namespace {

const QColor kStampGreen = QColor::fromRgbF(0, 0.52f, 0.18f);

// Qt names each glyph of an embedded font by the lowest code point it finds drawn with that glyph,
// and its FreeType engine draws U+0009 with the space's glyph: its ToUnicode maps say a space is a
// tab, which readers that copy text by the map (poppler skips whitespace) hand on. The space's
// glyph is the only one a control character shares, so every U+0009 there is the space.
void mapSpacesAsSpaces(QPDF& drawnByQt)
{
    // U+0009 in a range's array of code points, or as the one code point of a range.
    static const std::regex tab(R"(<0009>(?=[^\[\]]*\])|(<[0-9A-F]{4}> <[0-9A-F]{4}> )<0009>)");
    for (QPDFObjectHandle object : drawnByQt.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/ToUnicode").isStream())
            continue;
        QPDFObjectHandle map = object.getKey("/ToUnicode");
        const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
        const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        const std::string mapped = std::regex_replace(text, tab, "$1<0020>");
        if (mapped != text)
            map.replaceStreamData(mapped, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
}

// A PDF this program drew with Qt. `bytes` must outlive the returned document: qpdf reads them in
// place.
std::unique_ptr<QPDF> loadDrawnByQt(const QByteArray& bytes, const char* name)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(name, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    mapSpacesAsSpaces(*pdf);
    return pdf;
}

// A stamp: its lines, upright on a page of the visible size.
struct StampText {
    std::vector<std::string> lines;
    double width = 0;
    double height = 0;
    auto operator<=>(const StampText&) const = default;
};

// Every stamp as one page of a single PDF, so the stamp font is embedded once for all of them.
QByteArray stampPages(const std::vector<StampText>& stamps)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // device units are points
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto pageSize = [](const StampText& stamp) {
        return QPageSize(QSizeF(stamp.width, stamp.height), QPageSize::Point);
    };
    writer.setPageSize(pageSize(stamps.front()));
    QFont font = sheetFont(10, true);
    font.setPointSizeF(100);
    const QFontMetricsF metrics(font, &writer);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t page = 0; page < stamps.size(); ++page) {
        const StampText& stamp = stamps[page];
        if (page > 0) {
            writer.setPageSize(pageSize(stamp));
            writer.newPage();
        }
        std::vector<double> widthsPerPoint;
        for (const std::string& line : stamp.lines)
            widthsPerPoint.push_back(metrics.horizontalAdvance(QString::fromStdString(line)) / 100);
        const StampGeometry g = stampGeometry(stamp.height, widthsPerPoint);
        const QRectF box(g.boxX, stamp.height - g.boxY - g.boxHeight, g.boxWidth, g.boxHeight);
        painter.setOpacity(0.9);
        painter.fillRect(box, Qt::white);
        painter.setOpacity(1);
        painter.setPen(QPen(kStampGreen, 2));
        painter.drawRect(box);
        font.setPointSizeF(g.fontSize);
        painter.setFont(font);
        for (std::size_t i = 0; i < stamp.lines.size(); ++i)
            painter.drawText(QPointF(g.baselines[i].x, stamp.height - g.baselines[i].y),
                             QString::fromStdString(stamp.lines[i]));
    }
    painter.end();
    return bytes;
}

PageRect rectOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        throw std::runtime_error("brak /MediaBox");
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return {r.llx, r.lly, r.urx, r.ury};
}

VisiblePage visibleOf(QPDFPageObjectHelper& page)
{
    QPDFObjectHandle crop = page.getAttribute("/CropBox", false);
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    return visiblePage(rectOf(page.getAttribute("/MediaBox", false)),
                       crop.isRectangle() ? std::optional(rectOf(crop)) : std::nullopt,
                       rotate.isInteger() ? rotate.getIntValue() : 0);
}

std::string matrixText(const std::array<double, 6>& m)
{
    std::string text;
    for (double value : m)
        text += QUtil::double_to_string(value, 4) + " ";
    return text + "cm";
}

// The explicit destination ([page …]) an internal link of `source` leads to; null when it leads
// nowhere. Named destinations are looked up in the drawing's own name tree.
QPDFObjectHandle explicitDestination(QPDF& source, QPDFObjectHandle destination)
{
    if (destination.isName() || destination.isString())
        destination = QPDFOutlineDocumentHelper(source).resolveNamedDest(destination);
    if (destination.isDictionary())
        destination = destination.getKey("/D");
    if (destination.isArray() && destination.getArrayNItems() > 0)
        return destination;
    return QPDFObjectHandle::newNull();
}

// Copying page by page nulls links to pages not yet copied: links inside the drawing are pointed at
// the copies, links leading nowhere are removed, and actions that run something (Launch, JavaScript,
// page and annotation /AA) are dropped. Web links stay.
void relinkAnnotations(QPDF& source, std::vector<QPDFPageObjectHelper>& sourcePages,
                       std::vector<QPDFPageObjectHelper>& copies)
{
    std::map<QPDFObjGen, QPDFObjectHandle> copyOf;
    for (std::size_t i = 0; i < sourcePages.size(); ++i)
        copyOf.emplace(sourcePages[i].getObjectHandle().getObjGen(), copies[i].getObjectHandle());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        QPDFObjectHandle page = copies[i].getObjectHandle();
        page.removeKey("/AA");
        QPDFObjectHandle sourceAnnots = sourcePages[i].getObjectHandle().getKey("/Annots");
        QPDFObjectHandle copyAnnots = page.getKey("/Annots");
        if (!sourceAnnots.isArray() || !copyAnnots.isArray())
            continue;
        QPDFObjectHandle kept = QPDFObjectHandle::newArray();
        const int count = std::min(sourceAnnots.getArrayNItems(), copyAnnots.getArrayNItems());
        for (int j = 0; j < count; ++j) {
            QPDFObjectHandle original = sourceAnnots.getArrayItem(j);
            QPDFObjectHandle annotation = copyAnnots.getArrayItem(j);
            if (!annotation.isDictionary())
                continue;
            annotation.removeKey("/AA");
            if (annotation.getKey("/Subtype").isNameAndEquals("/Link")) {
                QPDFObjectHandle destination = original.getKey("/Dest");
                QPDFObjectHandle action = original.getKey("/A");
                if (action.isDictionary()) {
                    QPDFObjectHandle kind = action.getKey("/S");
                    if (kind.isNameAndEquals("/URI")) {
                        kept.appendItem(annotation);
                        continue;
                    }
                    if (!kind.isNameAndEquals("/GoTo"))
                        continue;
                    destination = action.getKey("/D");
                }
                QPDFObjectHandle target = explicitDestination(source, destination);
                const auto copiedPage =
                    target.isNull() ? copyOf.end() : copyOf.find(target.getArrayItem(0).getObjGen());
                if (copiedPage == copyOf.end())
                    continue;
                QPDFObjectHandle relinked = target.shallowCopy();
                relinked.setArrayItem(0, copiedPage->second);
                annotation.removeKey("/A");
                annotation.replaceKey("/Dest", relinked);
            }
            kept.appendItem(annotation);
        }
        page.replaceKey("/Annots", kept);
    }
}

constexpr std::size_t kPieceSize = 64 * 1024;

// qpdf writes token by token: its output goes on to the sink in pieces of 64 KiB.
class SinkPipeline : public Pipeline {
public:
    explicit SinkPipeline(const PdfSink& sink) : Pipeline("offer document", nullptr), m_sink(sink)
    {
        m_piece.reserve(kPieceSize);
    }
    void write(unsigned char const* data, size_t length) override
    {
        m_piece.append(reinterpret_cast<const char*>(data), length);
        if (m_piece.size() >= kPieceSize)
            finish();
    }
    void finish() override
    {
        if (!m_piece.empty())
            m_sink(m_piece);
        m_piece.clear();
    }

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;
    const PdfSink& m_sink;
    std::string m_piece;
};

} // namespace

// Closes copied drawing pages in q…Q at once and stamps them all before the write: the stamps are
// drawn as the pages of one document (one font embedded) and each placed as a form XObject, one
// per stamp text and visible page size.
struct PdfComposer::Stamper {
    explicit Stamper(QPDF& out) : out(out) {}

    VisiblePage enclose(QPDFPageObjectHelper& page, const std::vector<std::string>& lines)
    {
        // Inherited boxes and resources move onto the page, so they can be read and changed here.
        for (const char* key : {"/MediaBox", "/CropBox", "/Rotate", "/Resources"}) {
            QPDFObjectHandle value = page.getAttribute(key, false);
            if (!value.isNull())
                page.getObjectHandle().replaceKey(key, value.isIndirect() ? value : value.shallowCopy());
        }
        const VisiblePage visible = visibleOf(page);
        // The drawing's own content is closed in q…Q, so nothing it leaves set can move the stamp.
        page.addPageContents(QPDFObjectHandle::newStream(&out, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&out, "\nQ\n"), false);
        if (!lines.empty()) {
            const auto [entry, added] =
                stampIndex.try_emplace({lines, visible.width, visible.height}, stamps.size());
            if (added)
                stamps.push_back(entry->first);
            pending.push_back({page.getObjectHandle(), visible, entry->second});
        }
        return visible;
    }

    // Draws every stamp asked for and places it on its pages.
    void placeStamps()
    {
        if (pending.empty())
            return;
        // qpdf reads from the bytes it is given without copying them, until the write.
        stampBytes = stampPages(stamps);
        // The forms' data come from the stamp document itself, so it lives until the write.
        stampSource = loadDrawnByQt(stampBytes, "stamps.pdf");
        std::vector<QPDFObjectHandle> forms;
        for (QPDFPageObjectHelper& stampPage : QPDFPageDocumentHelper(*stampSource).getAllPages())
            forms.push_back(out.copyForeignObject(stampPage.getFormXObjectForPage()));
        for (const PendingStamp& stamp : pending) {
            QPDFObjectHandle page = stamp.page;
            QPDFObjectHandle resources = page.getKey("/Resources");
            resources =
                resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
            QPDFObjectHandle xobjects = resources.getKey("/XObject");
            xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
            std::string name = "/WxStamp";
            while (xobjects.hasKey(name))
                name += "X";
            xobjects.replaceKey(name, forms.at(stamp.index));
            resources.replaceKey("/XObject", xobjects);
            page.replaceKey("/Resources", resources);
            QPDFPageObjectHelper(page).addPageContents(
                QPDFObjectHandle::newStream(&out, "q " + matrixText(stamp.visible.uprightMatrix()) + " " +
                                                      name + " Do Q\n"),
                false);
        }
        pending.clear();
    }

    struct PendingStamp {
        QPDFObjectHandle page;
        VisiblePage visible;
        std::size_t index;
    };

    QPDF& out;
    std::map<StampText, std::size_t> stampIndex;
    std::vector<StampText> stamps;
    std::vector<PendingStamp> pending;
    QByteArray stampBytes;
    std::unique_ptr<QPDF> stampSource;
};

PdfComposer::PdfComposer() : m_out(std::make_unique<QPDF>())
{
    m_out->emptyPDF();
    m_stamper = std::make_unique<Stamper>(*m_out);
}

PdfComposer::~PdfComposer() = default;

void PdfComposer::appendGenerated(QByteArray pdf)
{
    const QByteArray& bytes = m_bytes.emplace_back(std::move(pdf));
    auto source = loadDrawnByQt(bytes, "generated.pdf");
    QPDFPageDocumentHelper pages(*m_out);
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
        pages.addPage(page, false);
        ++m_pageCount;
    }
}

PageSize PdfComposer::appendDrawing(QByteArray drawing, const std::string& name,
                                    const std::vector<std::string>& stampLines)
{
    const QByteArray& bytes = m_bytes.emplace_back(std::move(drawing));
    auto source = std::make_unique<QPDF>();
    source->setSuppressWarnings(true);
    source->processMemoryFile(name.c_str(), bytes.constData(), static_cast<std::size_t>(bytes.size()), "");
    std::vector<QPDFPageObjectHelper> sources = QPDFPageDocumentHelper(*source).getAllPages();
    if (sources.empty())
        throw std::runtime_error("brak stron");
    std::vector<QPDFPageObjectHelper> copies;
    for (QPDFPageObjectHelper& page : sources)
        copies.emplace_back(m_out->copyForeignObject(page.getObjectHandle()));
    relinkAnnotations(*source, sources, copies);
    PageSize first;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const VisiblePage visible = m_stamper->enclose(copies[i], stampLines);
        if (i == 0)
            first = {visible.width, visible.height};
    }
    QPDFPageDocumentHelper pages(*m_out);
    for (QPDFPageObjectHelper& page : copies)
        pages.addPage(page, false);
    m_pageCount += static_cast<int>(copies.size());
    if (source->anyWarnings())
        qWarning().noquote() << "[PDF]" << QString::fromStdString(name) << "naprawiony przy odczycie";
    return first;
}

void PdfComposer::write(const PdfSink& sink)
{
    m_stamper->placeStamps();
    SinkPipeline pipeline(sink);
    QPDFWriter writer(*m_out);
    writer.setOutputPipeline(&pipeline);
    writer.setPreserveEncryption(false);
    writer.setStaticID(false);
    writer.write();
}

QByteArray PdfComposer::write()
{
    QByteArray bytes;
    write([&bytes](std::string_view piece) {
        bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
    });
    return bytes;
}

} // namespace wycenix
