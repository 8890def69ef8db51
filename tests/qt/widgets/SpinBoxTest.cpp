// The exposure spin box: the value with its unit while idle, the bare value
// while edited, the typed text on Return or on leaving, the arrow pictures.
#include "WidgetsFixture.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

namespace widgets_test {
namespace {

// Each test gets a fresh box with value 2 and a button that can take the focus away. The scene's
// typed array records the text of every editingFinished, so tests can check how often it was sent
// as well as what it carried. The handler doesn't write the box's value.
class SpinBoxTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        scene(R"(
            VelSpinBox {
                objectName: "box"
                x: 20; y: 20; width: 60; height: 18
                from: 0; to: 10; value: 2
                // As on a desktop; the offscreen platform has no hover effects.
                hoverEnabled: true
                property var typed: []
                onEditingFinished: (text) => typed.push(text)
            }
            Button { objectName: "other"; y: 100 })");
        box = item(QStringLiteral("box"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_NE(box, nullptr);
        input = box->property("contentItem").value<QQuickItem*>();
        units = item(QStringLiteral("spinBoxUnits"));
        ASSERT_NE(input, nullptr);
        ASSERT_NE(units, nullptr);
        shown = qobject_cast<QQuickWindow*>(window.get());
    }
    // The texts come in the order they were reported, so comparing the whole list also catches a
    // missing or repeated report.
    QStringList typed() const { return box->property("typed").toStringList(); }

    QQuickItem* box = nullptr;
    QQuickItem* input = nullptr;
    QQuickItem* units = nullptr;
    QQuickWindow* shown = nullptr;
};

TEST_F(SpinBoxTest, IdleShowsTheValueAndUnitFocusedTheBareValue)
{
    // The field's colour is one that only module app's Constants names.
    auto* background = box->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->property("color").value<QColor>(), QColor(QStringLiteral("#2a2a2a")));
    // Idle, only the overlay is seen; the field's own text is drawn clear.
    EXPECT_EQ(units->property("text").toString(), QStringLiteral("2 Ev"));
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(input->property("color").value<QColor>().alpha(), 0);
    // Focus swaps the two texts: the overlay with the unit goes and the field's own text, clear
    // until now, gets a visible colour.
    input->forceActiveFocus();
    EXPECT_FALSE(units->isVisible());
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("2"));
    EXPECT_EQ(input->property("color").value<QColor>(), QColor(QStringLiteral("#979797")));
    // Leaving the field keeps the value.
    item(QStringLiteral("other"))->forceActiveFocus();
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(box->property("value").toInt(), 2);
    EXPECT_EQ(units->property("text").toString(), QStringLiteral("2 Ev"));
    // Leaving reports the text even though nothing was typed, and does so once.
    EXPECT_EQ(typed(), QStringList{QStringLiteral("2")});
    // The space belongs to the overlay's format rather than to the unit, so an empty unit still
    // leaves it after the number.
    box->setProperty("units", QString());
    EXPECT_EQ(units->property("text").toString(), QStringLiteral("2 "));
    box->setProperty("editable", false);
    EXPECT_TRUE(input->property("readOnly").toBool());
    EXPECT_EQ(units->property("text").toString(), QStringLiteral("2 "));
}

TEST_F(SpinBoxTest, ReturnAndLeavingReportTheTypedText)
{
    input->forceActiveFocus();
    // Selecting everything first makes the 7 replace the 2 instead of joining it.
    QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown, '7');
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_EQ(typed(), QStringList{QStringLiteral("7")});
    // Return leaves the focus in the field, so Backspace removes the 7 and the 5 stands alone.
    // Losing the focus then reports it without another Return.
    QTest::keyClick(shown, Qt::Key_Backspace);
    QTest::keyClick(shown, '5');
    item(QStringLiteral("other"))->forceActiveFocus();
    EXPECT_EQ(typed(), (QStringList{QStringLiteral("7"), QStringLiteral("5")}));
    // Only the unit is checked, since the handler in this scene records the text and sets no
    // value.
    EXPECT_TRUE(units->property("text").toString().endsWith(QStringLiteral(" Ev")));
}

TEST_F(SpinBoxTest, ArrowPicturesFollowPressedBeforeHovered)
{
    auto* up = box->property("up").value<QObject*>();
    auto* upIndicator = up->property("indicator").value<QQuickItem*>();
    auto* down = box->property("down").value<QObject*>();
    auto* downIndicator = down->property("indicator").value<QQuickItem*>();
    const QString folder = QStringLiteral("qrc:/app/res/images/controls/SpinBox/");
    EXPECT_EQ(upIndicator->property("source").toUrl().toString(), folder + "Button-Step-ArrowUp.svg");
    // Arrowdown has a small d where ArrowUp has a capital U. Resource paths are case-sensitive, so
    // the names must be kept exactly so.
    EXPECT_EQ(downIndicator->property("source").toUrl().toString(), folder + "Button-Step-Arrowdown.svg");
    EXPECT_EQ(upIndicator->height(), 9);
    EXPECT_EQ(upIndicator->width(), 12);
    // The point (6, 4) is about the middle of an indicator 12 wide and 9 high.
    const QPoint onUp = upIndicator->mapToScene({6, 4}).toPoint();
    QTest::mouseMove(shown, onUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return up->property("hovered").toBool(); }));
    EXPECT_EQ(upIndicator->property("source").toUrl().toString(), folder + "Button-Step-ArrowUp-Hovered.svg");
    // The pointer is still over the arrow, so hovered and pressed hold together and the pressed
    // picture must win.
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, onUp);
    EXPECT_EQ(upIndicator->property("source").toUrl().toString(), folder + "Button-Step-ArrowUp-Pressed.svg");
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, onUp);
    // One press and release moves the value by one, from 2 to 3, and the overlay follows.
    EXPECT_EQ(box->property("value").toInt(), 3);
    EXPECT_EQ(units->property("text").toString(), QStringLiteral("3 Ev"));
    const QPoint onDown = downIndicator->mapToScene({6, 4}).toPoint();
    // No wait for hovering is needed here, because only the pressed picture is checked.
    QTest::mouseMove(shown, onDown);
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, onDown);
    EXPECT_EQ(downIndicator->property("source").toUrl().toString(), folder + "Button-Step-Arrowdown-Pressed.svg");
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, onDown);
    EXPECT_EQ(box->property("value").toInt(), 2);
    // The source checks compare addresses alone; this shows that the up arrow's current picture
    // really loads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return upIndicator->property("status").toInt() == 1; }));
}

} // namespace
} // namespace widgets_test
