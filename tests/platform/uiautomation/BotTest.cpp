// The automation bot serving a real QML scene through the server, driven
// by the blocking client from another thread, as a test script drives a
// running application: clicks, keys, drags and drops go through the
// window's event path; properties, functions and screenshots by name.
#include "AutomationTestSupport.h"

#include <uiautomation/AnyRpcServer.h>
#include <uiautomation/QtQmlBot.h>
#include <uiautomation/RpcClient.h>

#include "WindowInput.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>
#include <filesystem>
#include <gtest/gtest.h>
#include <future>
#include <memory>
#include <tuple>

namespace uiautomation_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using spix::RpcResult;
namespace fault = spix::fault;

const QString kToken = QStringLiteral("bot-test-token");

// Scene, server, bot and client live in one process. The server and bot work on the test's thread,
// while the blocking client is called from another thread through call(), so this thread's event
// loop is free to answer. The helpers build on one another: property() uses value(), which uses
// call(). Between calls the tests can look at the window directly, since nothing else is running
// in the scene then.
class BotTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        engine.load(QUrl::fromLocalFile(QStringLiteral(BOT_SCENE)));
        // An empty list of root objects gives a null pointer here, so a scene with errors ends in
        // the message below.
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        ASSERT_NE(window, nullptr) << "the scene did not load";
        // Input and screenshots need a window that is on the screen.
        ASSERT_TRUE(serveUntil([this] { return window->isExposed(); }));
        // Port 0 lets the system choose a free one, so that test runs side by side do not collide.
        // The client below can be made only once runTestServer has started the server and the port
        // is known.
        server = std::make_unique<spix::AnyRpcServer>(0, kToken);
        bot = std::make_unique<spix::QtQmlBot>();
        bot->setScreenshotFolder(folder.path());
        ASSERT_TRUE(bot->runTestServer(*server)) << server->errorString().toStdString();
        client = std::make_unique<spix::RpcClient>(server->serverPort(), kToken);
        // Only while a call waits (its poll is the bot's timer): an answer
        // that does not wait tells what stood there when the call came.
        QObject::connect(&more, &QTimer::timeout, &more, [this] {
            if (!bot->findChildren<QTimer*>().isEmpty())
                slices.incubateFor(1);
        });
    }

    // Sends one call and waits for its answer. If none arrives, the test is marked as failed and a
    // fault with code -1 stands in, so that the caller still has a result to read.
    RpcResult call(const QString& method, const QVariantList& params = {})
    {
        const auto answer = whileServing([&] { return client->call(method, params); });
        EXPECT_TRUE(answer) << client->errorString().toStdString();
        return answer.value_or(RpcResult::fault(-1, QStringLiteral("no answer")));
    }
    // For calls that have to succeed: a fault fails the test with its text, and the test goes on
    // with whatever value the answer holds.
    QVariant value(const QString& method, const QVariantList& params = {})
    {
        const RpcResult answer = call(method, params);
        EXPECT_FALSE(answer.isFault) << method.toStdString() << ": " << answer.faultText.toStdString();
        return answer.value;
    }
    QString property(const QString& path, const QString& name)
    {
        return value(QStringLiteral("getStringProperty"), {path, name}).toString();
    }
    // For calls that have to be refused. The code is compared as well, since a refusal for another
    // reason would hide a mistake in the test or in the bot.
    void expectFault(const QString& method, const QVariantList& params, int code)
    {
        const RpcResult answer = call(method, params);
        EXPECT_TRUE(answer.isFault) << method.toStdString();
        EXPECT_EQ(answer.faultCode, code) << method.toStdString() << ": " << answer.faultText.toStdString();
    }
    QString file(const QString& name) const { return folder.filePath(name); }

    // Has the scene's asynchronous loader make an item of these contents
    // (after enough to take many slices) in short slices that the test
    // hands out, looking for the object the path names after each, as the
    // bot looks for it, until it stands in the tree while the loader is
    // still making the rest.
    void loadUntilFound(const QString& contents, const QString& path)
    {
        QString component = QStringLiteral("import QtQuick\nimport QtQuick.Layouts\nItem {\n");
        for (int i = 0; i < 1000; ++i)
            component += QStringLiteral("    Item { x: parent.width; y: parent.height }\n");
        component += contents + u'}';
        // The counter gives a new name per load, Late1.qml, then Late2.qml. The engine caches
        // components by address and could otherwise use the earlier contents.
        QFile source(file(QStringLiteral("Late%1.qml").arg(++loads)));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(component.toUtf8());
        // Closing writes the buffered text out before the loader reads the file.
        source.close();
        loader = window->findChild<QQuickItem*>(QStringLiteral("lateLoader"));
        ASSERT_NE(loader, nullptr);
        // From here on the engine makes asynchronous items only when the test calls incubateFor,
        // not when a frame has time left.
        engine.setIncubationController(&slices);
        // What an earlier load made goes first.
        window->setProperty("lateSource", QUrl());
        // Delivers pending deletions now, so that the old item is gone before the same path is
        // looked up. An item left over would be found at once and end the wait below too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(spix::findTarget(path).target) << "an earlier load's item stays";
        window->setProperty("lateSource", QUrl::fromLocalFile(source.fileName()));
        // Ends when the item is found or the loader has finished, and the check after it tells the
        // two apart. Slices of 1 ms leave little chance of the loader completing in the same step
        // in which the item appears.
        ASSERT_TRUE(serveUntil([&] {
            slices.incubateFor(1);
            return spix::findTarget(path).target || !loading();
        }));
        ASSERT_TRUE(loading()) << "the loader made its items before they were found";
    }
    // 2 is Loader.Loading; a finished loader reports 1, Loader.Ready.
    bool loading() const { return loader->property("status").toInt() == 2; }
    // The rest is made while the next call waits for it.
    void makeTheRestMeanwhile() { more.start(5); }

    // Members are destroyed from the last to the first, so the order matters: the timer whose slot
    // uses the bot goes before the bot, the bot before the server it was given, and all of them
    // before the engine with its scene.
    QTemporaryDir folder;
    QQmlApplicationEngine engine;
    // Belongs to the engine, which created it from the scene; the fixture must not delete it.
    QQuickWindow* window = nullptr;
    std::unique_ptr<spix::AnyRpcServer> server;
    std::unique_ptr<spix::QtQmlBot> bot;
    std::unique_ptr<spix::RpcClient> client;
    QQmlIncubationController slices;
    QTimer more;
    QQuickItem* loader = nullptr;
    int loads = 0;
};

