/*
 * Routes Qt's messages into the spdlog logger named "qt". The handler maps the message type to a
 * level, shortens the source file and function, and logs them with the text. Messages are dropped
 * while no such logger is registered.
 */
#include "logging/Logging.h"

#include <QDir>
#include <QStringList>
#include <spdlog/spdlog.h>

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
    // Reached only for a type outside the list; level is then unset and must not be used.
    return false;
}

// The source file from the project's last "src/" on.
QString shortFileName(const char* file)
{
    // Qt leaves the file null when a build carries no message context.
    QString name = QDir::fromNativeSeparators(QString::fromUtf8(file ? file : ""));
    // The last match counts: "/work/src/qt/src/image/A.cpp" becomes "image/A.cpp".
    const qsizetype src = name.lastIndexOf(QStringLiteral("src/"));
    if (src >= 0)
        name = name.mid(src + 4);
    return name;
}

} // namespace

QString trimFunctionName(const QString& signature)
{
    // The first word with a parenthesis holds the name: "void ui::A::run(int)" gives "ui::A::run".
    // If that word starts with the parenthesis, the whole signature is returned.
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
    // The message is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    logger->log(level, "<{}:{}><{}> {}", shortFileName(context.file).toStdString(), context.line,
                function.toStdString(), message.toStdString());
}

std::shared_ptr<spdlog::logger> installQtMessageHandler(spdlog::sink_ptr sink)
{
    qInstallMessageHandler(qtMessageHandler);
    // Creating the logger this way does not register it; the handler finds it only once it is in
    // spdlog's registry.
    return std::make_shared<spdlog::logger>("qt", std::move(sink));
}

} // namespace ui::logging
