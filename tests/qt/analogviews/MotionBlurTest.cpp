// The motion blur's arrows under real gestures: the end handle stays under
// the pointer, blur points are added up to seven, selected by their start
// and listed in the history by their number.

#include "AnalogViewsFixture.h"

#include <QAbstractItemModel>
#include <testsupport/Popups.h>
#include <QTest>
#include <cmath>

namespace analogviews_test {
namespace {

class MotionBlurTest : public AnalogViewsFixture {
protected:
    void SetUp() override { start(QStringLiteral("MultiDirectionalBlur")); }
    QObject* blur() const { return contextObject("MotionBlurDecorationController"); }
    QAbstractItemModel* arrows() const { return qobject_cast<QAbstractItemModel*>(contextObject("MotionArrowsModel")); }
    int rowsWith(const char* role) const
    {
        QAbstractItemModel* model = arrows();
        const int key = model->roleNames().key(role);
        int count = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            count += model->index(row, 0).data(key).toBool() ? 1 : 0;
        return count;
    }
    bool shown(const QString& name) const
    {
        QQuickItem* found = part(name);
        return found && found->isVisible();
    }
    double halfDiagonal() const { return std::hypot(zoom->zoomedImageSize().width(), zoom->zoomedImageSize().height()) / 2; }
};

TEST_F(MotionBlurTest, TheMainArrowsEndHandleStaysUnderThePointer)
{
    const QPointF centre = centreOf(part(QStringLiteral("cpHandle-1")));
    // Directions in screen terms (y down), at lengths inside the arrow's range.
    struct Case {
        const char* name;
        QPointF direction;
        double halfDiagonals;
    };
    for (const Case c : {Case{"right", {1, 0}, 0.2}, Case{"down", {0, 1}, 0.3}, Case{"up and left", {-1, -1}, 0.25},
                         Case{"down and left", {-2, 1}, 0.4}}) {
        SCOPED_TRACE(c.name);
        const qsizetype before = steps().size();
        QQuickItem* end = part(QStringLiteral("endHandle-1"));
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(end->isVisible());
        const QPointF unit = c.direction / std::hypot(c.direction.x(), c.direction.y());
        const QPointF to = centre + unit * c.halfDiagonals * halfDiagonal();
        dragHandle(centreOf(end), to, 10);
        // The angle is kept in whole degrees: a degree along the arc, and a pixel.
        const double allowed = 1.0 + c.halfDiagonals * halfDiagonal() * std::sin(3.14159265 / 180);
        EXPECT_TRUE(waitFor([&] { return std::hypot(centreOf(end).x() - to.x(), centreOf(end).y() - to.y()) < allowed; })) << "the handle is at " << centreOf(end).x() << ", " << centreOf(end).y() << " for " << to.x() << ", "
            << to.y();
        ASSERT_EQ(steps().size(), before + 1);
        EXPECT_TRUE(steps().last().contains(QStringLiteral("Main Angle/Strength"))) << steps().last().toStdString();
    }
}

TEST_F(MotionBlurTest, UpToSevenBlurPointsEachSelectedByItsStartAndNamedByItsNumber)
{
    for (int point = 0; point < 8; ++point) {
        // As the panel's add button does.
        blur()->setProperty("isSelectEnabled", true);
        const QPointF at = onImage({0.15 + 0.1 * point, point % 2 ? 0.3 : 0.7});
        hover(at);
        clickAt(at);
        EXPECT_TRUE(waitFor([&] { return rowsWith("created") == std::min(point + 1, 7); }))
            << rowsWith("created") << " after point " << point + 1;
    }
    // The eighth was refused with a notice.
    EXPECT_FALSE(blur()->property("isSelectEnabled").toBool());
    testsupport::closeAllPopups();
    hover(centreOf(outputImage()));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("MotionBlurArrow6")); }));

    // Blur point 3: its start selects it; the ellipse and main arrow give way.
    QQuickItem* start3 = part(QStringLiteral("startHandle2"));
    ASSERT_NE(start3, nullptr);
    const qsizetype before = steps().size();
    const QPointF from = centreOf(start3);
    dragHandle(from, from + QPointF(25, 15));
    ASSERT_EQ(steps().size(), before + 1);
    EXPECT_TRUE(steps().last().endsWith(QStringLiteral("Center Position Blur Point 3"))) << steps().last().toStdString();
    EXPECT_TRUE(waitFor([&] { return std::abs(centreOf(start3).x() - from.x() - 25) < 2; }));
    EXPECT_FALSE(blur()->property("decorationVisible").toBool());
    EXPECT_EQ(rowsWith("active"), 1);
    EXPECT_TRUE(shown(QStringLiteral("endHandle2")));
    EXPECT_FALSE(shown(QStringLiteral("endHandle3")));
    EXPECT_FALSE(shown(QStringLiteral("endHandle-1")));

    QQuickItem* end3 = part(QStringLiteral("endHandle2"));
    dragHandle(centreOf(end3), centreOf(start3) + QPointF(0, -0.3 * halfDiagonal()));
    ASSERT_EQ(steps().size(), before + 2);
    EXPECT_TRUE(steps().last().endsWith(QStringLiteral("Angle/Strength Blur Point 3"))) << steps().last().toStdString();

    // The effect centre brings the ellipse back; the point keeps its arrow, not its end handle.
    const QPointF centre = centreOf(part(QStringLiteral("cpHandle-1")));
    hover(centre);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_TRUE(waitFor([&] { return blur()->property("decorationVisible").toBool(); }));
    EXPECT_EQ(rowsWith("active"), 0);
    EXPECT_TRUE(waitFor([&] { return !shown(QStringLiteral("endHandle2")) && shown(QStringLiteral("MotionBlurArrow2")); }));
    EXPECT_TRUE(shown(QStringLiteral("endHandle-1")));
    EXPECT_EQ(steps().size(), before + 2) << "a click is no step";
}

} // namespace
} // namespace analogviews_test
