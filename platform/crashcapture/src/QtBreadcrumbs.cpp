/*
 * Puts a handler in front of Qt's message output that records each message as a breadcrumb and
 * then passes it on, so the usual output stays. The text of a fatal message also becomes the
 * reason of the crash report.
 */
#include "Internal.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <mutex>

namespace crashcapture::detail {

namespace {

QtMessageHandler g_previous = nullptr;

std::string_view levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "debug";
}

void recordAndForward(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toUtf8();
    // Category and file can be null, for example when Qt is built to leave out the source
    // position, and a string_view must not be made from a null pointer.
    addBreadcrumb(levelName(type), context.category ? context.category : "", std::string_view(text.constData(), text.size()),
                  context.file ? context.file : "", context.line);
    // Set before forwarding, because the previous handler may end the process itself; otherwise Qt
    // aborts after this returns.
    if (type == QtFatalMsg)
        setReason(std::string_view(text.constData(), text.size()));
    if (g_previous) {
        g_previous(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
}

} // namespace

void installQtMessageHandler()
{
    static std::once_flag once;
    // Installing twice would make recordAndForward its own predecessor, and each message would
    // then recurse without end.
    std::call_once(once, [] { g_previous = qInstallMessageHandler(recordAndForward); });
}

} // namespace crashcapture::detail
