/*
 * Carries Qt's messages into the logger "qt". Before logging is set up, holdingHandler queues
 * debug and info messages and passes the rest to the handler that was there before.
 * installQtMessageHandler then switches Qt over to qtMessageHandler, and replayHeldQtMessages
 * sends the queue the same way. The replay must come after the logger is registered, because
 * qtMessageHandler discards what it gets without one.
 */
#include "logging/Logging.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <mutex>
#include <spdlog/spdlog.h>
#include <vector>

namespace ui::logging {
namespace {

bool levelOfType(QtMsgType type, spdlog::level::level_enum& level)
{
    switch (type) {
    case QtDebugMsg: level = spdlog::level::debug; return true;
    case QtInfoMsg: level = spdlog::level::info; return true;
    case QtWarningMsg: level = spdlog::level::warn; return true;
    case QtCriticalMsg: level = spdlog::level::err; return true;
    case QtFatalMsg: level = spdlog::level::critical; return true;
    }
    return false;
}

// The source file from the project's last "src/" on.
QString shortFileName(const char* file)
{
    QString name = QDir::fromNativeSeparators(QString::fromUtf8(file ? file : ""));
    const qsizetype src = name.lastIndexOf(QStringLiteral("src/"));
    // The 4 skips "src/" itself: "/a/src/qt/x.cpp" gives "qt/x.cpp". A path without it stays
    // whole.
    if (src >= 0)
        name = name.mid(src + 4);
    return name;
}

// A message that came before the log file, with its context copied.
struct HeldMessage {
    QtMsgType type;
    // Own copies, because the context's pointers need not outlive the handler call.
    QByteArray file;
    int line;
    QByteArray function;
    QString text;
};

// Start-up writes a few dozen lines before the log opens; a program that
// never opens it keeps no more than these.
constexpr std::size_t kMaxHeldMessages = 1000;

// Guards the three variables below, as messages can come from several threads.
std::mutex g_heldMutex;
std::vector<HeldMessage> g_held;
QtMessageHandler g_beforeHolding = nullptr;
bool g_holding = false;

void holdingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        std::lock_guard lock(g_heldMutex);
        // When the list is full the newest messages are dropped and the earliest stay.
        if (g_held.size() < kMaxHeldMessages)
            g_held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function), message});
        return;
    }
    // Only the pointer is read under the lock; the earlier handler runs outside it and so does not
    // hold up other threads that log.
    QtMessageHandler before = nullptr;
    {
        std::lock_guard lock(g_heldMutex);
        before = g_beforeHolding;
    }
    if (before)
        before(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void holdQtMessagesUntilLogging()
{
    std::lock_guard lock(g_heldMutex);
    // A second installation would store holdingHandler as its own predecessor, and a warning would
    // then call it without end.
    if (g_holding)
        return;
    g_holding = true;
    // Still under the lock, so a message arriving at once on another thread waits until the
    // earlier handler is stored.
    g_beforeHolding = qInstallMessageHandler(holdingHandler);
}

void replayHeldQtMessages()
{
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(g_heldMutex);
        // Taking the whole list out lets the messages be logged without the lock and leaves
        // nothing to replay twice.
        held.swap(g_held);
        g_holding = false;
    }
    for (const HeldMessage& message : held) {
        // The context only points into the held message, which lives until the loop ends. Empty
        // names become null again, as Qt gives them when it has no context.
        const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                         message.function.isEmpty() ? nullptr : message.function.constData(),
                                         nullptr);
        qtMessageHandler(message.type, context, message.text);
    }
}

QString trimFunctionName(const QString& signature)
{
    // Parts without a parenthesis, such as the return type, are skipped. "bool a::b(const T& c)"
    // splits into "bool", "a::b(const" and so on, and the second part gives "a::b".
    for (const QString& part : signature.split(QLatin1Char(' '))) {
        const qsizetype paren = part.indexOf(QLatin1Char('('));
        if (paren < 0)
            continue;
        return paren > 0 ? part.left(paren) : signature;
    }
    return signature;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const auto logger = spdlog::get("qt");
    if (!logger)
        return;
    spdlog::level::level_enum level;
    if (!levelOfType(type, level))
        return;
    const QString function = trimFunctionName(QString::fromUtf8(context.function ? context.function : ""));
    logger->log(level, "<{}:{}><{}> {}", shortFileName(context.file).toStdString(), context.line,
                function.toStdString(), message.toStdString());
}

std::shared_ptr<spdlog::logger> installQtMessageHandler(spdlog::sink_ptr sink)
{
    qInstallMessageHandler(qtMessageHandler);
    return std::make_shared<spdlog::logger>("qt", std::move(sink));
}

} // namespace ui::logging
