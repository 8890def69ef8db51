// The curve item in a window over a real levels-and-curves controller: its
// handles follow the model, a click adds a point that a drag moves, and the
// painted curve is the channel's; and the editor's limits on points.
#include "QmlScene.h"

#include "../vel4/corrections/ControllerServices.h"
#include "GeneralProcessingEngine.h"

#include "curve/CurveQuickItem.h"
#include "curve/LACConfiguration.h"
#include "curve/LACController.h"
#include "curve/LACPath.h"
#include "history/HistoryCommandController.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QImage>
#include <QJsonObject>
#include <boost/optional/optional_io.hpp>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace qmlitems_test {
namespace {

using ui::curve::LACController;
using ui::curve::LACModel;

constexpr int kRgb = 3;
constexpr int kRed = 0;

// A levels-and-curves editor of the dynamic filters whose owner is a real
// correction controller of its own (without one its gestures do nothing).
class Editor : public LACController {
public:
    Editor()
        : LACController(ui::curve::readLACConfiguration(QStringLiteral("LACParametes.json")),
                        std::make_shared<ui::history::HistoryCommandController>(nullptr, QJsonDocument()), QString())
    {
        corrections_test::configureApplication(corrections_test::applicationOf(corrections_test::ApplicationType::HDRLumo));
        services = std::make_unique<corrections_test::ControllerServices>(
            root.path() / "services",
            std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts));
        corrections = services->makeController(QJsonDocument(QJsonObject{{"Corrections", QJsonObject()}}));
        setCorrectionController(corrections);
    }

private:
    testsupport::TestRoot root;
    corrections_test::EngineParts parts;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<VelCorrectionController> corrections;
};

// An item of 213 pixels with handles of 13: curve points span 200 pixels,
// the line is inset by 6.
const QByteArray kCurveScene = R"(
    import QtQuick
    import CurveQuickItem 1.0
    Item {
        width: 213; height: 213
        CurveQuickItem {
            objectName: "curve"
            anchors.fill: parent
            curveModel: testModel
            lacController: testController
            curveColor: "red"
            handle: Component {
                Rectangle {
                    property int customID: -1
                    property int handleSize: 0
                    property int channel: -1
                    property var lacController: null
                    property int filterIndex: -2
                    objectName: "handle" + customID
                    width: handleSize; height: handleSize
                    color: "transparent"
                }
            }
        }
    })";

class CurveItem : public testing::Test {
protected:
    CurveItem() : scene(kCurveScene, {{"testModel", &controller.model()}, {"testController", &controller}}) {}

    QQuickItem* handle(int index) const { return scene.item("handle" + QString::number(index)); }
    QPointF handleAt(int index) const { return handle(index)->position(); }
    std::size_t handleCount() const
    {
        std::size_t count = 0;
        while (handle(static_cast<int>(count)))
            ++count;
        return count;
    }
    QQuickItem* curve() const { return scene.item("curve"); }
    // The window point over curve coordinates (x right, y up).
    QPoint over(double x, double y) const { return scene.at(curve(), {6 + x * 200, 6 + (1 - y) * 200}); }
    LACModel::Point point(int channel, int index) const
    {
        return controller.model().points(channel)[static_cast<std::size_t>(index)];
    }

    Editor controller;
    QmlScene scene;
};

