#include "uiautomation/QtQmlBot.h"

#include "Building.h"
#include "FaultText.h"
#include "ItemPath.h"
#include "ItemValues.h"
#include "Screenshot.h"
#include "WindowInput.h"
#include "uiautomation/AnyRpcServer.h"

#include <os/KnownFolders.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QWindow>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

namespace spix {

// When a call's answer goes out.
enum class Send {
    Now,
    // After the events that its own events posted have been handled.
    AfterPostedEvents,
    // After the call's wait.
    Later,
    // Now, and then the application ends.
    ThenQuit,
    // Once the window is the active one: then() gives the outcome.
    WhenActive,
    // Once what the call is about is no longer being made: then() gives the outcome.
    WhenBuilt,
};

// What a call gives, and when its answer goes out.
struct Outcome {
    RpcResult result;
    Send send = Send::Now;
    int delayMs = 0;
    QPointer<QWindow> window = {};
    // Whether what the call is about is still being made.
    std::function<bool()> building = {};
    // Told whether the window became active, or the item built, in time.
    std::function<Outcome(bool ready)> then = {};
};

namespace {

// How long a call waits for its window to become the active one, or for its
// item to be built.
constexpr int kActivationMs = 10000;
constexpr int kActivationPollMs = 10;

// The arguments of one call, read by position with their types checked.
class Arguments {
public:
    explicit Arguments(const QVariantList& values) : m_values(values) {}