const QString kWindow = QStringLiteral("TestWindow");
// Gives the full path of an object in the scene: "button" becomes "TestWindow/button".
QString at(const char* path)
{
    return kWindow + u'/' + QLatin1String(path);
}

TEST_F(BotTest, ClicksReachTheItemThroughTheWindowAndNeverJoin)
{
    // Two clicks on the same spot in quick succession are what a window takes for a double click.
    // The bot has to keep them apart, so the count of double clicks below stays 0.
    EXPECT_EQ(value(QStringLiteral("mouseClick"), {at("button")}), QVariant(true));
    EXPECT_EQ(value(QStringLiteral("mouseClick"), {at("button")}), QVariant(true));
    // The answer comes once the click has been handled.
    EXPECT_EQ(property(kWindow, QStringLiteral("clicks")), QStringLiteral("2"));
    EXPECT_EQ(property(kWindow, QStringLiteral("doubleClicks")), QStringLiteral("0"));
}

// An item shown in a layout lies where it was made until the layout places
// it at the next frame: a click on its neighbour still reaches the neighbour.
TEST_F(BotTest, AClickReachesItsItemWhileALayoutHasYetToPlaceANewlyShownOne)
{
    auto* kept = window->findChild<QQuickItem*>(QStringLiteral("kept"));
    ASSERT_NE(kept, nullptr);
    // The neighbour must have been placed by the layout first, or the test would begin in a state
    // that is not the one it is about.
    ASSERT_TRUE(serveUntil([&] { return kept->isVisible() && kept->width() > 0; }));
    window->setProperty("lateShown", true);
    // Clicks directly and not through a call: call() would run the event loop, a frame could come
    // in between, and the layout would have placed the new item before the click.
    spix::WindowInput input;
    // An empty string means that the click was made; otherwise it holds the reason.
    EXPECT_EQ(input.click(spix::Target{window, kept}), QString());
    EXPECT_EQ(window->property("keptClicks").toInt(), 1);
    EXPECT_EQ(window->property("lateClicks").toInt(), 0);
}

// An asynchronous loader makes a component in slices between frames, and
// its items stand in the tree before the component is complete: a row's
// cells lie where they were made, one over the other, until then. A click
// waits until they are built, and lands where the row places them.
TEST_F(BotTest, AClickOnAnItemALoaderIsStillMakingWaitsUntilItIsBuilt)
{
    const QString built = at("lateLoader/built");
    // A failed ASSERT inside loadUntilFound returns from that function only. The macro around it
    // ends the test too, which would otherwise go on without a half-built item.
    ASSERT_NO_FATAL_FAILURE(loadUntilFound(QStringLiteral(R"(
    RowLayout {
        anchors.fill: parent
        Rectangle {
            objectName: "built"
            implicitWidth: 40; implicitHeight: 20
            MouseArea { anchors.fill: parent; onClicked: window.builtClicks++ }
        }
        Rectangle {
            objectName: "stray"
            implicitWidth: 40; implicitHeight: 20
            MouseArea { anchors.fill: parent; onClicked: window.strayClicks++ }
        }
    }
)"),
                                           built));
    // Has to come before the call: slices are handed out by this timer, and without it the click
    // would wait for a loader that makes no progress.
    makeTheRestMeanwhile();
    EXPECT_EQ(value(QStringLiteral("mouseClick"), {built}), QVariant(true));
    // 1 is Loader.Ready: the answer came after the component was complete.
    EXPECT_EQ(loader->property("status").toInt(), 1);
    EXPECT_EQ(window->property("builtClicks").toInt(), 1);
    // Until the row places its cells, both lie at the same spot with "stray" made last and so on
    // top. A click sent too early would be counted here.
    EXPECT_EQ(window->property("strayClicks").toInt(), 0);
}

