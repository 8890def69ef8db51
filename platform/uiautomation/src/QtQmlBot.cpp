#include "uiautomation/QtQmlBot.h"

#include "ItemPath.h"
#include "ItemValues.h"
#include "Screenshot.h"
#include "WindowInput.h"
#include "uiautomation/AnyRpcServer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

namespace spix {

namespace {

// When a call's answer goes out.
enum class Send {
    Now,
    // After the events that its own events posted have been handled.
    AfterPostedEvents,
    // After the call's wait.
    Later,
    // Now, and then the application ends.
    ThenQuit,
};

struct Outcome {
    RpcResult result;
    Send send = Send::Now;
    int delayMs = 0;
};

// The arguments of one call, read by position with their types checked.
class Arguments {
public:
    explicit Arguments(const QVariantList& values) : m_values(values) {}

    bool count(int least, int most)
    {
        if (m_values.size() >= least && m_values.size() <= most)
            return true;
        m_error = least == most ? QStringLiteral("it takes %1 arguments, not %2").arg(least).arg(m_values.size())
                                : QStringLiteral("it takes %1 to %2 arguments, not %3")
                                      .arg(least)
                                      .arg(most)
                                      .arg(m_values.size());
        return false;
    }
    std::optional<QString> text(int index, const char* what)
    {
        if (!has(index, what, QMetaType::QString, "a string"))
            return std::nullopt;
        return m_values[index].toString();
    }
    std::optional<int> integer(int index, const char* what, std::optional<int> absent = std::nullopt)
    {
        if (index >= m_values.size() && absent)
            return absent;
        if (!has(index, what, QMetaType::Int, "an integer"))
            return std::nullopt;
        return m_values[index].toInt();
    }
    std::optional<QVariantList> list(int index, const char* what, std::optional<QVariantList> absent = std::nullopt)
    {
        if (index >= m_values.size() && absent)
            return absent;
        if (!has(index, what, QMetaType::QVariantList, "an array"))
            return std::nullopt;
        return m_values[index].toList();
    }
    RpcResult fault() const { return RpcResult::fault(fault::kBadArguments, m_error); }

private:
    bool has(int index, const char* what, int type, const char* typeName)
    {
        if (index < m_values.size() && m_values[index].typeId() == type)
            return true;
        m_error = QStringLiteral("argument %1 (%2) must be %3").arg(index + 1).arg(QLatin1String(what),
                                                                                    QLatin1String(typeName));
        return false;
    }

    const QVariantList& m_values;
    QString m_error;
};

RpcResult done()
{
    return RpcResult::ok(true);
}

// What the path names, or the fault of a bad or unknown path.
std::optional<Target> targetOf(const QString& path, RpcResult& failure)
{
    Lookup lookup = findTarget(path);
    if (!lookup.target)
        failure = RpcResult::fault(fault::kNoSuchItem, lookup.error);
    return lookup.target;
}

RpcResult fromError(const QString& error)
{
    return error.isEmpty() ? done() : RpcResult::fault(fault::kNotPossible, error);
}

std::optional<QList<QUrl>> urlsOf(const QVariantList& values, QString& error)
{
    QList<QUrl> urls;
    for (const QVariant& value : values) {
        const QString text = value.toString();
        QUrl url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
        if (value.typeId() != QMetaType::QString || !url.isValid() || url.scheme().isEmpty()) {
            error = QStringLiteral("\"%1\" is neither an absolute path nor a URL").arg(text.left(200));
            return std::nullopt;
        }
        urls.append(url);
    }
    return urls;
}

} // namespace

// The calls the bot serves, each with what it does.
class QtQmlBot::Commands {
public:
    explicit Commands(QtQmlBot& bot) : m_bot(bot) {}

    Outcome run(const RpcCall& call)
    {
        const auto it = table().find(call.method);
        if (it == table().end())
            return {RpcResult::fault(fault::kUnknownMethod, QStringLiteral("there is no method \"%1\"").arg(call.method))};
        Arguments arguments(call.params);
        return (this->*(it->second))(arguments);
    }

private:
    using Command = Outcome (Commands::*)(Arguments&);