TEST_F(CurveItem, HandlesFollowTheModel)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    ASSERT_EQ(handleCount(), 2u);
    EXPECT_EQ(handleAt(0), QPointF(0, 200));
    EXPECT_EQ(handleAt(1), QPointF(200, 0));
    EXPECT_EQ(handle(0)->property("handleSize").toInt(), 13);
    EXPECT_EQ(handle(0)->property("channel").toInt(), kRgb);
    EXPECT_EQ(handle(0)->property("lacController").value<QObject*>(), &controller);
    EXPECT_EQ(handle(0)->property("filterIndex").toInt(), -1);

    // A point added elsewhere gets a handle on the drawn curve; the high point's moves on.
    ASSERT_EQ(controller.addCP(kRgb, {0.5, 0.25}), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handleCount() == 3u; }));
    EXPECT_EQ(handleAt(1), QPointF(100, 150));
    EXPECT_EQ(handleAt(2), QPointF(200, 0));

    // Another channel has its own points.
    curve()->setProperty("channel", kRed);
    EXPECT_EQ(handleCount(), 2u);
    EXPECT_EQ(handle(1)->property("channel").toInt(), kRed);

    scene.root()->setWidth(313);
    EXPECT_EQ(handleAt(1), QPointF(300, 0));
    curve()->setProperty("handleSize", 21);
    EXPECT_EQ(handle(0)->property("handleSize").toInt(), 21);
    EXPECT_EQ(handleAt(1), QPointF(300, 0)); // placed again only by the next change
}

TEST_F(CurveItem, AClickAddsAPointThatTheDragMoves)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QSignalSpy pressed(curve(), SIGNAL(mousePressed()));
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, over(0.5, 0.5));
    ASSERT_EQ(controller.model().points(kRgb).size(), 3u);
    EXPECT_EQ(point(kRgb, 1), (LACModel::Point{0.5f, 0.5f}));
    QTest::mouseMove(&scene.window(), over(0.5, 0.75));
    EXPECT_EQ(point(kRgb, 1), (LACModel::Point{0.5f, 0.75f}));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, over(0.5, 0.75));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handleAt(1) == QPointF(100, 50); })) << handleAt(1).y();
    QTest::mouseMove(&scene.window(), over(0.5, 0.9));
    EXPECT_EQ(point(kRgb, 1), (LACModel::Point{0.5f, 0.75f}));

    // Too close to the point: nothing added, and the move drags nothing.
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, over(0.51, 0.3));
    QTest::mouseMove(&scene.window(), over(0.7, 0.3));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, over(0.7, 0.3));
    EXPECT_EQ(controller.model().points(kRgb).size(), 3u);
    EXPECT_EQ(point(kRgb, 1), (LACModel::Point{0.5f, 0.75f}));
    EXPECT_EQ(pressed.count(), 2);
}

// The mean row of the curve's red in one pixel column; none without red.
std::optional<double> curveRow(const QImage& image, int x)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
            sum += y;
            ++count;
        }
    }
    return count ? std::optional(sum / count) : std::nullopt;
}

TEST_F(CurveItem, PaintsTheCurveOfItsChannel)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    // The row of the curve over x in curve coordinates, once the change is painted.
    const auto rowOver = [&](double x) {
        QTest::qWait(50);
        return curveRow(scene.window().grabWindow(), static_cast<int>(6 + x * 200)).value_or(-1);
    };
    // Neutral: the diagonal.
    EXPECT_NEAR(rowOver(0.5), 106, 1.5);
    // A brighter midtone bends it up: 0.5 lands on 0.5^0.5.
    controller.model().setGamma(kRgb, 1.0f);
    EXPECT_NEAR(rowOver(0.5), 6 + (1 - std::sqrt(0.5)) * 200, 1.5);
    // Through a middle point.
    controller.model().setGamma(kRgb, 0.0f);
    ASSERT_TRUE(controller.addCP(kRgb, {0.25, 0.6}));
    EXPECT_NEAR(rowOver(0.25), 6 + 0.4 * 200, 1.5);
    // Another channel's curve is still the diagonal.
    curve()->setProperty("channel", kRed);
    EXPECT_NEAR(rowOver(0.25), 6 + 0.75 * 200, 1.5);
}

// A model of one channel that holds a single point, as no levels-and-curves model does.
class OnePointModel : public QAbstractListModel {
public:
    QModelIndex index(int row, int column, const QModelIndex& = {}) const override
    {
        return row == 0 && column == kRgb ? createIndex(row, column) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 1 : 0; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == LACModel::PointRole ? QVariant(QPointF(0.5, 0.5)) : QVariant();
    }
};

