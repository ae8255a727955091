#include "PdfComposer.h"

#include "SheetFonts.h"
#include "wycenix/domain/DrawingStamp.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <stdexcept>

namespace wycenix {
namespace {

const QColor kStampGreen = QColor::fromRgbF(0, 0.52f, 0.18f);

// `bytes` must outlive the returned document: qpdf reads them in place.
std::unique_ptr<QPDF> loadMemory(const QByteArray& bytes, const char* name)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(name, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return pdf;
}

// The stamp drawn upright on a page of the visible size, as one PDF page.
QByteArray stampPage(const std::vector<std::string>& lines, double width, double height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // device units are points
    writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QFont font = sheetFont(10, true);
    font.setPointSizeF(100);
    const QFontMetricsF metrics(font, &writer);
    std::vector<double> widthsPerPoint;
    for (const std::string& line : lines)
        widthsPerPoint.push_back(metrics.horizontalAdvance(QString::fromStdString(line)) / 100);
    const StampGeometry g = stampGeometry(height, widthsPerPoint);
    font.setPointSizeF(g.fontSize);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(g.boxX, height - g.boxY - g.boxHeight, g.boxWidth, g.boxHeight);
    painter.setOpacity(0.9);
    painter.fillRect(box, Qt::white);
    painter.setOpacity(1);
    painter.setPen(QPen(kStampGreen, 2));
    painter.drawRect(box);
    painter.setFont(font);
    for (std::size_t i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(g.baselines[i].x, height - g.baselines[i].y),
                         QString::fromStdString(lines[i]));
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

} // namespace

// Closes copied drawing pages in q…Q and stamps them; a stamp form is made once per stamp text and
// visible page size.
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
        std::string drawStamp;
        if (!lines.empty()) {
            const QPDFObjectHandle form = stampForm(lines, visible.width, visible.height);
            QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
            resources =
                resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
            QPDFObjectHandle xobjects = resources.getKey("/XObject");
            xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
            std::string name = "/WxStamp";
            while (xobjects.hasKey(name))
                name += "X";
            xobjects.replaceKey(name, form);
            resources.replaceKey("/XObject", xobjects);
            page.getObjectHandle().replaceKey("/Resources", resources);
            drawStamp = "q " + matrixText(visible.uprightMatrix()) + " " + name + " Do Q\n";
        }
        // The drawing's own content is closed in q…Q, so nothing it leaves set can move the stamp.
        page.addPageContents(QPDFObjectHandle::newStream(&out, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&out, "\nQ\n" + drawStamp), false);
        return visible;
    }

    QPDFObjectHandle stampForm(const std::vector<std::string>& lines, double width, double height)
    {
        const auto key = std::tuple(lines, width, height);
        if (const auto found = forms.find(key); found != forms.end())
            return found->second;
        // qpdf reads from the bytes it is given without copying them.
        const QByteArray& bytes = stampBytes.emplace_back(stampPage(lines, width, height));
        auto stampPdf = loadMemory(bytes, "stamp.pdf");
        QPDFPageObjectHelper stampPage = QPDFPageDocumentHelper(*stampPdf).getAllPages().front();
        QPDFObjectHandle form = out.copyForeignObject(stampPage.getFormXObjectForPage());
        stampSources.push_back(std::move(stampPdf));
        forms.emplace(key, form);
        return form;
    }

    QPDF& out;
    std::map<std::tuple<std::vector<std::string>, double, double>, QPDFObjectHandle> forms;
    std::list<QByteArray> stampBytes;
    std::vector<std::unique_ptr<QPDF>> stampSources;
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
    auto source = loadMemory(bytes, "generated.pdf");
    QPDFPageDocumentHelper pages(*m_out);
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages())
        pages.addPage(page, false);
    m_sources.push_back(std::move(source));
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
    if (source->anyWarnings())
        qWarning().noquote() << "[PDF]" << QString::fromStdString(name) << "naprawiony przy odczycie";
    m_sources.push_back(std::move(source));
    return first;
}

int PdfComposer::pageCount() const
{
    return static_cast<int>(QPDFPageDocumentHelper(*m_out).getAllPages().size());
}

QByteArray PdfComposer::write()
{
    QPDFWriter writer(*m_out);
    writer.setOutputMemory();
    writer.setPreserveEncryption(false);
    writer.setStaticID(false);
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                      static_cast<qsizetype>(bytes->getSize()));
}

} // namespace wycenix