    static const std::map<QString, Command>& table()
    {
        static const std::map<QString, Command> commands{
            {QStringLiteral("mouseClick"), &Commands::mouseClick},
            {QStringLiteral("mouseBeginDrag"), &Commands::mouseBeginDrag},
            {QStringLiteral("mouseEndDrag"), &Commands::mouseEndDrag},
            {QStringLiteral("mouseDropUrls"), &Commands::mouseDropUrls},
            {QStringLiteral("inputText"), &Commands::inputText},
            {QStringLiteral("enterKey"), &Commands::enterKey},
            {QStringLiteral("getStringProperty"), &Commands::getStringProperty},
            {QStringLiteral("setStringProperty"), &Commands::setStringProperty},
            {QStringLiteral("invokeMethod"), &Commands::invokeMethod},
            {QStringLiteral("existsAndVisible"), &Commands::existsAndVisible},
            {QStringLiteral("getErrors"), &Commands::getErrors},
            {QStringLiteral("takeScreenshot"), &Commands::takeScreenshot},
            {QStringLiteral("wait"), &Commands::wait},
            {QStringLiteral("quit"), &Commands::quit},
        };
        return commands;
    }

    // A call on the item the first argument names, with count arguments in all.
    Outcome onTarget(Arguments& arguments, int least, int most, const std::function<Outcome(const Target&)>& body)
    {
        if (!arguments.count(least, most))
            return {arguments.fault()};
        const auto path = arguments.text(0, "path");
        if (!path)
            return {arguments.fault()};
        RpcResult failure;
        const auto target = targetOf(*path, failure);
        Outcome outcome = target ? body(*target) : Outcome{failure};
        // A fault says which item it is about.
        if (outcome.result.isFault)
            outcome.result.faultText = QStringLiteral("\"%1\": %2").arg(*path, outcome.result.faultText);
        return outcome;
    }

    Outcome input(const QString& error)
    {
        return {fromError(error), Send::AfterPostedEvents};
    }

    Outcome mouseClick(Arguments& arguments)
    {
        return onTarget(arguments, 1, 1, [this](const Target& target) { return input(m_bot.m_input->click(target)); });
    }
    Outcome mouseBeginDrag(Arguments& arguments)
    {
        return onTarget(arguments, 1, 1,
                        [this](const Target& target) { return input(m_bot.m_input->beginDrag(target)); });
    }
    Outcome mouseEndDrag(Arguments& arguments)
    {
        return onTarget(arguments, 1, 1, [this](const Target& target) { return input(m_bot.m_input->endDrag(target)); });
    }
    Outcome mouseDropUrls(Arguments& arguments)
    {
        return onTarget(arguments, 2, 2, [&](const Target& target) -> Outcome {
            const auto values = arguments.list(1, "urls");
            if (!values)
                return {arguments.fault()};
            QString error;
            const auto urls = urlsOf(*values, error);
            if (!urls)
                return {RpcResult::fault(fault::kBadArguments, error)};
            bool accepted = false;
            error = m_bot.m_input->dropUrls(target, *urls, accepted);
            return {error.isEmpty() ? RpcResult::ok(accepted) : fromError(error), Send::AfterPostedEvents};
        });
    }
    Outcome inputText(Arguments& arguments)
    {
        return onTarget(arguments, 2, 2, [&](const Target& target) -> Outcome {
            const auto text = arguments.text(1, "text");
            if (!text)
                return {arguments.fault()};
            return input(m_bot.m_input->typeText(target, *text));
        });
    }
    Outcome enterKey(Arguments& arguments)
    {
        return onTarget(arguments, 2, 3, [&](const Target& target) -> Outcome {
            const auto key = arguments.integer(1, "key");
            const auto modifiers = key ? arguments.integer(2, "modifiers", 0) : std::nullopt;
            if (!modifiers)
                return {arguments.fault()};
            if (*key <= 0 || *key > Qt::Key_unknown)
                return {RpcResult::fault(fault::kBadArguments, QStringLiteral("%1 is not a key code").arg(*key))};
            if (*modifiers & ~int(WindowInput::kModifiers))
                return {RpcResult::fault(fault::kBadArguments,
                                         QStringLiteral("the modifiers %1 are not a combination of Shift, Control, "
                                                        "Alt, Meta and Keypad")
                                             .arg(*modifiers))};
            return input(m_bot.m_input->pressKey(target, *key, Qt::KeyboardModifiers::fromInt(*modifiers)));
        });
    }
    Outcome getStringProperty(Arguments& arguments)
    {
        return onTarget(arguments, 2, 2, [&](const Target& target) -> Outcome {
            const auto name = arguments.text(1, "property");
            if (!name)
                return {arguments.fault()};
            return {values::readProperty(target.object, *name)};
        });
    }
    Outcome setStringProperty(Arguments& arguments)
    {
        return onTarget(arguments, 3, 3, [&](const Target& target) -> Outcome {
            const auto name = arguments.text(1, "property");
            const auto value = name ? arguments.text(2, "value") : std::nullopt;
            if (!value)
                return {arguments.fault()};
            return {values::writeProperty(target.object, *name, *value), Send::AfterPostedEvents};
        });
    }
    Outcome invokeMethod(Arguments& arguments)
    {
        return onTarget(arguments, 2, 3, [&](const Target& target) -> Outcome {
            const auto name = arguments.text(1, "function");
            const auto values = name ? arguments.list(2, "arguments", QVariantList()) : std::nullopt;
            if (!values)
                return {arguments.fault()};
            return {values::invoke(target.object, *name, *values), Send::AfterPostedEvents};
        });
    }
    Outcome existsAndVisible(Arguments& arguments)
    {
        if (!arguments.count(1, 1))
            return {arguments.fault()};
        const auto path = arguments.text(0, "path");
        if (!path)
            return {arguments.fault()};
        const Lookup lookup = findTarget(*path);
        if (lookup.malformed)
            return {RpcResult::fault(fault::kNoSuchItem, lookup.error)};
        bool visible = false;
        if (lookup.target && lookup.target->object) {
            if (QQuickItem* item = lookup.target->item())
                visible = item->isVisible();
            else
                visible = lookup.target->window && lookup.target->window->isVisible();
        }
        return {RpcResult::ok(visible)};
    }
    Outcome getErrors(Arguments& arguments)
    {
        if (!arguments.count(0, 0))
            return {arguments.fault()};
        const QStringList errors = std::exchange(m_bot.m_errors, {});
        return {RpcResult::ok(QVariant(errors).toList())};
    }
    Outcome takeScreenshot(Arguments& arguments)
    {
        return onTarget(arguments, 2, 2, [&](const Target& target) -> Outcome {
            const auto file = arguments.text(1, "file");
            if (!file)
                return {arguments.fault()};
            return {spix::takeScreenshot(target, *file, m_bot.m_screenshotFolder)};
        });
    }
    Outcome wait(Arguments& arguments)
    {
        if (!arguments.count(1, 1))
            return {arguments.fault()};
        const auto ms = arguments.integer(0, "milliseconds");
        if (!ms)
            return {arguments.fault()};
        if (*ms < 0 || *ms > kMaxWaitMs)
            return {RpcResult::fault(fault::kBadArguments,
                                     QStringLiteral("a wait lasts 0 to %1 ms, not %2").arg(kMaxWaitMs).arg(*ms))};
        return {done(), Send::Later, *ms};
    }
    Outcome quit(Arguments& arguments)
    {
        if (!arguments.count(0, 0))
            return {arguments.fault()};
        return {done(), Send::ThenQuit};
    }

