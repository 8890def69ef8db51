// The border variation of a stacked filter (the analog application's
// frames) in that application's own right panel: a draw and a typed number
// are each one step named after the parameter, also when the number equals
// one an undo took back.
#include "StackEditorsFixture.h"

#include "ControlsScene.h"

#include <QTest>

namespace fixededitors_test {
namespace {

using parameditors_test::firstBelow;
using parameditors_test::historySteps;

// Each edit goes through the real window, by a mouse press on the button or key events into the
// number field, so the row, its field and the history are tested together rather than the
// controller alone.
class VaryBorderStackTest : public parameditors_test::StackEditorsFixture {
protected:
    VaryBorderStackTest() : StackEditorsFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}
    // Replaces the whole number: the press gives the field the focus, Ctrl+A selects the old
    // digits so that the typed ones overwrite them, and Return commits. Without the selection the
    // new digits would be inserted into the old number.
    void type(QQuickItem* field, const QString& text)
    {
        pressAt(centreOf(field));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        widgets_test::typeText(window(), text);
        QTest::keyClick(window(), Qt::Key_Return);
    }
};

TEST_F(VaryBorderStackTest, ADrawAndATypedNumberAreEachOneStepOfTheParameter)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("FerrikFrames")));
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) { return c->objectName() == "varyBorderWidget"; });
    ASSERT_NE(row, nullptr);
    QQuickItem* field = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "txtField"; });
    QQuickItem* button = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "varyButton"; });
    ASSERT_NE(field, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(restsInView(button));
    const int before = historySteps(*history).size();
    const QImage original = settled();

    pressAt(centreOf(button));
    ASSERT_TRUE(stepsBecome(before + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_TRUE(historySteps(*history).last().endsWith("Vary Border")) << historySteps(*history).last().toStdString();
    const int drawn = field->property("text").toInt();
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 9999);

    // The typed number has to differ from the drawn one, or typing it would change nothing and no
    // step could be expected: a draw of 1234 gives 4321, any other draw gives 1234.
    const QString typed = QString::number(drawn == 1234 ? 4321 : 1234);
    type(field, typed);
    ASSERT_TRUE(stepsBecome(before + 2)) << historySteps(*history).join(", ").toStdString();
    EXPECT_EQ(row->property("value").toString(), typed);
    history->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("value").toInt() == drawn; }, 5000));
    EXPECT_EQ(field->property("text").toInt(), drawn);
    // The same text goes in a second time, after the undo has put the drawn number back in the row
    // and the field.
    type(field, typed);
    EXPECT_TRUE(stepsBecome(before + 2)) << "the number the undo took back is sent again";
    EXPECT_EQ(row->property("value").toString(), typed);
    EXPECT_NE(settled(), original) << "the frame follows the number";
}

} // namespace
} // namespace fixededitors_test