    qsizetype size() const { return m_values.size(); }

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
    // A number from 0 to 1, integer or double.
    std::optional<double> fraction(int index, const char* what, double absent)
    {
        if (index >= m_values.size())
            return absent;
        const QVariant& value = m_values[index];
        if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::Double) {
            m_error = QStringLiteral("argument %1 (%2) must be a number").arg(index + 1).arg(QLatin1String(what));
            return std::nullopt;
        }
        if (!(value.toDouble() >= 0 && value.toDouble() <= 1)) {
            m_error = QStringLiteral("argument %1 (%2) must lie from 0 to 1").arg(index + 1).arg(QLatin1String(what));
            return std::nullopt;
        }
        return value.toDouble();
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
        if (text.size() > kMaxPathLength) {
            error = QStringLiteral("%1 is longer than %2 characters").arg(quoted(text)).arg(kMaxPathLength);
            return std::nullopt;
        }
        QUrl url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
        if (value.typeId() != QMetaType::QString || !url.isValid() || url.scheme().isEmpty()) {
            error = QStringLiteral("%1 is neither an absolute path nor a URL").arg(quoted(text));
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

    // waited: the call has waited for what it is about to be built.
    Outcome run(const RpcCall& call, bool waited = false)
    {
        const auto it = table().find(call.method);
        if (it == table().end())
            return {RpcResult::fault(fault::kUnknownMethod, QStringLiteral("there is no method %1").arg(quoted(call.method)))};
        if (!waited && it->second.onPath) {
            if (auto building = stillComing(call.params)) {
                qDebug().noquote() << "UI automation:" << call.method << "waits until"
                                   << quoted(call.params.front().toString()) << "is built";
                Outcome outcome{done(), Send::WhenBuilt};
                outcome.building = std::move(building);
                outcome.then = [this, call](bool) { return run(call, true); };
                return outcome;
            }
        }
        Arguments arguments(call.params);
        return (this->*(it->second.command))(arguments);
    }

private:
    using Command = Outcome (Commands::*)(Arguments&);
    struct Entry {
        Command command;
        // Its first argument is a path.
        bool onPath;
    };

    static const std::map<QString, Entry>& table()
    {
        static const std::map<QString, Entry> commands{
            {QStringLiteral("mouseClick"), {&Commands::mouseClick, true}},
            {QStringLiteral("mouseBeginDrag"), {&Commands::mouseBeginDrag, true}},
            {QStringLiteral("mouseEndDrag"), {&Commands::mouseEndDrag, true}},
            {QStringLiteral("mouseDropUrls"), {&Commands::mouseDropUrls, true}},
            {QStringLiteral("inputText"), {&Commands::inputText, true}},
            {QStringLiteral("enterKey"), {&Commands::enterKey, true}},
            {QStringLiteral("getStringProperty"), {&Commands::getStringProperty, true}},
            {QStringLiteral("setStringProperty"), {&Commands::setStringProperty, true}},
            {QStringLiteral("invokeMethod"), {&Commands::invokeMethod, true}},
            {QStringLiteral("existsAndVisible"), {&Commands::existsAndVisible, true}},
            {QStringLiteral("getErrors"), {&Commands::getErrors, false}},
            {QStringLiteral("takeScreenshot"), {&Commands::takeScreenshot, true}},
            {QStringLiteral("wait"), {&Commands::wait, false}},
            {QStringLiteral("quit"), {&Commands::quit, false}},
        };
        return commands;
    }

    // An asynchronous loader puts what it makes in the tree before its
    // bindings, layouts and repeaters have run: read then, an item would
    // give its type's defaults (enabled, unchecked, shown, or not there at
    // all), and a press would land on whatever lies there. As a person
    // waits until it is drawn, a call waits until it is built; while it is,
    // this tells whether it still is.
    static std::function<bool()> stillComing(const QVariantList& params)
    {
        if (params.isEmpty() || params.front().typeId() != QMetaType::QString)
            return {};
        const Lookup lookup = findTarget(params.front().toString());
        const bool named = lookup.target.has_value();
        const QPointer<QObject> from = named ? lookup.target->object : lookup.reached;
        auto building = [from, named] { return from && (named ? stillBuilding(*from) : mayStillCome(*from)); };
        if (!building())
            return {};
        return building;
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
        // It was waited for as long as a call waits.
        if (target && target->object && stillBuilding(*target->object))
            failure = RpcResult::fault(fault::kNotPossible, QStringLiteral("it is still being made"));
        return named(*path, target && !failure.isFault ? body(*target) : Outcome{failure});
    }

    // A fault says which item it is about, also one that comes later.
    static Outcome named(const QString& path, Outcome outcome)
    {
        if (outcome.result.isFault)
            outcome.result.faultText = QStringLiteral("%1: %2").arg(quoted(path), outcome.result.faultText);
        if (outcome.then)
            outcome.then = [path, then = std::move(outcome.then)](bool active) { return named(path, then(active)); };
        return outcome;
    }

    Outcome input(const QString& error)
    {
        return {fromError(error), Send::AfterPostedEvents};
    }

    // Keys go to the active window, as a person's do: the window manager
    // activates the window they work in. The keys wait until the target's
    // window is the active one, so that its shortcuts hear them too.
    Outcome keys(const Target& target, std::function<QString()> send)
    {
        Outcome outcome{done(), Send::WhenActive};
        outcome.window = target.window;
        outcome.then = [this, send = std::move(send)](bool active) {
            return active ? input(send())
                          : Outcome{RpcResult::fault(fault::kNotPossible, QStringLiteral("its window does not become active"))};
        };
        return outcome;
    }

    // The point clicked may be given as fractions of the item's width and height.
    Outcome mouseClick(Arguments& arguments)
    {
        return onTarget(arguments, 1, 3, [&](const Target& target) -> Outcome {
            if (arguments.size() == 2)
                return {RpcResult::fault(fault::kBadArguments, QStringLiteral("a point takes both x and y"))};
            const auto x = arguments.fraction(1, "x", WindowInput::kCentre.x());
            const auto y = x ? arguments.fraction(2, "y", WindowInput::kCentre.y()) : std::nullopt;
            if (!y)
                return {arguments.fault()};
            const QPointF point(*x, *y);
            return input(m_bot.m_input->click(target, point));
        });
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
            return keys(target, [this, target, text = *text] { return m_bot.m_input->typeText(target, text); });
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
            return keys(target, [this, target, key = *key, modifiers = Qt::KeyboardModifiers::fromInt(*modifiers)] {
                return m_bot.m_input->pressKey(target, key, modifiers);
            });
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
        // Not built in time, it is not there yet.
        if (lookup.target && lookup.target->object && !stillBuilding(*lookup.target->object)) {
            if (QQuickItem* item = lookup.target->item())
                visible = withinSight(*item);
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

QString QtQmlBot::defaultScreenshotFolder()
{
    const QString chosen = qEnvironmentVariable("VZ_AUTOMATION_DIR");
    return chosen.isEmpty() ? QString::fromStdString(os::privateTempFolder().string()) : chosen;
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
    // Calls after one that waits for its window wait with it: answers keep their order.
    if (m_waiting) {
        m_held.push_back({call, request});
        return;
    }
    qDebug().noquote() << "UI automation call:" << request.method;
    dispatch(call, request.method, m_commands->run(request));
}

void QtQmlBot::dispatch(quint64 call, const QString& method, const Outcome& outcome)
{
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
        // Ends the event loop as the end of a run does: a quit would first
        // close the windows, which may ask the person instead.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
        break;
    case Send::WhenActive:
        awaitActive(call, method, outcome);
        break;
    case Send::WhenBuilt:
        awaitBuilt(call, method, outcome);
        break;
    }
}

void QtQmlBot::awaitActive(quint64 call, const QString& method, const Outcome& outcome)
{
    QWindow* window = outcome.window;
    // What is not shown is the input's to report.
    if (!window || !window->isVisible() || QGuiApplication::focusWindow() == window) {
        dispatch(call, method, outcome.then(true));
        return;
    }
    window->requestActivate();
    awaitUntil(call, method, outcome, [window = outcome.window] {
        if (!window)
            return std::optional<bool>(false);
        return QGuiApplication::focusWindow() == window ? std::optional<bool>(true) : std::nullopt;
    });
}

void QtQmlBot::awaitBuilt(quint64 call, const QString& method, const Outcome& outcome)
{
    awaitUntil(call, method, outcome, [building = outcome.building] {
        return building() ? std::optional<bool>() : std::optional<bool>(true);
    });
}

void QtQmlBot::awaitUntil(quint64 call, const QString& method, const Outcome& outcome,
                          const std::function<std::optional<bool>()>& state)
{
    m_waiting = true;
    // A child of the bot: a bot that stops takes its waits with it.
    auto* timer = new QTimer(this);
    const QDeadlineTimer deadline(kActivationMs);
    connect(timer, &QTimer::timeout, this, [this, timer, deadline, call, method, outcome, state] {
        std::optional<bool> ready = state();
        if (!ready && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        m_waiting = false;
        dispatch(call, method, outcome.then(ready.value_or(false)));
        while (!m_waiting && !m_held.empty()) {
            const auto [heldCall, request] = m_held.front();
            m_held.pop_front();
            onCall(heldCall, request);
        }
    });
    timer->start(kActivationPollMs);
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
