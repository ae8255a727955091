#include "HeadlessGui.h"

namespace wycenix::cli {
namespace {

QtMessageHandler g_qtHandler = nullptr;

// Qt's notes (no runtime folder, a drawing repaired while read) would mix with the verb's own lines
// on standard error, which scripts read one by one; only real failures pass.
void keepFailures(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_qtHandler(type, context, message);
}

} // namespace

HeadlessGui::HeadlessGui()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtHandler = qInstallMessageHandler(keepFailures);
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

} // namespace wycenix::cli
