/*
 * Runs one print at a time: print() clears the last outcome, a worker builds the sheets and the
 * PDF, and a queued call back on this object's thread opens the file and records what happened.
 * The outcome fields are touched on that thread alone, which is why they need no lock.
 */
#include "JobCardPrinter.h"

#include "JobCardPdf.h"
#include "platform/PlatformBridge.h"

#include <QPointer>
#include <QtDebug>

namespace wycenix {

JobCardPrinter::JobCardPrinter(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    m_worker.setMaxThreadCount(1);
}

JobCardPrinter::~JobCardPrinter()
{
    // The task uses the bridge through a plain pointer, so destruction waits for it to finish.
    m_worker.waitForDone();
}

void JobCardPrinter::print(const ProductionOrder& order, std::vector<ProductionItem> lines)
{
    if (m_running)
        return;
    m_running = true;
    m_error.clear();
    m_warnings.clear();
    m_savedPath.clear();
    emit changed();
    QPointer<JobCardPrinter> self(this);
    PlatformBridge* bridge = &m_deps.bridge;
    // The workspace and the date are asked for here, before the worker starts; the worker gets
    // their values, not the functions.
    m_worker.start([self, bridge, order, lines = std::move(lines),
                    workspace = m_deps.workspace().toStdString(), today = m_deps.today()] {
        std::vector<JobCardSheet> sheets;
        for (const ProductionItem& line : lines)
            sheets.push_back(jobCardSheet(*bridge, order, line, today));
        Result<JobCardPdf> printed = buildJobCardPdf(order, sheets, *bridge, workspace);
        QMetaObject::invokeMethod(
            self,
            [self, printed = std::move(printed)] {
                QString error;
                if (!printed)
                    error = QString::fromStdString(printed.error());
                else if (!self->m_deps.bridge.openPath(QString::fromStdString(printed.value().path)))
                    error = QStringLiteral("nie udało się otworzyć pliku ") +
                            QString::fromStdString(printed.value().path) + QStringLiteral(".");
                if (!error.isEmpty()) {
                    qWarning().noquote() << "[production card print]" << error;
                    // A PDF that was written but could not be opened counts as a failure too:
                    // m_savedPath stays empty and the path appears in the message.
                    self->m_error = QStringLiteral("Nie udało się przygotować wydruku: ") + error;
                } else {
                    QStringList warnings;
                    for (const std::string& warning : printed.value().warnings)
                        warnings << QString::fromStdString(warning);
                    self->m_warnings = warnings.join(QLatin1Char(' '));
                    self->m_savedPath = QString::fromStdString(printed.value().path);
                }
                // Cleared last, so that one changed() announces the outcome and the end of the run
                // together.
                self->m_running = false;
                emit self->changed();
            },
            Qt::QueuedConnection);
    });
}

} // namespace wycenix
