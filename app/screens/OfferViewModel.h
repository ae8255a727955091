#pragma once

#include "ScreenModel.h"
#include "offerdoc/OfferDocument.h"
#include "offerdoc/OfferSheetPainter.h"
#include "wycenix/core/Result.h"
#include "wycenix/domain/Identifiers.h"

#include <QObject>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace wycenix {

class OfferStore;
class PlatformBridge;
class Router;
class SettingsStore;

// The offer document as the customer gets it: the sheet on screen and its PDF in the offer's
// folder, written again on a worker whenever the offer has changed since the last export.
// The base is named in full so that the QML type registration finds it.
class OfferViewModel : public wycenix::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application context for its screen")
    Q_PROPERTY(bool found READ found CONSTANT)
    Q_PROPERTY(QString pdfFilename READ pdfFilename CONSTANT)
    Q_PROPERTY(bool generating READ generating NOTIFY exportChanged)
    Q_PROPERTY(bool generateError READ generateError NOTIFY exportChanged)
    Q_PROPERTY(bool pdfReady READ pdfReady NOTIFY exportChanged)
    // The automatic export is still to come or running: a picture of the screen waits for it.
    Q_PROPERTY(bool busy READ busy NOTIFY exportChanged)
    // "⚠ Pominięto rysunki: " + the names of the drawings left out of the written file, or "".
    Q_PROPERTY(QString skippedText READ skippedText NOTIFY exportChanged)
    // One "file: reason" a line.
    Q_PROPERTY(QString skippedDetails READ skippedDetails NOTIFY exportChanged)

public:
    struct Dependencies {
        OfferStore& offers;
        SettingsStore& settings;
        PlatformBridge& bridge;
        Router& router;
        Sources sources;
    };

    OfferViewModel(Dependencies dependencies, const QString& offerId, QObject* parent = nullptr);

    bool found() const { return m_offer.has_value(); }
    QString pdfFilename() const;
    QString pdfPath() const;
    bool generating() const { return m_generating; }
    bool generateError() const { return m_generateError; }
    bool pdfReady() const;
    bool busy() const { return m_exportDue || m_generating; }
    QString skippedText() const;
    QString skippedDetails() const;
    // The sheet's painter; only while `found`.
    const OfferSheetPainter& sheet() const { return *m_sheet; }

    // The offer detail, or the offer list when there is no offer.
    Q_INVOKABLE void back();
    // The export once the screen is laid out: only for an offer with components whose PDF is stale.
    Q_INVOKABLE void exportIfStale();
    // Writes the PDF again on a worker; the chip's retry.
    Q_INVOKABLE void regeneratePdf();
    // Drags the written file out of the window.
    Q_INVOKABLE void startFileDrag();

signals:
    void exportChanged();

private:
    void finishExport(const Offer& exportedFrom, Result<OfferDocument> written);

    Dependencies m_deps;
    QString m_offerId;
    std::optional<Offer> m_offer;
    std::optional<OfferSheetPainter> m_sheet;
    bool m_exportDue = false;
    bool m_generating = false;
    bool m_generateError = false;
    bool m_writtenHere = false; // the file was written by this screen, recorded or not
    std::vector<SkippedDrawing> m_skipped;
    QThreadPool m_exports;
};

} // namespace wycenix