TEST(CurveItemModel, ACurveOfOnePointIsNotDrawnAndTheItemLivesOn)
{
    OnePointModel model;
    testsupport::QtMessageCapture messages;
    QmlScene scene(kCurveScene, {{"testModel", &model}, {"testController", nullptr}});
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    const QImage painted = scene.window().grabWindow();
    EXPECT_FALSE(curveRow(painted, 106));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Provided input data for lac spline is incorrect"));
    EXPECT_TRUE(scene.item("handle0"));
}

// ---- the editor's limits and the drawn path

TEST(CurveEditor, RefusesPointsBeyondItsLimits)
{
    testsupport::closeAllPopups();
    Editor controller;
    // Outside the end points and too close to another point.
    controller.moveCP(kRgb, 0, {0.3, 0.0});
    EXPECT_EQ(controller.model().points(kRgb).front(), (LACModel::Point{0.3f, 0.0f}));
    EXPECT_FALSE(controller.addCP(kRgb, {0.25, 0.5}));
    EXPECT_FALSE(controller.addCP(kRgb, {1.05, 0.5}));
    // At most ten middle points; the eleventh is refused with a popup.
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(controller.addCP(kRed, {i / 11.0, 0.5})) << i;
    EXPECT_FALSE(controller.addCP(kRed, {0.95, 0.5}));
    const ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->subject(), "You have reached max number of Level & Curves points");
    EXPECT_TRUE(popup->text().startsWith("Max possible number of Level & Curves points added simultaneously is 10."));
    testsupport::closeAllPopups();
}

TEST(CurveEditor, EndPointsKeepTheirDistance)
{
    struct Case {
        const char* name;
        int index;
        QPointF to;
        LACModel::Point low, high;
    };
    const Case cases[] = {
        {"low point", 0, {0.3, 0.1}, {0.3f, 0.1f}, {1.0f, 1.0f}},
        {"low point past the high one", 0, {0.95, 0.1}, {0.8f, 0.1f}, {1.0f, 1.0f}},
        {"low point left of the track", 0, {-0.2, 0.1}, {0.0f, 0.1f}, {1.0f, 1.0f}},
        {"low point too near in height keeps its height", 0, {0.1, 0.9}, {0.1f, 0.0f}, {1.0f, 1.0f}},
        {"high point", 1, {0.7, 0.6}, {0.0f, 0.0f}, {0.7f, 0.6f}},
        {"high point past the low one", 1, {0.1, 0.6}, {0.0f, 0.0f}, {0.2f, 0.6f}},
        {"high point right of the track", 1, {1.3, 0.6}, {0.0f, 0.0f}, {1.0f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor controller;
        controller.moveCP(kRgb, c.index, c.to);
        EXPECT_EQ(controller.model().points(kRgb).front(), c.low);
        EXPECT_EQ(controller.model().points(kRgb).back(), c.high);
    }
}

TEST(CurvePath, OneVertexPerPixelColumnBetweenTheInsets)
{
    Editor controller;
    const ui::curve::CurvePoints points = ui::curve::readCurvePoints(&controller.model(), kRgb);
    ASSERT_EQ(points.size(), 2u);
    const QPainterPath path = ui::curve::makeCurvePath(0.0f, points, 100, 80, 6);
    ASSERT_EQ(path.elementCount(), 101);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(6, 86));
    EXPECT_EQ(QPointF(path.elementAt(100)), QPointF(106, 6));
    EXPECT_EQ(ui::curve::makeCurvePath(0.0f, points, 100.7, 80, 6).elementCount(), 101);
    EXPECT_TRUE(ui::curve::makeCurvePath(0.0f, points, 0, 80, 6).isEmpty());
    EXPECT_TRUE(ui::curve::makeCurvePath(0.0f, ui::curve::readCurvePoints(nullptr, kRgb), 100, 80, 6).isEmpty());
}

} // namespace
} // namespace qmlitems_test