// What a loader is still making has its types' defaults until it is
// complete (what a Binding gives it comes only then), and a repeater in it
// has no items yet: a read waits until it is built, and tells what shows then.
const QString kAwaited = QStringLiteral(R"(
    Rectangle {
        id: awaited
        objectName: "awaited"
        width: 40; height: 20
        Binding { target: awaited; property: "enabled"; value: window.lateReady }
        Binding { target: awaited; property: "visible"; value: window.lateReady }
    }
    Repeater { objectName: "lateCells"; model: 1; Rectangle { width: 10; height: 10 } }
)");

TEST_F(BotTest, AReadOfAnItemALoaderIsStillMakingWaitsUntilItIsBuilt)
{
    const QString awaited = at("lateLoader/awaited");
    // An item's enabled is true by default, so "false" can only be read once the Binding has been
    // applied. In the same way the repeater has an item #0 only after the build.
    const std::tuple<const char*, QVariantList, QVariant> reads[] = {
        {"getStringProperty", {awaited, u"enabled"_s}, u"false"_s},
        {"existsAndVisible", {awaited}, false},
        {"existsAndVisible", {at("lateLoader/lateCells/#0")}, true},
    };
    for (const auto& [method, params, expected] : reads) {
        SCOPED_TRACE(params.front().toString().toStdString());
        // Looks for "awaited" in all three cases, also when the read is about the repeater's item,
        // since that one does not exist while loading.
        ASSERT_NO_FATAL_FAILURE(loadUntilFound(kAwaited, awaited));
        makeTheRestMeanwhile();
        EXPECT_EQ(value(QLatin1String(method), params), expected) << method;
        // Shows that the answer was held back until the end of the build.
        EXPECT_FALSE(loading());
        // The next round hands out its own slices and must not begin with the timer still running.
        more.stop();
    }
}

// A loader that takes longer than a call waits: what it is making is not
// there yet, and cannot be read.
TEST_F(BotTest, AnItemNotBuiltInTimeIsNotThereAndCannotBeRead)
{
    const QString awaited = at("lateLoader/awaited");
    ASSERT_NO_FATAL_FAILURE(loadUntilFound(kAwaited, awaited));
    // With makeTheRestMeanwhile left out, nobody hands out slices and the bot's wait runs to its
    // limit. The question of existence then gets a plain false, while reading a property is a
    // fault.
    EXPECT_EQ(value(QStringLiteral("existsAndVisible"), {awaited}), QVariant(false));
    const RpcResult answer = call(QStringLiteral("getStringProperty"), {awaited, u"enabled"_s});
    // Not kNoSuchItem: the path does lead to an object, one that is not finished, and the script
    // can try again.
    EXPECT_EQ(answer.faultCode, fault::kNotPossible);
    EXPECT_TRUE(answer.faultText.contains(u"still being made"_s)) << answer.faultText.toStdString();
    EXPECT_TRUE(loading());
    // Finishes the build before the fixture is taken down, so that no half-made component is left
    // for the engine's destruction.
    ASSERT_TRUE(serveUntil([&] {
        slices.incubateFor(5);
        return !loading();
    }));
}

TEST_F(BotTest, AClickLandsWhereTheItemIsToldAsFractionsOfItsSize)
{
    // The button is 100 x 40.
    for (const auto& [x, y, expected] : {std::tuple{QVariant(0.9), QVariant(0.25), "90,10"},
                                   std::tuple{QVariant(0), QVariant(0.5), "0,20"},
                                   std::tuple{QVariant(), QVariant(), "50,20"}}) {
        // Fractions are multiplied by the item's size: 0.9 of 100 and 0.25 of 40 give "90,10". The
        // last row has no valid values and sends the path alone, which means the centre, "50,20".
        QVariantList params{at("button")};
        if (x.isValid())
            params << x << y;
        value(QStringLiteral("mouseClick"), params);
        EXPECT_EQ(property(kWindow, QStringLiteral("clickedAt")), QLatin1String(expected));
    }
    // The part of an item that shows can be clicked when its centre is clipped away.
    value(QStringLiteral("mouseClick"), {at("clipped"), 0.1, 0.5});
    // The same item as in the line above, at a point in its clipped part: what counts is whether
    // the point can be seen, not the item as a whole.
    expectFault(QStringLiteral("mouseClick"), {at("clipped"), 0.9, 0.5}, fault::kNotPossible);
    // In turn: one coordinate without the other, a fraction above 1, one below 0, and a number
    // sent as text.
    for (const QVariantList& point : {QVariantList{0.5}, QVariantList{1.5, 0.5}, QVariantList{0.5, -0.1},
                                      QVariantList{QStringLiteral("0.5"), 0.5}})
        expectFault(QStringLiteral("mouseClick"), QVariantList{at("button")} + point, fault::kBadArguments);
    // The three clicks of the loop. Refused calls must not have sent any part of a click to the
    // button.
    EXPECT_EQ(property(kWindow, QStringLiteral("clicks")), QStringLiteral("3"));
}

