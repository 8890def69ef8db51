// The palette module's own buttons in a window, driven by the pointer: their
// looks follow hover, press and check, and every image they name is among
// the module's resources.
#include <kestrel2/KestrelApplication.h>

#include <testsupport/QtMessageCapture.h>

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Serves events while it polls, so hover changes and animations move on, and returns as soon as
// the condition holds. The ten seconds are spent only on a failure.
bool eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// An image address of the module's resources, as a file of them.
bool shipped(const QVariant& source)
{
    // An address such as "qrc:/a.svg" loses its first three letters and becomes ":/a.svg", the
    // form in which QFile finds a resource.
    const QString address = source.toUrl().toString();
    return address.startsWith(QStringLiteral("qrc:/")) && QFile::exists(address.mid(3));
}

class PaletteButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The types and the import path have to be in place before loadData, which resolves
        // "import kestrel2.logic" while it loads. With this path the module is looked for under
        // qrc:/kestrel2/logic.
        KestrelApplication::registerViewTypes();
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.loadData(R"(
import QtQuick
import QtQuick.Window
import kestrel2.logic
Window {
    width: 400; height: 200; visible: true
    VelRoundButton { objectName: "round"; x: 10; y: 10 }
    VelButton { objectName: "button"; x: 60; y: 10; text: "Apply" }
    VelDropperButton { objectName: "dropper"; x: 160; y: 10 }
    VelButtonWithPressAnimation { objectName: "pressing"; x: 220; y: 10; width: 80; height: 30; text: "Press" }
    Rectangle { id: shadowed; x: 10; y: 100; width: 40; height: 40; color: "white" }
    VelDropShadow { objectName: "shadow"; anchors.fill: shadowed; source: shadowed }
}
)");
        // A mistake in the QML leaves no root object, so this stops the test before the window is
        // used.
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_TRUE(window);
        // The pointer events of the tests are sent to this window, so it has to be on screen
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // A driven view warns of nothing.
    void TearDown() override
    {
        // Runs after each test, also after one that failed, so a warning from loading the QML or
        // from any later step fails the test that caused it.
        for (const auto& [type, text] : messages.messages())
            EXPECT_NE(type, QtWarningMsg) << text.toStdString();
    }

    QQuickItem* item(const char* name) const { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    QPoint centre(QQuickItem* of) const
    {
        // QTest expects positions within the window, not within the item. The text button, 80 by
        // 24 at (60, 10), has its centre at (100, 22).
        return of->mapToScene(QPointF(of->width() / 2, of->height() / 2)).toPoint();
    }
    QObject* part(QQuickItem* of, const char* name) const { return of->findChild<QObject*>(QString::fromLatin1(name)); }

    // Declared before the engine, so the capture is already in place when the engine loads and
    // outlives it at the end.
    testsupport::QtMessageCapture messages;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

TEST_F(PaletteButtons, TheRoundButtonShowsItsFourStatesAndTellsItsNewIcon)
{
    QQuickItem* round = item("round");
    ASSERT_TRUE(round);
    QObject* ring = part(round, "roundButtonBackground");
    QObject* icon = part(round, "roundButtonIcon");
    QObject* tint = part(round, "roundButtonIconColour");
    ASSERT_TRUE(ring && icon && tint);
    EXPECT_EQ(round->width(), 32);
    EXPECT_TRUE(shipped(icon->property("source")));
    // Compares the state and all three colours in one go, so a poll succeeds only when they agree
    // at the same moment. The border colour belongs to a grouped property, which QQmlProperty can
    // read by its dotted name and QObject::property can't.
    const auto looks = [&](const char* state, const char* fill, const char* border, const char* iconColour) {
        return round->state() == state && ring->property("color").value<QColor>() == QColor(fill) &&
               QQmlProperty(ring, QStringLiteral("border.color")).read().value<QColor>() == QColor(border) &&
               tint->property("color").value<QColor>() == QColor(iconColour);
    };
    EXPECT_TRUE(looks("default", "transparent", "#414141", "#979797"));
    QTest::mouseMove(window, centre(round));
    EXPECT_TRUE(eventually([&] { return looks("hovered", "transparent", "#ffffff", "#ffffff"); }));
    // The pointer is still over the button after the click, so check and hover show together.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(round));
    EXPECT_TRUE(eventually([&] { return looks("selected&hovered", "#E0A11A", "#ffffff", "#ffffff"); }));
    // This corner lies outside all the items, so moving there ends the hover and leaves the check.
    QTest::mouseMove(window, QPoint(390, 190));
    EXPECT_TRUE(eventually([&] { return looks("selected", "#E0A11A", "#6F551F", "#ffffff"); }));

    // Disabling only dims the button; the check made above survives it.
    round->setEnabled(false);
    EXPECT_DOUBLE_EQ(round->opacity(), 0.4);
    EXPECT_EQ(round->state(), "selected");

    // The spy takes the signal by its text, since the button is defined in QML and has no C++
    // class to name here.
    QSignalSpy changed(round, SIGNAL(iconPathChanged()));
    const QString path = QStringLiteral("qrc:/kestrel2/logic/res/images/icon-fill.svg");
    round->setProperty("iconPath", path);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(round->property("iconPath").toUrl().toString(), path);
}

TEST_F(PaletteButtons, TheTextButtonsImageFollowsPressAndHoverInEachLook)
{
    QQuickItem* button = item("button");
    ASSERT_TRUE(button);
    QObject* background = part(button, "vel3-button-backgrount");
    ASSERT_TRUE(background);
    EXPECT_EQ(button->state(), "main");
    EXPECT_EQ(button->size(), QSizeF(80, 24));
    // Checks the end of the address for the look and the whole address for a shipped file, so a
    // right name with no image behind it fails too.
    const auto shows = [&](const char* image) {
        const QVariant source = background->property("source");
        return source.toUrl().toString().endsWith(QString::fromLatin1(image)) && shipped(source);
    };
    EXPECT_TRUE(shows("background-button-main-default.svg"));
    QTest::mouseMove(window, centre(button));
    EXPECT_TRUE(eventually([&] { return shows("background-button-main-hover.svg"); }));
    QTest::mousePress(window, Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(eventually([&] { return shows("background-button-main-on-click.svg"); }));
    // The pointer hasn't moved, so releasing goes back to the hover image, not the default one.
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(eventually([&] { return shows("background-button-main-hover.svg"); }));
    // Takes the hover off the button, since the looks below are expected with their default
    // images.
    QTest::mouseMove(window, QPoint(390, 190));

    for (const char* look : {"secondary", "tools", "outline", "grey"}) {
        button->setState(QString::fromLatin1(look));
        EXPECT_TRUE(shows(("background-button-" + std::string(look) + "-default.svg").c_str())) << look;
    }
    // Stands outside the loop because its image doesn't follow the "background-button-<look>"
    // pattern, and because it also changes the height and the label's colour.
    button->setState(QStringLiteral("selective"));
    EXPECT_TRUE(shows("background-kestrel-tool-button-default.svg"));
    EXPECT_EQ(button->height(), 18);
    QObject* label = part(button, "velButtonLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("white"));
    // Going back to "main" must restore both the height and the colour, so nothing of the last
    // look may stick.
    button->setState(QStringLiteral("main"));
    EXPECT_EQ(button->height(), 24);
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("#1b1b1b"));
}

TEST_F(PaletteButtons, TheDropperChangesItsIconWhenCheckedAndThePressedButtonShrinks)
{
    QQuickItem* dropper = item("dropper");
    ASSERT_TRUE(dropper);
    QObject* picker = part(dropper, "dropperIcon");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->property("source").toUrl().toString().endsWith("color-picker.svg"));
    EXPECT_TRUE(shipped(picker->property("source")));
    // The click checks the dropper, and the change of state brings the change of icon with it.
    // Both icons are checked as shipped, since a wrong address would show only in that one state.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(dropper));
    EXPECT_TRUE(eventually([&] { return dropper->state() == "selected"; }));
    EXPECT_TRUE(picker->property("source").toUrl().toString().endsWith("color-picker-selected.svg"));
    EXPECT_TRUE(shipped(picker->property("source")));

    QQuickItem* pressing = item("pressing");
    ASSERT_TRUE(pressing);
    const QPoint at = centre(pressing);
    // The button is held down while the scale is watched. The first poll has to catch a value
    // between 0.9 and 1.0, which proves an animation and not a jump.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // On its way down, then at the pressed scale.
    EXPECT_TRUE(eventually([&] { return pressing->scale() < 1.0 && pressing->scale() > 0.9; }));
    EXPECT_TRUE(eventually([&] { return pressing->scale() == 0.9; }));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    // The scale must come back to exactly 1.0, or the button would stay slightly small after each
    // press.
    EXPECT_TRUE(eventually([&] { return pressing->scale() == 1.0; }));

    QQuickItem* shadow = item("shadow");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->property("radius").toReal(), 5.0);
    EXPECT_EQ(shadow->property("samples").toInt(), 10);
    EXPECT_EQ(shadow->property("verticalOffset").toReal(), 2.0);
    // Qt reads eight digits with the alpha first, so this is black at 0x80 of 0xff, about half
    // transparent.
    EXPECT_EQ(shadow->property("color").value<QColor>(), QColor("#80000000"));
}

} // namespace
