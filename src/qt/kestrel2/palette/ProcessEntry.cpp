/*
 * Turns the palette process's port argument into a checked number and sends Qt's messages to the
 * spdlog logger "app". The message handler maps the level, shortens the source path and the
 * function signature, and writes one line. The logger must be registered before messages arrive,
 * since earlier ones are dropped.
 */
#include "ProcessEntry.h"

#include <QDir>
#include <QStringList>

#include <spdlog/spdlog.h>

#include <cctype>

namespace palette {
namespace {

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return spdlog::level::debug;
    case QtInfoMsg: return spdlog::level::info;
    case QtWarningMsg: return spdlog::level::warn;
    case QtCriticalMsg: return spdlog::level::err;
    case QtFatalMsg: return spdlog::level::critical;
    }
    return spdlog::level::debug;
}

QString sourceFileOf(const char* file)
{
    // Qt passes a null file when the context was not recorded. A path such as "/w/src/qt/a.cpp"
    // becomes "qt/a.cpp".
    QString name = QDir::fromNativeSeparators(QString::fromUtf8(file ? file : ""));
    const qsizetype src = name.lastIndexOf(QLatin1String("src/"));
    return src >= 0 ? name.mid(src + 4) : name;
}

} // namespace

QString functionNameOf(const QString& signature)
{
    for (const QString& piece : signature.split(QLatin1Char(' '))) {
        // "void A::f(int)" gives "A::f"; "void (anonymous namespace)::f()" has its first "(" at 0
        // of a piece and comes back whole.
        const qsizetype paren = piece.indexOf(QLatin1Char('('));
        if (paren >= 0)
            return paren > 0 ? piece.left(paren) : signature;
    }
    return signature;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const auto logger = spdlog::get("app");
    if (!logger)
        return;
    logger->log(levelOf(type), "<{}:{}><{}> {}", sourceFileOf(context.file).toStdString(), context.line,
                functionNameOf(QString::fromUtf8(context.function ? context.function : "")).toStdString(),
                message.toStdString());
}

std::optional<int> portOf(const std::string& argument)
{
    std::size_t i = 0;
    while (i < argument.size() && std::isspace(static_cast<unsigned char>(argument[i])))
        ++i;
    long port = 0;
    std::size_t digits = 0;
    // The bound on port ends the loop before it can overflow: "9999999" stops at 99999 and is
    // refused below.
    for (; i < argument.size() && std::isdigit(static_cast<unsigned char>(argument[i])) && port <= 65535; ++i) {
        port = port * 10 + (argument[i] - '0');
        ++digits;
    }
    if (digits == 0 || port < 1 || port > 65535)
        return std::nullopt;
    return int(port);
}

} // namespace palette