TEST_F(BotTest, PathsNameTheFirstObjectDepthFirstAndARepeatersItems)
{
    // The shallow "button" comes before the one inside "nested".
    EXPECT_EQ(property(at("button"), QStringLiteral("width")), QStringLiteral("100"));
    // The two buttons share a name and differ in width, 100 against 5, which shows which one a
    // path has found.
    EXPECT_EQ(property(at("nested/button"), QStringLiteral("width")), QStringLiteral("5"));
    EXPECT_EQ(property(at("plain"), QStringLiteral("note")), QStringLiteral("plain note"));
    // Items of a repeater are counted from 0, so this is the third. Checking #0 as well makes sure
    // that the click did not go to the first.
    value(QStringLiteral("mouseClick"), {at("cells/#2")});
    EXPECT_EQ(property(at("cells/#2"), QStringLiteral("hits")), QStringLiteral("1"));
    EXPECT_EQ(property(at("cells/#0"), QStringLiteral("hits")), QStringLiteral("0"));

    // Empty, unknown and malformed paths share one fault code. The list includes an index just
    // past the last cell, indexes that are not numbers from 0 up, an index on something other than
    // a repeater, and one without a window.
    for (const QString& path :
         {QString(), QStringLiteral("NoWindow/button"), QStringLiteral("TestWindow//button"), at("button/"),
          at("missing"), at("cells/#3"), at("cells/#x"), at("cells/#-1"), at("button/#0"), QStringLiteral("#0")}) {
        const RpcResult answer = call(QStringLiteral("getStringProperty"), {path, QStringLiteral("width")});
        EXPECT_TRUE(answer.isFault) << path.toStdString();
        EXPECT_EQ(answer.faultCode, fault::kNoSuchItem) << path.toStdString();
    }
}

TEST_F(BotTest, ExistsAndVisibleTellsWhatAPersonCouldSee)
{
    // "scrolledAway" counts as visible here although the next test shows that it cannot be
    // clicked: it can be brought into view, while "folded" and "awayPage" cannot be seen at all.
    for (const auto& [path, visible] : {std::pair{kWindow, true}, std::pair{at("button"), true},
                                        std::pair{at("cells/#1"), true}, std::pair{at("hidden"), false},
                                        std::pair{at("shownPage"), true}, std::pair{at("awayPage"), false},
                                        std::pair{at("scrolledAway"), true}, std::pair{at("folded"), false},
                                        std::pair{at("missing"), false}, std::pair{QStringLiteral("Other"), false}})
        EXPECT_EQ(value(QStringLiteral("existsAndVisible"), {path}), QVariant(visible)) << path.toStdString();
    // A path that names nothing gets false, but one with an empty step is malformed and gets a
    // fault, so that a typing mistake in a script does not pass for a hidden item.
    expectFault(QStringLiteral("existsAndVisible"), {QStringLiteral("TestWindow//x")}, fault::kNoSuchItem);
}

TEST_F(BotTest, WhatAPersonCannotReachCannotBeClicked)
{
    // "clipped" is refused here because no point is given and its centre does not show; with a
    // point in its visible part the click works, as tested above.
    for (const char* path : {"hidden", "outside", "clipped", "empty", "plain", "awayPage", "scrolledAway", "folded"})
        expectFault(QStringLiteral("mouseClick"), {at(path)}, fault::kNotPossible);
    EXPECT_EQ(property(kWindow, QStringLiteral("clicks")), QStringLiteral("0"));
}

TEST_F(BotTest, TypedTextAndKeysGoToTheNamedItem)
{
    // The line break at the end is typed as the Return key, so it raises "returns" and does not
    // appear in the text. The camera sign lies beyond 16 bits and takes two QChars, which must
    // reach the field together.
    value(QStringLiteral("inputText"), {at("field"), QStringLiteral("H\u00e9 \U0001F4F7\n")});
    EXPECT_EQ(property(at("field"), QStringLiteral("text")), QStringLiteral("H\u00e9 \U0001F4F7"));
    EXPECT_EQ(property(at("field"), QStringLiteral("returns")), QStringLiteral("1"));
    // Control+A selects all, so that what is typed next replaces it.
    value(QStringLiteral("enterKey"), {at("field"), int(Qt::Key_A), int(Qt::ControlModifier)});
    // Replacing the whole text shows that Control+A arrived with its modifier; a bare "a" would
    // have been typed into the field instead.
    value(QStringLiteral("inputText"), {at("field"), QStringLiteral("x")});
    EXPECT_EQ(property(at("field"), QStringLiteral("text")), QStringLiteral("x"));
    value(QStringLiteral("enterKey"), {at("field"), int(Qt::Key_Return)});
    EXPECT_EQ(property(at("field"), QStringLiteral("returns")), QStringLiteral("2"));

    // 16 is no keyboard modifier of Qt, whose flags lie in much higher bits. Key 0 in the next
    // line is no key either. Both are refused before anything is sent.
    expectFault(QStringLiteral("enterKey"), {at("field"), int(Qt::Key_A), 1 << 4}, fault::kBadArguments);
    expectFault(QStringLiteral("enterKey"), {at("field"), 0}, fault::kBadArguments);
    expectFault(QStringLiteral("inputText"), {at("hidden"), QStringLiteral("x")}, fault::kNotPossible);
}

