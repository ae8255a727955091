#include "OfferDocument.h"

#include "SheetFonts.h"
#include "SheetPdf.h"
#include "wycenix/domain/DrawingStamp.h"
#include "wycenix/domain/FileNames.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtDebug>
#include <list>
#include <map>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <sstream>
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

// Appends a drawing's stamped pages to `out`; stamps are made once per visible page size.
class DrawingAppender {
public:
    explicit DrawingAppender(QPDF& out) : m_out(out), m_pages(out) {}

    int append(QPDF& drawing, const std::vector<std::string>& lines)
    {
        std::vector<QPDFPageObjectHelper> sources = QPDFPageDocumentHelper(drawing).getAllPages();
        std::vector<QPDFPageObjectHelper> copies;
        for (QPDFPageObjectHelper& source : sources) {
            QPDFObjectHandle copy = m_out.copyForeignObject(source.getObjectHandle());
            copies.emplace_back(copy);
        }
        relinkAnnotations(drawing, sources, copies);
        for (QPDFPageObjectHelper& page : copies) {
            stamp(page, lines);
            m_pages.addPage(page, false);
        }
        return static_cast<int>(copies.size());
    }

    // Sources of copied objects must outlive the write.
    void keep(std::unique_ptr<QPDF> source) { m_sources.push_back(std::move(source)); }

private:
    void stamp(QPDFPageObjectHelper& page, const std::vector<std::string>& lines)
    {
        // Inherited boxes and resources move onto the page, so they can be read and changed here.
        for (const char* key : {"/MediaBox", "/CropBox", "/Rotate", "/Resources"}) {
            QPDFObjectHandle value = page.getAttribute(key, false);
            if (!value.isNull())
                page.getObjectHandle().replaceKey(key, value.isIndirect() ? value : value.shallowCopy());
        }
        const VisiblePage visible = visibleOf(page);
        const QPDFObjectHandle form = stampForm(lines, visible.width, visible.height);
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        resources = resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
        std::string name = "/WxStamp";
        while (xobjects.hasKey(name))
            name += "X";
        xobjects.replaceKey(name, form);
        resources.replaceKey("/XObject", xobjects);
        page.getObjectHandle().replaceKey("/Resources", resources);
        // The drawing's own content is closed in q…Q, so nothing it leaves set can move the stamp.
        page.addPageContents(QPDFObjectHandle::newStream(&m_out, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&m_out, "\nQ\nq " +
                                                                     matrixText(visible.uprightMatrix()) +
                                                                     " " + name + " Do Q\n"),
                             false);
    }

    QPDFObjectHandle stampForm(const std::vector<std::string>& lines, double width, double height)
    {
        const auto key = std::tuple(lines, width, height);
        if (const auto found = m_forms.find(key); found != m_forms.end())
            return found->second;
        // qpdf reads from the bytes it is given without copying them.
        const QByteArray& bytes = m_stampBytes.emplace_back(stampPage(lines, width, height));
        auto stampPdf = loadMemory(bytes, "stamp.pdf");
        QPDFPageObjectHelper stampPage = QPDFPageDocumentHelper(*stampPdf).getAllPages().front();
        QPDFObjectHandle form = m_out.copyForeignObject(stampPage.getFormXObjectForPage());
        keep(std::move(stampPdf));
        m_forms.emplace(key, form);
        return form;
    }

    QPDF& m_out;
    QPDFPageDocumentHelper m_pages;
    std::map<std::tuple<std::vector<std::string>, double, double>, QPDFObjectHandle> m_forms;
    std::list<QByteArray> m_stampBytes;
    std::vector<std::unique_ptr<QPDF>> m_sources;
};

} // namespace

std::vector<DrawingToAppend> drawingsToAppend(const Offer& offer, const std::filesystem::path& offerFolder,
                                              std::string_view baseCurrency)
{
    std::vector<DrawingToAppend> drawings;
    for (const OfferComponent& component : offer.components)
        if (component.status == kComponentQuoted && isPdfFile(component.pdf))
            drawings.push_back({offerFolder / std::filesystem::u8path(component.pdf), component.pdf,
                                stampLines(component, offer, baseCurrency)});
    return drawings;
}

OfferDocument assembleOfferDocument(const QByteArray& sheetPdf, const std::vector<DrawingToAppend>& drawings)
{
    OfferDocument document;
    QPDF out;
    out.emptyPDF();
    DrawingAppender appender(out);
    try {
        auto sheet = loadMemory(sheetPdf, "oferta.pdf");
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sheet).getAllPages()) {
            QPDFPageDocumentHelper(out).addPage(page, false);
            ++document.offerPages;
        }
        appender.keep(std::move(sheet));
    } catch (const std::exception& fault) {
        throw std::runtime_error(std::string("Nie udało się złożyć strony oferty: ") + fault.what());
    }
    for (const DrawingToAppend& drawing : drawings) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(drawing.path, missing)) {
            document.skipped.push_back({drawing.file, "brak pliku"});
            continue;
        }
        try {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            source->processFile(drawing.path.string().c_str(), "");
            const int pages = appender.append(*source, drawing.stampLines);
            if (source->anyWarnings())
                qWarning().noquote() << "[PDF export]" << QString::fromStdString(drawing.file)
                                     << "naprawiony przy odczycie";
            appender.keep(std::move(source));
            document.drawings.push_back({drawing.file, pages});
        } catch (const QPDFExc& fault) {
            document.skipped.push_back({drawing.file, fault.getErrorCode() == qpdf_e_password
                                                          ? "plik chroniony hasłem"
                                                          : "plik uszkodzony"});
        } catch (const std::exception&) {
            document.skipped.push_back({drawing.file, "plik uszkodzony"});
        }
    }
    QPDFWriter writer(out);
    writer.setOutputMemory();
    writer.setPreserveEncryption(false);
    writer.setStaticID(false);
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    document.pdf = QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                              static_cast<qsizetype>(bytes->getSize()));
    document.pages = static_cast<int>(QPDFPageDocumentHelper(out).getAllPages().size());
    return document;
}

OfferDocument offerDocument(const Offer& offer, const CompanyInfo& company,
                            const std::optional<Client>& client, std::string_view baseCurrency,
                            const std::filesystem::path& offerFolder)
{
    const QByteArray sheet = sheetPdf(OfferSheetPainter(offerSheet(offer, company, client, baseCurrency)));
    return assembleOfferDocument(sheet, drawingsToAppend(offer, offerFolder, baseCurrency));
}

} // namespace wycenix
