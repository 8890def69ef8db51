/*
 * Exercises the small service objects behind the user interface: the background colour choice, the
 * global event filter, the memory log, the text-edit flag, the translator and the help links. The
 * objects are built directly and judged by their getters, their signals, the values they leave in
 * a QSettings store or the Qt messages they print. Stores come from freshStore, which gives a new
 * ini file per call, so one test's values cannot reach another.
 */
#include "TestEnvironment.h"

#include <settings/BackgroundColorManager.h>
#include <common/GlobalEventNotifier.h>
#include <common/MemoryLogController.h>
#include <common/TextEditStateController.h>
#include <common/TranslationController.h>
#include <common/UrlGenerator.h>
#include <settings/Settings.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ui::common::BackgroundColorManager;

// The settings object is built from the store, and members are built in declaration order, so the
// store has to stay declared first.
class Background : public testing::Test {
protected:
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
    ui::settings::Settings settings{*store, QStringLiteral("hdrlumo")};
};

// The palette is white at index 0, #979797 at 1, #414141 at 2 and black at 3. An empty store
// starts at index 2, so the first step gives 3 and the next wraps to 0; the index reached is
// stored after each step.
TEST_F(Background, FirstStartCyclesAndRemembers)
{
    BackgroundColorManager manager(settings);
    EXPECT_EQ(manager.backgroundColor(), QColor("#414141"));
    QSignalSpy changed(&manager, &BackgroundColorManager::backgroundColorChanged);
    manager.selectNextColor();
    EXPECT_EQ(manager.backgroundColor(), QColor("#000000"));
    EXPECT_EQ(store->value("lastUsedbackground").toInt(), 3);
    manager.selectNextColor();
    EXPECT_EQ(manager.backgroundColor(), QColor("#FFFFFF"));
    EXPECT_EQ(store->value("lastUsedbackground").toInt(), 0);
    // White is already current and #123456 is not in the palette, so neither call signals and the
    // count stays at the two steps above.
    manager.setBackgroundColor(QColor("#FFFFFF"));
    manager.setBackgroundColor(QColor("#123456"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(Background, StoredChoiceAndLastColourAtStart)
{
    struct Case {
        QVariant lastUsed;
        QVariant setting;
        const char* expected;
    };
    // Setting 4 means the last used colour, so {1, 4} gives index 1. A last used index of 7 is out
    // of range and falls back to dark grey, while {7, 0} ignores it because the setting names
    // white outright. The text "x" with setting 9 ends at dark grey too, not at index 0.
    const Case cases[] = {
        {0, 3, "#000000"}, {1, 4, "#979797"}, {7, QVariant(), "#414141"}, {7, 0, "#FFFFFF"}, {"x", 9, "#414141"},
    };
    for (const auto& c : cases) {
        store->clear();
        if (c.lastUsed.isValid())
            store->setValue("lastUsedbackground", c.lastUsed);
        if (c.setting.isValid())
            store->setValue("backgroundSetting", c.setting);
        BackgroundColorManager manager(settings);
        EXPECT_EQ(manager.backgroundColor(), QColor(c.expected)) << c.lastUsed.toString().toStdString();
    }
}

TEST_F(Background, ChoiceModelRows)
{
    BackgroundColorManager manager(settings);
    QAbstractListModel* rows = manager.controller()->model();
    ASSERT_EQ(rows->rowCount(), 5);
    // Qt::UserRole is 256, so 257 is the first custom role, the name, and 258 the second, the
    // colour.
    EXPECT_EQ(rows->data(rows->index(2), 257).toString(), "Dark Gray");
    EXPECT_EQ(rows->data(rows->index(2), 258).value<QColor>(), QColor("#414141"));
    // Row 4 is the last used colour and has no fixed colour to show; it is also the choice when
    // nothing is stored.
    EXPECT_FALSE(rows->data(rows->index(4), 258).isValid());
    EXPECT_EQ(manager.controller()->currentIndex(), 4);
}

class FakeMouse {
public:
    // Calls the filter directly, so no event loop or installed filter is needed; the target is a
    // throwaway object.
    static void send(QObject& filter, QEvent::Type type, QPointF global)
    {
        QMouseEvent event(type, QPointF(1, 1), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QObject target;
        filter.eventFilter(&target, &event);
    }
};

TEST(GlobalEventNotifier, PressAndClickOncePerEvent)
{
    ui::common::GlobalEventNotifier notifier;
    QSignalSpy presses(&notifier, &ui::common::GlobalEventNotifier::mousePressDetected);
    QSignalSpy clicks(&notifier, &ui::common::GlobalEventNotifier::mouseClickDetected);
    FakeMouse::send(notifier, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks.count(), 0);
    // One press delivered to three nested items.
    for (int i = 0; i < 3; ++i)
        FakeMouse::send(notifier, QEvent::MouseButtonPress, {10.5, 20.4});
    for (int i = 0; i < 3; ++i)
        FakeMouse::send(notifier, QEvent::MouseButtonRelease, {10.5, 20.4});
    ASSERT_EQ(presses.count(), 1);
    // Positions are rounded, not cut: 10.5 becomes 11 and 20.4 becomes 20.
    EXPECT_EQ(presses[0][0].toPoint(), QPoint(11, 20));
    EXPECT_EQ(clicks.count(), 1);
    FakeMouse::send(notifier, QEvent::MouseButtonPress, {30, 30});
    FakeMouse::send(notifier, QEvent::MouseMove, {40, 40});
    // The same position as two events earlier counts again because a move came between: one press
    // from the loop plus two here makes three.
    FakeMouse::send(notifier, QEvent::MouseButtonPress, {30, 30});
    EXPECT_EQ(presses.count(), 3);
    QEvent other(QEvent::KeyPress);
    QObject target;
    // Returning false lets Qt pass the event on to its target; true would swallow it.
    EXPECT_FALSE(notifier.eventFilter(&target, &other));
}

// Views slide only once the person has acted: a press of a mouse button or
// of a key, not a move or a release.
TEST(GlobalEventNotifier, PersonActsWithAPressOfAButtonOrAKey)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        bool acts;
    };
    const Case cases[] = {{"move", QEvent::MouseMove, false},
                          {"release", QEvent::MouseButtonRelease, false},
                          {"mouse press", QEvent::MouseButtonPress, true},
                          {"key press", QEvent::KeyPress, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::common::GlobalEventNotifier notifier;
        QSignalSpy acted(&notifier, &ui::common::GlobalEventNotifier::personActedChanged);
        EXPECT_FALSE(notifier.hasPersonActed());
        QObject target;
        for (int i = 0; i < 2; ++i) {
            if (c.type == QEvent::KeyPress) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
                EXPECT_FALSE(notifier.eventFilter(&target, &key));
            } else {
                // The second event lies one pixel further, at 11 instead of 10, so it is not taken
                // for a repeat of the first; the signal must still come once.
                FakeMouse::send(notifier, c.type, {10.0 + i, 10.0});
            }
        }
        EXPECT_EQ(notifier.hasPersonActed(), c.acts);
        EXPECT_EQ(acted.count(), c.acts ? 1 : 0);
    }
}

TEST(MemoryLog, IntervalFallsBackForBadValues)
{
    auto store = uiservices_test::freshStore();
    struct Case {
        QVariant stored;
        int expected;
    };
    // 1800000 ms is 30 minutes. Numbers stored as text are accepted, since an ini file hands
    // values back as strings; zero and negative values fall back, as a QTimer with interval 0
    // fires on every pass of the event loop.
    const Case cases[] = {{QVariant(), 1800000}, {60000, 60000}, {"60000", 60000}, {"often", 1800000},
                          {0, 1800000},          {-5, 1800000}};
    for (const auto& c : cases) {
        store->remove("memoryUsageLoggingTimeMs");
        if (c.stored.isValid())
            store->setValue("memoryUsageLoggingTimeMs", c.stored);
        const auto timer = ui::common::createMemoryLoggingTimer(*store);
        EXPECT_EQ(timer->interval(), c.expected) << c.stored.toString().toStdString();
        EXPECT_TRUE(timer->isActive());
        EXPECT_FALSE(timer->isSingleShot());
    }
}

TEST(MemoryLog, LineHasTwoDecimals)
{
    testsupport::QtMessageCapture capture;
    ui::common::MemoryLogController::logMemoryUsage();
    const auto messages = capture.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, QtInfoMsg);
    EXPECT_TRUE(QRegularExpression("^Application memory usage is \\d+\\.\\d\\d MB$").match(messages[0].second).hasMatch())
        << messages[0].second.toStdString();
}

TEST(TextEditState, ChangesOnlyOnNewValueAndPublishesItsName)
{
    ui::TextEditStateController controller;
    QSignalSpy spy(&controller, &ui::TextEditStateController::isEditingInProgressChanged);
    controller.setIsEditingInProgress(true);
    controller.setIsEditingInProgress(true);
    EXPECT_EQ(spy.count(), 1);
    // Declared after the controller, the engine is destroyed first, so its context does not
    // outlive the object it points to.
    QQmlEngine engine;
    controller.registerContextProperty(engine, QStringLiteral("TextEditStateContoller"));
    EXPECT_EQ(engine.rootContext()->contextProperty("TextEditStateContoller").value<QObject*>(), &controller);
}

TEST(Translation, MissingFileLogsZero)
{
    // The capture has to exist before the translator, which logs while it is constructed.
    testsupport::QtMessageCapture capture;
    ui::TranslationController translator(QStringLiteral("xx"));
    EXPECT_TRUE(translator.isEmpty());
    EXPECT_TRUE(capture.contains(QtDebugMsg, "Translation ID:"));
    EXPECT_TRUE(capture.contains(QtDebugMsg, ":/localizations/VelZuradezudi_xx.qm"));
    EXPECT_TRUE(capture.contains(QtDebugMsg, "was loaded :  0"));
}

TEST(UrlGenerator, HelpLinksExpanded)
{
    const auto document = QJsonDocument::fromJson(R"({"urls":{"helpMenu":{
        "userGuideLink":"https://www.orv.example/en/redirect/%1/userguide",
        "faqLink":"https://www.orv.example/en/redirect/%1/support-home",
        "onlineSupportLink":"https://www.orv.example/en/redirect/%1/support-request",
        "orvAcademyLink":"https://www.orv.example/en/redirect/%1/learn"}}})");
    ui::UrlGenerator generator(document);
    const QJsonObject links = generator.helpLinks();
    ASSERT_EQ(links.size(), 4);
    EXPECT_TRUE(links["userGuideLink"].toString().endsWith("/en/redirect/Vel7/userguide"));
    EXPECT_TRUE(links["faqLink"].toString().endsWith("/en/redirect/Vel7/support-home"));
    EXPECT_TRUE(links["onlineSupportLink"].toString().endsWith("/en/redirect/Vel7/support-request"));
    EXPECT_TRUE(links["orvAcademyLink"].toString().endsWith("/en/redirect/Vel7/learn"));
    // Neither the shop nor the non-destructive guide has an entry in the document, yet both come
    // out with the same Vel7 part.
    EXPECT_TRUE(generator.shop().endsWith("/en/redirect/Vel7/shop"));
    EXPECT_TRUE(generator.userGuideNondestrutive().endsWith("/en/redirect/Vel7/userguide/non-destructive"));

    QSignalSpy spy(&generator, &ui::UrlGenerator::helpLinksChanged);
    generator.setHelpLinks(links);
    EXPECT_EQ(spy.count(), 0);
    generator.setHelpLinks({});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(ui::UrlGenerator(QJsonDocument::fromJson(R"({"urls":{}})")).helpLinks().isEmpty());
}

} // namespace