TEST_F(BotTest, KeysGoToTheActiveWindowAndReachItsShortcuts)
{
    // Another window is active, as one a person worked in before.
    QQuickWindow other;
    other.resize(50, 50);
    other.show();
    other.requestActivate();
    // Without this wait the test could send its key before the other window has the focus, and
    // would then prove nothing.
    ASSERT_TRUE(serveUntil([&] { return QGuiApplication::focusWindow() == &other; }));
    // The path names the window itself and not an item, as the shortcut belongs to the window.
    value(QStringLiteral("enterKey"), {kWindow, int(Qt::Key_Z), int(Qt::ControlModifier)});
    EXPECT_EQ(property(kWindow, QStringLiteral("undos")), QStringLiteral("1"));
    // The call has to bring the named window to the front on its own; nothing else in the test
    // activates it.
    EXPECT_EQ(QGuiApplication::focusWindow(), window);
}

TEST_F(BotTest, PropertiesAreReadAndWrittenAsText)
{
    // Fixes the text form by type: points and sizes as two numbers with a comma and no space,
    // colours as # with six lower-case hex digits, booleans as words, and an empty text as an
    // empty string and not a fault.
    for (const auto& [path, name, text] : {std::tuple{kWindow, "width", "400"}, std::tuple{kWindow, "flag", "false"},
                                           std::tuple{kWindow, "spot", "1.5,-2"}, std::tuple{kWindow, "extent", "3,4"},
                                           std::tuple{kWindow, "color", "#204060"},
                                           std::tuple{at("button"), "color", "#ff0000"},
                                           std::tuple{at("field"), "text", ""}})
        EXPECT_EQ(property(path, QLatin1String(name)), QLatin1String(text)) << name;

    value(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("clicks"), QStringLiteral("41")});
    // Read from the window directly, so that a mistake made alike in the bot's reading and writing
    // cannot hide.
    EXPECT_EQ(window->property("clicks").toInt(), 41);
    value(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("flag"), QStringLiteral("true")});
    EXPECT_EQ(property(kWindow, QStringLiteral("flag")), QStringLiteral("true"));
    value(QStringLiteral("setStringProperty"), {at("button"), QStringLiteral("color"), QStringLiteral("#00ff00")});
    EXPECT_EQ(property(at("button"), QStringLiteral("color")), QStringLiteral("#00ff00"));

    const QString clicks = QStringLiteral("clicks");
    expectFault(QStringLiteral("setStringProperty"), {kWindow, clicks, QStringLiteral("abc")}, fault::kValueNotAccepted);
    // A fraction for a whole-number property is refused and not rounded.
    expectFault(QStringLiteral("setStringProperty"), {kWindow, clicks, QStringLiteral("4.5")}, fault::kValueNotAccepted);
    expectFault(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("flag"), QStringLiteral("maybe")},
                fault::kValueNotAccepted);
    // "active" can be read but not written. That is a different fault from an unknown name, which
    // gives kNoSuchMember.
    expectFault(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("active"), QStringLiteral("true")},
                fault::kValueNotAccepted);
    // The value must be sent as text even for a number, so a bare 5 is a bad argument.
    expectFault(QStringLiteral("setStringProperty"), {kWindow, clicks, 5}, fault::kBadArguments);
    expectFault(QStringLiteral("getStringProperty"), {kWindow, QStringLiteral("nonexistent")}, fault::kNoSuchMember);
    expectFault(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("nonexistent"), QStringLiteral("1")},
                fault::kNoSuchMember);
    // Looked up, never made: no property comes into being.
    EXPECT_FALSE(window->property("nonexistent").isValid());
    // Still the value from the accepted write: none of the refused ones left a trace.
    EXPECT_EQ(window->property("clicks").toInt(), 41);
}

TEST_F(BotTest, FunctionsAreCalledWithTheirArgumentsConverted)
{
    // The same script function gives 5 for numbers and "ab" for strings, so the arguments must
    // arrive with the types they were sent with.
    EXPECT_EQ(value(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("add"), QVariantList{2, 3}}).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("add"), QVariantList{u"a"_s, u"b"_s}}),
              QVariant(QStringLiteral("ab")));
    // A map goes in and a map with a nested list comes back, which covers nested values in both
    // directions: x = 1 and y = 2 give the sum 3.
    const QVariantMap described =
        value(QStringLiteral("invokeMethod"),
              {kWindow, QStringLiteral("describe"), QVariantList{QVariantMap{{u"x"_s, 1}, {u"y"_s, 2}}}})
            .toMap();
    EXPECT_EQ(described.value(u"x"_s).toInt(), 1);
    EXPECT_EQ(described.value(u"sum"_s).toInt(), 3);
    EXPECT_EQ(described.value(u"list"_s).toList().value(1), QVariant(u"two"_s));
    // A function without a return value answers with an invalid QVariant and no fault; value() has
    // already checked the latter.
    EXPECT_FALSE(value(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("nothing")}).isValid());
    EXPECT_EQ(value(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("typed"), QVariantList{3, u"n"_s}}),
              QVariant(u"n3"_s));

    // The number of arguments is right but "x" cannot become a number, hence kValueNotAccepted.
    // One argument too few, or arguments that are not in a list, are kBadArguments.
    expectFault(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("typed"), QVariantList{u"x"_s, u"n"_s}},
                fault::kValueNotAccepted);
    expectFault(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("add"), QVariantList{1}}, fault::kBadArguments);
    expectFault(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("missing")}, fault::kNoSuchMember);
    expectFault(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("add"), 1}, fault::kBadArguments);
}

