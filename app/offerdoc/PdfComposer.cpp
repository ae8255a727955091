#include "PdfComposer.h"

#include "SheetFonts.h"
#include "wycenix/domain/DrawingStamp.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>
#include <algorithm>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <regex>
#include <set>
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
    std::set<QPDFObjGen> mapped;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(drawnByQt).getAllPages()) {
        QPDFObjectHandle fonts = page.getAttribute("/Resources", false).getKey("/Font");
        if (!fonts.isDictionary())
            continue;
        for (const std::string& key : fonts.getKeys()) {
            QPDFObjectHandle map = fonts.getKey(key).getKey("/ToUnicode");
            if (!map.isStream() || !mapped.insert(map.getObjGen()).second)
                continue;
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            const std::string spaced = std::regex_replace(text, tab, "$1<0020>");
            if (spaced != text)
                map.replaceStreamData(spaced, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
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

// A stamp's text is drawn by Qt at 100 pt, each stamp text as a page of its own with the last
// line's baseline 40 pt above the bottom (room for descenders), and becomes a form XObject scaled
// to each stamp's size: the lines' spacing grows with the font size.
constexpr double kTextFontSize = 100;
constexpr double kTextBaseline = 40;
constexpr double kTextRoomAbove = 110;

QFont stampFont()
{
    QFont font = sheetFont(10, true);
    font.setPointSizeF(kTextFontSize);
    return font;
}

// How far each line's baseline stands above the last one's, at 100 pt.
std::vector<double> baselineRises(const std::vector<double>& widthsPerPoint)
{
    const StampGeometry g = stampGeometry(1000, widthsPerPoint);
    std::vector<double> rises;
    for (const StampPoint& baseline : g.baselines)
        rises.push_back((baseline.y - g.baselines.back().y) * kTextFontSize / g.fontSize);
    return rises;
}

// Each stamp text in green as one page of a single PDF, so the stamp font is embedded once for
// all; `widthsPerPoint` gets each text's line widths at a size of 1 pt.
QByteArray stampTextPages(const std::vector<std::vector<std::string>>& texts,
                          std::vector<std::vector<double>>& widthsPerPoint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // device units are points
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QFont font = stampFont();
    const QFontMetricsF metrics(font, &writer);
    for (const std::vector<std::string>& lines : texts) {
        std::vector<double>& widths = widthsPerPoint.emplace_back();
        for (const std::string& line : lines)
            widths.push_back(metrics.horizontalAdvance(QString::fromStdString(line)) / kTextFontSize);
    }
    const auto pageSize = [&](std::size_t text) {
        // Wider than the widest line: a glyph may reach past its advance.
        const auto& widths = widthsPerPoint[text];
        const double width = *std::max_element(widths.begin(), widths.end()) * kTextFontSize;
        return QSizeF(width + kTextFontSize / 2,
                      kTextBaseline + baselineRises(widths).front() + kTextRoomAbove);
    };
    writer.setPageSize(QPageSize(pageSize(0), QPageSize::Point));
    QPainter painter(&writer);
    painter.setFont(font);
    painter.setPen(kStampGreen);
    for (std::size_t text = 0; text < texts.size(); ++text) {
        const QSizeF size = pageSize(text);
        if (text > 0) {
            writer.setPageSize(QPageSize(size, QPageSize::Point));
            writer.newPage();
        }
        const std::vector<double> rises = baselineRises(widthsPerPoint[text]);
        for (std::size_t i = 0; i < texts[text].size(); ++i)
            painter.drawText(QPointF(0, size.height() - kTextBaseline - rises[i]),
                             QString::fromStdString(texts[text][i]));
    }
    painter.end();
    return bytes;
}

// A page drawn by Qt as a form XObject of `out` that needs nothing of the page's document but the
// bytes it was read from: Qt's one content stream is taken as it is (not decoded and compressed
// again when written), several are joined.
QPDFObjectHandle formOfPage(QPDF& out, QPDF& source, QPDFPageObjectHelper& page)
{
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&source);
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    if (contents.isStream()) {
        form.replaceStreamData(contents.getRawStreamData(), contents.getDict().getKey("/Filter"),
                               contents.getDict().getKey("/DecodeParms"));
    } else {
        Pl_Buffer joined("stamp text");
        page.pipeContents(&joined);
        form.replaceStreamData(joined.getBufferSharedPointer(), QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle dictionary = form.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dictionary.replaceKey("/BBox", page.getAttribute("/MediaBox", false));
    dictionary.replaceKey("/Resources", page.getAttribute("/Resources", false));
    return out.copyForeignObject(form);
}

// `name`, lengthened until `dictionary` has no such key.
std::string freeName(QPDFObjectHandle dictionary, std::string name)
{
    while (dictionary.hasKey(name))
        name += "X";
    return name;
}

// The dictionary under `key` of `resources` as a copy to add to (shared ones stay as they are).
QPDFObjectHandle ownCopy(QPDFObjectHandle resources, const char* key)
{
    QPDFObjectHandle entry = resources.getKey(key);
    return entry.isDictionary() ? entry.shallowCopy() : QPDFObjectHandle::newDictionary();
}

std::string number(double value)
{
    return QUtil::double_to_string(value, 4);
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
        text += number(value) + " ";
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

// Closes copied drawing pages in q…Q and stamps them: the box is written here, the text is a form
// drawn ahead by Qt (`prepare`), one per distinct stamp text, scaled to the stamp's size.
struct PdfComposer::Stamper {
    explicit Stamper(QPDF& out) : out(out) {}

    struct TextForm {
        QPDFObjectHandle form;
        std::vector<double> widthsPerPoint;
    };

    // Draws every stamp text of `texts` not drawn yet.
    void prepare(const std::vector<std::vector<std::string>>& texts)
    {
        std::vector<std::vector<std::string>> missing;
        for (const std::vector<std::string>& lines : texts)
            if (!lines.empty() && !forms.contains(lines) &&
                std::find(missing.begin(), missing.end(), lines) == missing.end())
                missing.push_back(lines);
        if (missing.empty())
            return;
        std::vector<std::vector<double>> widths;
        // Copied forms read their fonts from these bytes until the write.
        const QByteArray& bytes = textBytes.emplace_back(stampTextPages(missing, widths));
        const auto source = loadDrawnByQt(bytes, "stamps.pdf");
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source).getAllPages();
        for (std::size_t i = 0; i < missing.size(); ++i)
            forms.emplace(missing[i], TextForm{formOfPage(out, *source, pages.at(i)), widths[i]});
    }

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
        page.addPageContents(QPDFObjectHandle::newStream(&out, "\nQ\n" + stamp(page, visible, lines)), false);
        return visible;
    }

    // The content drawing the stamp of `lines` on `page`; its forms go into the page's resources.
    std::string stamp(QPDFPageObjectHelper& page, const VisiblePage& visible,
                      const std::vector<std::string>& lines)
    {
        if (lines.empty())
            return {};
        prepare({lines});
        const TextForm& text = forms.at(lines);
        const StampGeometry g = stampGeometry(visible.height, text.widthsPerPoint);

        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        resources = resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle states = ownCopy(resources, "/ExtGState");
        const std::string fillState = freeName(states, "/WxStampFill");
        states.replaceKey(fillState, translucentFill());
        QPDFObjectHandle xobjects = ownCopy(resources, "/XObject");
        const std::string textName = freeName(xobjects, "/WxStampText");
        xobjects.replaceKey(textName, text.form);
        const std::string box = number(g.boxX) + " " + number(g.boxY) + " " + number(g.boxWidth) + " " +
                                number(g.boxHeight) + " re";
        const double scale = g.fontSize / kTextFontSize;
        const StampPoint& last = g.baselines.back();
        const std::string content = "q " + matrixText(visible.uprightMatrix()) + "\nq " + fillState +
                                    " gs 1 g " + box + " f Q\n0 0.52 0.18 RG 2 w " + box + " S\nq " +
                                    number(scale) + " 0 0 " + number(scale) + " " + number(last.x) + " " +
                                    number(last.y - scale * kTextBaseline) + " cm " + textName + " Do Q\nQ\n";
        resources.replaceKey("/ExtGState", states);
        resources.replaceKey("/XObject", xobjects);
        page.getObjectHandle().replaceKey("/Resources", resources);
        return content;
    }

    QPDFObjectHandle translucentFill()
    {
        if (!translucent.isInitialized()) {
            translucent = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
            translucent.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
            translucent.replaceKey("/ca", QPDFObjectHandle::newReal(0.9, 2));
        }
        return translucent;
    }

    QPDF& out;
    std::map<std::vector<std::string>, TextForm> forms;
    std::list<QByteArray> textBytes;
    QPDFObjectHandle translucent;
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

void PdfComposer::prepareStamps(const std::vector<std::vector<std::string>>& texts)
{
    m_stamper->prepare(texts);
}

void PdfComposer::write(const PdfSink& sink)
{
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