    QtQmlBot& m_bot;
};

QtQmlBot::QtQmlBot(QObject* parent)
    : QObject(parent), m_input(std::make_unique<WindowInput>()), m_commands(std::make_unique<Commands>(*this))
{
}

QtQmlBot::~QtQmlBot()
{
    if (m_server) {
        disconnect(m_server, nullptr, this, nullptr);
        m_server->setServed(false);
        qDebug() << "UI automation bot stopped";
    }
}

void QtQmlBot::setScreenshotFolder(const QString& folder)
{
    m_screenshotFolder = folder;
}

bool QtQmlBot::runTestServer(AnyRpcServer& server)
{
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    m_server = &server;
    connect(&server, &AnyRpcServer::callReceived, this, &QtQmlBot::onCall, Qt::QueuedConnection);
    server.setServed(true);
    return server.isListening() || server.listen();
}

void QtQmlBot::onCall(quint64 call, const RpcCall& request)
{
    qDebug().noquote() << "UI automation call:" << request.method;
    const Outcome outcome = m_commands->run(request);
    const QString method = request.method;
    const RpcResult result = outcome.result;
    switch (outcome.send) {
    case Send::Now:
        finish(call, method, result);
        break;
    case Send::AfterPostedEvents:
        QMetaObject::invokeMethod(this, [this, call, method, result] { finish(call, method, result); },
                                  Qt::QueuedConnection);
        break;
    case Send::Later: {
        // A child of the bot: a bot that stops takes its waits with it.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, timer, call, method, result] {
            timer->deleteLater();
            finish(call, method, result);
        });
        timer->start(outcome.delayMs);
        break;
    }
    case Send::ThenQuit:
        finish(call, method, result);
        qInfo() << "UI automation: quit requested";
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                                  Qt::QueuedConnection);
        break;
    }
}

void QtQmlBot::finish(quint64 call, const QString& method, const RpcResult& result)
{
    if (result.isFault) {
        const QString error = method + QStringLiteral(": ") + result.faultText;
        qWarning().noquote() << "UI automation:" << error;
        m_errors.append(error);
        while (m_errors.size() > kMaxErrors)
            m_errors.removeFirst();
    }
    if (m_server)
        m_server->answer(call, result);
}

} // namespace spix