// QObject's own slots would take the window or an item away from under the
// application: they are not there for a script, the object stays.
TEST_F(BotTest, NothingThatDestroysAnObjectCanBeCalled)
{
    // A QPointer turns null when its object is destroyed, so these two can be checked afterwards
    // without touching freed memory.
    const QPointer<QQuickWindow> watched(window);
    const QPointer<QObject> button(window->findChild<QObject*>(QStringLiteral("button")));
    ASSERT_NE(button, nullptr);
    for (const auto& [path, function] : {std::pair{kWindow, "deleteLater"}, std::pair{at("button"), "deleteLater"},
                                         std::pair{kWindow, "destroyed"}, std::pair{at("button"), "destroyed"},
                                         std::pair{kWindow, "objectNameChanged"}, std::pair{kWindow, "destroy"}})
        expectFault(QStringLiteral("invokeMethod"), {path, QLatin1String(function)}, fault::kNoSuchMember);
    // deleteLater only posts an event. Delivering such events here makes a deletion that did get
    // through show up before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(watched, nullptr);
    EXPECT_NE(button, nullptr);
    EXPECT_EQ(value(QStringLiteral("existsAndVisible"), {kWindow}), QVariant(true));
    EXPECT_EQ(value(QStringLiteral("invokeMethod"), {kWindow, QStringLiteral("add"), QVariantList{2, 3}}).toInt(), 5);
}

TEST_F(BotTest, WindowSizesAndItemScalesStayWithinBounds)
{
    // Covers a size that is too large, a negative one, a number far beyond int, and one that is
    // not a number. Scales are bounded in both directions.
    for (const auto& [path, name, text] :
         {std::tuple{kWindow, "width", "100000"}, std::tuple{kWindow, "height", "-1"},
          std::tuple{kWindow, "minimumWidth", "1e30"}, std::tuple{kWindow, "width", "nan"},
          std::tuple{at("button"), "scale", "1e30"}, std::tuple{at("button"), "scale", "-1e30"}}) {
        const RpcResult answer =
            call(QStringLiteral("setStringProperty"), {path, QLatin1String(name), QLatin1String(text)});
        EXPECT_EQ(answer.faultCode, fault::kValueNotAccepted) << name << " " << text;
        // The fault has to name the property, so that a script's author can tell which value was
        // refused.
        EXPECT_TRUE(answer.faultText.contains(QLatin1String(name))) << answer.faultText.toStdString();
    }
    // Refused values must leave the old ones in place, not be cut to the nearest bound.
    EXPECT_EQ(window->width(), 400);
    EXPECT_EQ(property(at("button"), QStringLiteral("scale")), QStringLiteral("1"));

    // Ordinary values still go through, so the bounds are not simply refusing every write.
    value(QStringLiteral("setStringProperty"), {kWindow, QStringLiteral("width"), QStringLiteral("500")});
    value(QStringLiteral("setStringProperty"), {at("button"), QStringLiteral("scale"), QStringLiteral("2.5")});
    EXPECT_EQ(property(kWindow, QStringLiteral("width")), QStringLiteral("500"));
    EXPECT_EQ(property(at("button"), QStringLiteral("scale")), QStringLiteral("2.5"));
}

