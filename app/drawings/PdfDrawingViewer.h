#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

class QPdfDocument;

namespace wycenix {

struct PdfBytes;

// The pages of the shown document, one row per page: `page` (its index) and `aspect` (height by
// width of the page as it is shown, its /Rotate applied).
class PdfPageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages belong to their PdfDrawingViewer")

public:
    using QAbstractListModel::QAbstractListModel;

    void setPageSizes(std::vector<QSizeF> sizes);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<QSizeF> m_sizes;
};

// A PDF drawing shown page below page: the document read from the bytes its host fetched, the
// zoom relative to fit-to-width, the full-window overlay and the password of a protected file.
// Pages are drawn on a worker (`renderPage`), only for the page items that exist, which a list
// view builds only near its view.
class PdfDrawingViewer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The drawing's bytes, empty for none; only another array is a new source (isSameSource).
    Q_PROPERTY(QByteArray source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The file is protected: the view offers a password field.
    Q_PROPERTY(bool passwordNeeded READ passwordNeeded NOTIFY stateChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY stateChanged)
    // The toolbar's right side: "1 strona", "3 stron", "Ładowanie…" or nothing.
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(int zoomPct READ zoomPct NOTIFY zoomChanged)
    Q_PROPERTY(bool fitMode READ fitMode NOTIFY zoomChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(PdfPageListModel* pages READ pages CONSTANT)

public:
    explicit PdfDrawingViewer(QObject* parent = nullptr);
    ~PdfDrawingViewer() override;

    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 4.0;

    QByteArray source() const { return m_source; }
    void setSource(const QByteArray& source);
    bool hasSource() const { return !m_source.isEmpty(); }
    bool ready() const { return m_ready; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool passwordNeeded() const { return m_passwordNeeded; }
    int pageCount() const { return m_pageCount; }
    QString statusText() const;
    double zoom() const { return m_zoom; }
    int zoomPct() const;
    bool fitMode() const { return m_fitMode; }
    bool expanded() const { return m_expanded; }
    PdfPageListModel* pages() { return &m_pages; }

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void fitWidth();
    // A wheel turned with Ctrl or Meta held over the drawing: true when it zoomed, and the event
    // is then the viewer's; before the first page is drawn the wheel scrolls as usual.
    Q_INVOKABLE bool wheelZoom(int verticalDelta);
    Q_INVOKABLE void openExpanded();
    Q_INVOKABLE void closeExpanded();
    // Opens a protected file with the password the user typed; it is used for this file only.
    Q_INVOKABLE void unlock(const QString& password);

    // Draws `page` at `pixelSize` on a worker; `done` runs on the viewer's thread, while `context`
    // lives, unless the document was replaced meanwhile. The first page drawn makes it `ready`.
    void renderPage(int page, QSize pixelSize, QObject* context, std::function<void(QImage)> done);

signals:
    void sourceChanged();
    void stateChanged();
    void zoomChanged();
    void expandedChanged();

private:
    void setZoom(double zoom, bool fitMode);
    void setExpanded(bool expanded);
    void prepare(const QString& password);
    void open(const PdfBytes& prepared);
    void documentStatusChanged();
    void fail(const QString& reason);

    QByteArray m_source;
    std::shared_ptr<QPdfDocument> m_document;
    quint64 m_generation = 0; // of the source; answers for an earlier one are thrown away
    bool m_ready = false;
    bool m_loading = false;
    bool m_passwordNeeded = false;
    QString m_error;
    int m_pageCount = 0;
    double m_zoom = 1.0;
    bool m_fitMode = true;
    bool m_expanded = false;
    PdfPageListModel m_pages;
    QThreadPool m_workers;
};

} // namespace wycenix
