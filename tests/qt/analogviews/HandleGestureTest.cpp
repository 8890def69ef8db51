// A decoration handle under real mouse gestures, over the bokeh filter and
// its controller: a drag moves the sharp zone of the render and is one undo
// step that undo takes back pixel for pixel; a click is none; a double click
// is one reset step; a press the scene takes away leaves no command open.

#include "AnalogViewsFixture.h"

#include <QMouseEvent>
#include <QTest>

namespace analogviews_test {
namespace {

class HandleGestureTest : public AnalogViewsFixture {
protected:
    void SetUp() override
    {
        start(QStringLiteral("FerrikBokehEllipse"));
        setSlider("bokehStrength", 100);
        centred = settledPicture();
        ASSERT_FALSE(centred.isNull());
        steps0 = steps().size();
    }
    QQuickItem* centreHandle() const { return part(QStringLiteral("cpHandle-1")); }
    QPointF centre() const { return toImage(centreOf(centreHandle())); }
    bool centreNear(QPointF p) const
    {
        return std::abs(centre().x() - p.x()) < 0.01 && std::abs(centre().y() - p.y()) < 0.01;
    }

    const QPointF corner{0.25, 0.3};
    QImage centred;
    qsizetype steps0 = 0;
};

TEST_F(HandleGestureTest, ADragMovesTheSharpZoneAsOneStepAndUndoGivesThePixelsBack)
{
    ASSERT_NE(centreHandle(), nullptr);

    dragHandle(centreOf(centreHandle()), onImage(corner), 12);
    EXPECT_TRUE(waitFor([&] { return centreNear(corner); }));
    const QImage moved = settledPicture();
    // Sharp where the centre went, blurred where it was.
    EXPECT_LT(2 * differenceAt(moved, plain, corner), differenceAt(centred, plain, corner));
    EXPECT_GT(differenceAt(moved, plain, {0.5, 0.5}), 2 * differenceAt(centred, plain, {0.5, 0.5}));
    ASSERT_EQ(steps().size(), steps0 + 1) << steps().join(" | ").toStdString();

    ASSERT_GE(differenceAt(moved, centred, {0.5, 0.5}, 4000), 1.0) << "the check below could not tell them apart";
    undo();
    EXPECT_TRUE(waitFor([&] { return centreNear({0.5, 0.5}); }));
    // A coarse render may pass for the settled one: the whole picture within a level.
    const auto sameAs = [](const QImage& expected) {
        return [expected](const QImage& p) { return differenceAt(p, expected, {0.5, 0.5}, 4000) < 1.0; };
    };
    waitForPicture(sameAs(centred));
    redo();
    EXPECT_TRUE(waitFor([&] { return centreNear(corner); }));
    waitForPicture(sameAs(moved));
}

TEST_F(HandleGestureTest, AClickIsNoStepAndADoubleClickIsOneResetStep)
{
    struct Case {
        const char* gesture;
        bool moveFirst; // a drag to the corner before the gesture
        qsizetype stepsAdded;
        QPointF endsAt;
    };
    for (const Case c : {Case{"click", false, 0, {0.5, 0.5}}, Case{"double click", true, 2, {0.5, 0.5}}}) {
        SCOPED_TRACE(c.gesture);
        const qsizetype before = steps().size();
        if (c.moveFirst) {
            dragHandle(centreOf(centreHandle()), onImage(corner));
            ASSERT_TRUE(waitFor([&] { return centreNear(corner); }));
        }
        const QPointF at = centreOf(centreHandle());
        if (c.moveFirst)
            doubleClick(at);
        else {
            hover(at);
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        }
        EXPECT_TRUE(waitFor([&] { return centreNear(c.endsAt); }));
        // A late second ending would show as a further step.
        ASSERT_TRUE(nextFrame());
        EXPECT_EQ(steps().size(), before + c.stepsAdded) << steps().join(" | ").toStdString();
    }
    EXPECT_TRUE(showsAgain(centred));
}

TEST_F(HandleGestureTest, APressTakenAwayMidDragLeavesNoCommandOpenForTheNextDrag)
{
    QQuickItem* handle = centreHandle();
    const QPointF from = centreOf(handle);
    const QPointF to = onImage(corner);
    hover(from);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * step / 8;
        QMouseEvent move(QEvent::MouseMove, at, window()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &move);
    }
    // Another item takes the pointer: the handle's press is cancelled, no release comes.
    outputImage()->grabMouse();
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, (from + (to - from) / 2).toPoint());
    outputImage()->ungrabMouse();
    EXPECT_EQ(steps().size(), steps0 + 1) << "the cut-short drag is its own step";

    dragHandle(centreOf(handle), onImage({0.7, 0.7}));
    EXPECT_TRUE(waitFor([&] { return centreNear({0.7, 0.7}); }));
    EXPECT_EQ(steps().size(), steps0 + 2) << steps().join(" | ").toStdString();
    undo();
    EXPECT_TRUE(waitFor([&] { return std::abs(centre().x() - 0.7) > 0.05; })) << "the second drag was no step of its own";
}

} // namespace
} // namespace analogviews_test