// Every call takes paths up to one length, and a fault quotes only the start
// of what it was sent, however long.
TEST_F(BotTest, LongPathsAreRefusedAlikeAndFaultsQuoteOnlyTheirStart)
{
    const QString longPath = kWindow + u'/' + QString(400000, u'x');
    const QString longFile = QString(2000, u'y') + QStringLiteral(".png");
    // The same overlong path goes to the calls that take one, and they must agree on the code. The
    // other entries are a long file name, a long address to drop, and a path of 1000 characters
    // below the window, which is short enough to be looked up.
    const std::vector<std::tuple<QString, QVariantList, int>> calls{
        {QStringLiteral("getStringProperty"), {longPath, QStringLiteral("width")}, fault::kNoSuchItem},
        {QStringLiteral("setStringProperty"), {longPath, QStringLiteral("width"), QStringLiteral("1")},
         fault::kNoSuchItem},
        {QStringLiteral("invokeMethod"), {longPath, QStringLiteral("add")}, fault::kNoSuchItem},
        {QStringLiteral("mouseClick"), {longPath}, fault::kNoSuchItem},
        {QStringLiteral("existsAndVisible"), {longPath}, fault::kNoSuchItem},
        {QStringLiteral("inputText"), {longPath, QStringLiteral("a")}, fault::kNoSuchItem},
        {QStringLiteral("takeScreenshot"), {kWindow, longFile}, fault::kFileRefused},
        {QStringLiteral("mouseDropUrls"), {at("dropTarget"), QVariantList{u"/"_s + QString(400000, u'z')}},
         fault::kBadArguments},
        {QStringLiteral("getStringProperty"), {kWindow + u'/' + QString(1000, u'w'), QStringLiteral("width")},
         fault::kNoSuchItem},
    };
    for (const auto& [method, params, code] : calls) {
        const RpcResult answer = call(method, params);
        EXPECT_EQ(answer.faultCode, code) << method.toStdString() << ": " << answer.faultText.left(300).toStdString();
        // The fault stays short even for an input of 400000 characters. The failure message above
        // cuts the text for the same reason.
        EXPECT_LT(answer.faultText.size(), 400) << method.toStdString();
    }
    // At 1000 characters the path is well formed and simply names nothing, so the answer is false;
    // the one of 400000 characters got a fault from the same call.
    EXPECT_EQ(value(QStringLiteral("existsAndVisible"), {kWindow + u'/' + QString(1000, u'w')}), QVariant(false));
}

TEST_F(BotTest, ADragMovesWhatIsUnderTheHeldButton)
{
    // No drag has begun yet, so there is nothing to end.
    expectFault(QStringLiteral("mouseEndDrag"), {at("dragEnd")}, fault::kNotPossible);
    value(QStringLiteral("mouseBeginDrag"), {at("handle")});
    // While the button is held, a second drag or a click is refused. Neither refusal may let go of
    // the first drag, which the next call still ends properly.
    expectFault(QStringLiteral("mouseBeginDrag"), {at("handle")}, fault::kNotPossible);
    expectFault(QStringLiteral("mouseClick"), {at("button")}, fault::kNotPossible);
    value(QStringLiteral("mouseEndDrag"), {at("dragEnd")});
    // The handle followed the pointer from its centre to the end's, 190
    // pixels, less what it took to pass the drag threshold.
    const double x = property(at("handle"), QStringLiteral("x")).toDouble();
    EXPECT_GT(x, 180);
    EXPECT_LE(x, 200);
    EXPECT_EQ(property(at("handle"), QStringLiteral("y")), QStringLiteral("150"));
    // Nothing stays held: a click afterwards is a click.
    value(QStringLiteral("mouseClick"), {at("button")});
    EXPECT_EQ(property(kWindow, QStringLiteral("clicks")), QStringLiteral("1"));
}

TEST_F(BotTest, DroppedUrlsReachTheDropAreaUnderThePoint)
{
    // An absolute path is turned into a file address and a full address is kept. The space stays
    // readable in what the scene records.
    EXPECT_EQ(value(QStringLiteral("mouseDropUrls"),
                    {at("dropTarget"), QVariantList{u"/tmp/a b.jpg"_s, u"file:///tmp/c.png"_s}}),
              QVariant(true));
    EXPECT_EQ(property(kWindow, QStringLiteral("dropped")), QStringLiteral("file:///tmp/a b.jpg file:///tmp/c.png"));
    // Nothing there takes a drop.
    EXPECT_EQ(value(QStringLiteral("mouseDropUrls"), {at("button"), QVariantList{u"/tmp/x.jpg"_s}}), QVariant(false));
    // A relative path has no fixed meaning for the application and is refused before any drop is
    // made.
    expectFault(QStringLiteral("mouseDropUrls"), {at("dropTarget"), QVariantList{u"relative/x.jpg"_s}},
                fault::kBadArguments);
}

// Names the format, so a file with PNG in its name but other contents does not load. On failure
// the image is empty, and the size checks of the callers catch it.
QImage readPng(const QString& file)
{
    QImage image;
    image.load(file, "PNG");
    return image;
}

TEST_F(BotTest, ScreenshotsShowTheWindowOrTheItemAsPng)
{
    value(QStringLiteral("takeScreenshot"), {kWindow, QStringLiteral("window.png")});
    const QImage shot = readPng(file(QStringLiteral("window.png")));
    // The window's own size, so the expected pixels below assume one image pixel per unit of the
    // scene. They are the red of the button and the #204060 of the background, as read in the
    // property test.
    ASSERT_EQ(shot.size(), QSize(400, 300));
    EXPECT_EQ(shot.pixelColor(60, 30), QColor(0xff, 0, 0));
    EXPECT_EQ(shot.pixelColor(390, 290), QColor(0x20, 0x40, 0x60));

    // The folder has to be there beforehand; a screenshot into a missing one is refused, as the
    // next test shows.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // An absolute path is accepted as long as it leads into the screenshot folder. The picture
    // then covers the item alone and is measured from its corner.
    value(QStringLiteral("takeScreenshot"), {at("dropTarget"), file(QStringLiteral("sub/item.png"))});
    const QImage item = readPng(file(QStringLiteral("sub/item.png")));
    ASSERT_EQ(item.size(), QSize(100, 80));
    EXPECT_EQ(item.pixelColor(50, 40), QColor(0xff, 0xff, 0));
}

