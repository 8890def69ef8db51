// Handles of the zoom-and-rotate blur, the double exposure and the multilens
// dragged with the real mouse: the handle follows the pointer, the render
// follows the handle, each drag is one undo step and undo gives the pixels
// back.

#include "AnalogViewsFixture.h"

#include <QLineF>
#include <QUrl>
#include <cmath>
#include <filesystem>

namespace analogviews_test {
namespace {

class OnImageDragsTest : public AnalogViewsFixture {
protected:
    // The scene point of the handle's middle, as it stands now.
    QPointF handleAt(const QString& objectName, const QString& under = QString()) const
    {
        QQuickItem* view = under.isEmpty() ? nullptr : part(under);
        QQuickItem* handle = view ? findItem(view, objectName) : part(objectName);
        return handle ? centreOf(handle) : QPointF(-1, -1);
    }
    // The drag is one step, the render changed, and undo gives it back.
    void expectOneStepUndoneToThePixels(qsizetype before, const QImage& previous)
    {
        EXPECT_EQ(steps().size(), before + 1) << steps().join(" | ").toStdString();
        EXPECT_GT(differenceAt(settledPicture(), previous, {0.5, 0.5}, 4000), 0) << "the render did not follow";
        undo();
        EXPECT_TRUE(showsAgain(previous));
    }
};

TEST_F(OnImageDragsTest, AZoomAndRotateHandleTurnsWithThePointerAsOneStep)
{
    start(QStringLiteral("FerrikMotionBlurZoomRotate"));
    const QString name = QStringLiteral("cpHandle0");
    ASSERT_NE(part(name), nullptr);
    const QImage previous = settledPicture();
    const qsizetype before = steps().size();

    // A sixth of a turn round the centre.
    const QPointF centre = handleAt(QStringLiteral("zoomAndRotateCenterHandle"));
    const QLineF from(centre, handleAt(name));
    ASSERT_GT(from.length(), 10);
    QLineF to = from;
    to.setAngle(from.angle() + 60);
    dragHandle(from.p2(), to.p2(), 16);
    EXPECT_TRUE(waitFor([&] {
        const qreal off = QLineF(centre, handleAt(name)).angleTo(to);
        return off < 3 || off > 357;
    }))
        << "the handle stands at " << QLineF(centre, handleAt(name)).angle() << " degrees, not " << to.angle();
    expectOneStepUndoneToThePixels(before, previous);
}

TEST_F(OnImageDragsTest, ADoubleExposureCornerStaysUnderThePointerAndSpreadsTheSecondExposure)
{
    start(QStringLiteral("DoubleExposure"));
    setSlider("exposureOpacity", 100);
    setSlider("scaleFactor", 1);
    const std::filesystem::path second = widgets_test::generatedPhoto(folder / "second", "jpeg", "300x200");
    QObject* exposure = contextObject("DoubleExposureController");
    exposure->setProperty("secondExposureUrl", QUrl::fromLocalFile(QString::fromStdString(second.string())));
    ASSERT_TRUE(waitFor([&] { return exposure->property("isSecondExposureSelected").toBool(); }));
    // The bottom-right corner of a frame of 30 % of the sides.
    const QString rectangle = QStringLiteral("DoubleExposureRectangle");
    QString corner;
    ASSERT_TRUE(waitFor([&] {
        for (int id = 0; id < 4; ++id) {
            const QPointF at = toImage(handleAt(QStringLiteral("cpHandle%1").arg(id), rectangle));
            if (std::abs(at.x() - 0.65) < 0.02 && std::abs(at.y() - 0.65) < 0.02)
                corner = QStringLiteral("cpHandle%1").arg(id);
        }
        return !corner.isEmpty();
    })) << "no corner handle at the frame's bottom right";
    const auto cornerAt = [&] { return toImage(handleAt(corner, rectangle)); };
    const QImage previous = settledPicture();
    const qsizetype before = steps().size();

    // Out along the diagonal to a frame of half the sides: the corner follows
    // the pointer, since the frame's size is the pointer's distance in half
    // diagonals of the photograph.
    dragHandle(onImage(cornerAt()), onImage({0.75, 0.75}), 12);
    EXPECT_TRUE(waitFor([&] {
        return std::abs(cornerAt().x() - 0.75) < 0.01 && std::abs(cornerAt().y() - 0.75) < 0.01;
    })) << "the corner is at " << cornerAt().x() << ", " << cornerAt().y();
    expectOneStepUndoneToThePixels(before, previous);
}

TEST_F(OnImageDragsTest, ASubImageDraggedChangesItsOwnCellOnly)
{
    start(QStringLiteral("Multilens"));
    panelSettled();
    // Four cells, two by two.
    click(item(QStringLiteral("LensLayoutButton_4")));
    QObject* lens = contextObject("MultilensController");
    ASSERT_TRUE(waitFor([&] { return lens->property("selectedLayout").toInt() == 4; }));
    const QPointF cell(0.75, 0.25);
    hover(onImage(cell));
    QQuickItem* handle = nullptr;
    ASSERT_TRUE(waitFor([&] {
        handle = part(QStringLiteral("multilensCenterHandle"));
        return handle && handle->isVisible() && toImage(centreOf(handle)).x() > 0.5
               && toImage(centreOf(handle)).y() < 0.5;
    })) << "no frame in the top right cell";
    const QImage previous = settledPicture();
    const qsizetype before = steps().size();

    const QPointF from = centreOf(handle);
    dragHandle(from, from + (onImage({0.1, 0.1}) - onImage({0, 0})), 10);
    EXPECT_TRUE(waitFor([&] { return QLineF(centreOf(handle), from).length() > 10; })) << "the sub-image stayed";
    const QImage moved = settledPicture();
    EXPECT_GT(differenceAt(moved, previous, cell, 30), 1.0);
    for (const QPointF other : {QPointF(0.25, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)})
        EXPECT_EQ(differenceAt(moved, previous, other, 30), 0.0) << other.x() << "," << other.y();
    EXPECT_EQ(steps().size(), before + 1) << steps().join(" | ").toStdString();
    undo();
    EXPECT_TRUE(showsAgain(previous));
}

} // namespace
} // namespace analogviews_test