TEST_F(BotTest, ScreenshotsGoNowhereButTheFolder)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.png"));
    // The link points to a file that does not exist yet. A check for existing files would miss it,
    // and writing through it would create the file outside.
    ASSERT_TRUE(QFile::link(outside, file(QStringLiteral("link.png"))));
    ASSERT_TRUE(QFile::link(elsewhere.path(), file(QStringLiteral("away"))));
    // Besides the ways out of the folder, the list holds a path with ".." that would end inside
    // it, a missing subfolder, another extension and an empty name. They all get the same code.
    for (const QString& name :
         {QStringLiteral("../outside.png"), QStringLiteral("sub/../../outside.png"), outside,
          file(QStringLiteral("x/../window.png")), QStringLiteral("missing/x.png"), QStringLiteral("x.jpg"),
          QStringLiteral("link.png"), QStringLiteral("away/outside.png"), QString()}) {
        const RpcResult answer = call(QStringLiteral("takeScreenshot"), {kWindow, name});
        EXPECT_TRUE(answer.isFault) << name.toStdString();
        EXPECT_EQ(answer.faultCode, fault::kFileRefused) << name.toStdString() << ": " << answer.faultText.toStdString();
    }
    EXPECT_FALSE(QFile::exists(outside));
    // Looks at the whole folder and not only at the expected name, so that a temporary file left
    // there is noticed too.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("window.png"))));
}

TEST_F(BotTest, FaultsAreKeptForGetErrorsAndTheApplicationGoesOn)
{
    expectFault(QStringLiteral("noSuchMethod"), {}, fault::kUnknownMethod);
    expectFault(QStringLiteral("mouseClick"), {5}, fault::kBadArguments);
    expectFault(QStringLiteral("mouseClick"), {at("hidden")}, fault::kNotPossible);
    // The faults come in the order in which they happened, with the name of the method in front.
    const QVariantList errors = value(QStringLiteral("getErrors")).toList();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].toString().startsWith(u"noSuchMethod: "_s)) << errors[0].toString().toStdString();
    EXPECT_TRUE(errors[1].toString().startsWith(u"mouseClick: argument 1 (path)"_s))
        << errors[1].toString().toStdString();
    EXPECT_TRUE(errors[2].toString().contains(at("hidden"))) << errors[2].toString().toStdString();
    // Reading the list empties it, so a script sees a fault once.
    EXPECT_EQ(value(QStringLiteral("getErrors")).toList(), QVariantList());

    value(QStringLiteral("mouseClick"), {at("button")});
    EXPECT_EQ(property(kWindow, QStringLiteral("clicks")), QStringLiteral("1"));

    // Only the latest errors are kept.
    for (int i = 0; i < spix::QtQmlBot::kMaxErrors + 5; ++i)
        call(QStringLiteral("getStringProperty"), {at("missing"), QString::number(i)});
    // Five more faults were raised than the list holds. Its size has to stay at the limit, with
    // the latest fault at the end.
    const QVariantList kept = value(QStringLiteral("getErrors")).toList();
    ASSERT_EQ(kept.size(), spix::QtQmlBot::kMaxErrors);
    EXPECT_TRUE(kept.back().toString().contains(at("missing"))) << kept.back().toString().toStdString();
}

TEST_F(BotTest, AWaitAnswersWithinItsLimits)
{
    EXPECT_EQ(value(QStringLiteral("wait"), {20}), QVariant(true));
    expectFault(QStringLiteral("wait"), {-1}, fault::kBadArguments);
    // One above the limit is refused and not shortened, so a script never waits for less time than
    // it asked for without being told.
    expectFault(QStringLiteral("wait"), {spix::QtQmlBot::kMaxWaitMs + 1}, fault::kBadArguments);
    expectFault(QStringLiteral("wait"), {u"10"_s}, fault::kBadArguments);
}

TEST_F(BotTest, ABotThatStopsAnswersTheCallsItHeld)
{
    // Started by hand and not through call(), which would return only with the answer. The test
    // has to go on while the call is still open.
    auto pending = std::async(std::launch::async, [this] { return client->call(QStringLiteral("wait"), {60000}); });
    // The call has reached the bot once its timer is running.
    ASSERT_TRUE(serveUntil([this] { return bot->findChildren<QTimer*>().size() == 1; }));
    // Destroying the bot must answer the open call. Otherwise the client would sit there until its
    // own time runs out.
    bot.reset();
    // Blocks this thread without running its event loop, so the answer must not need any further
    // event here.
    const auto answer = pending.get();
    ASSERT_TRUE(answer) << client->errorString().toStdString();
    EXPECT_TRUE(answer->isFault);
    EXPECT_EQ(answer->faultCode, fault::kNotPossible);
}

} // namespace
} // namespace uiautomation_test
