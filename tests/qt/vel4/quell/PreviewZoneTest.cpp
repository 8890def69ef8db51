// The preview zone in a real QML scene: presses, moves, releases, hover,
// the wheel and keys reach the controllers of the current mode, with the
// cursor of that mode.
#include "PreviewZoneFakes.h"
#include "QmlScene.h"

#include "common/GlobalEventNotifier.h"
#include "common/KeyboardState.h"
#include "customTypes/PreviewZone.h"
#include "filter/VelCorrectionModel.h"
#include "filter/VelParameterInfo.h"
#include "filter/pointSelector/PointSelectorController.h"
#include "filter/vignette/VignetteController.h"
#include "history/HistoryCommandController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "quell/NoiseMeasureController.h"
#include "settings/Settings.h"

#include "NavigatorController.h"
#include "SubImageController.h"
#include "ZoomController.h"

#include <screenUtils/ScreenChangedWatcher.h>
#include <testsupport/TestRoot.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quell_test {
namespace {

using ui::velControls::PreviewZone;
using ZoomLevel = ui::image::ZoomModelItem::ZoomLevel;

// At namespace scope, so it exists before any fixture forms its settings path from it and outlives
// them all.
testsupport::TestRoot g_root;

// The zone over the whole scene; the image section 600 x 500 at (100, 50),
// its output area filling it (or its right half side by side).
const QByteArray kScene = R"(
    import QtQuick
    import QtQuick.Controls.Basic
    import PreviewZone 1.0
    Item {
        width: 800; height: 600
        PreviewZone {
            objectName: "zone"
            anchors.fill: parent
            imageSection: section
            outputImageSection: output
            Item {
                id: section
                objectName: "section"
                x: 100; y: 50; width: 600; height: 500
                states: [State { name: "sideBySideHorizontal" }, State { name: "sideBySideVertical" }]
                Item { id: output; objectName: "output"; anchors.fill: parent }
            }
        }
        PreviewZone { objectName: "other"; width: 10; height: 10; visible: false }
        // What else takes the keyboard: a text field, a read-only text and
        // a dialog in the window, above the zone's corner.
        TextInput { objectName: "typed"; width: 10; height: 10 }
        TextInput { objectName: "readOnly"; x: 10; width: 10; height: 10; readOnly: true; text: "x" }
        Popup {
            objectName: "dialog"
            width: 40; height: 20; modal: true; focus: true
            contentItem: Button { objectName: "dialogButton"; focus: true }
        }
    })";

// Both ranges run from 0 to 1, so a slider's value equals the normalized coordinate. The default
// of 0.5 differs from the position that is clicked later, so an untouched slider would be noticed.
std::vector<VelParameterInfo> centreSliders()
{
    const auto slider = [](const char* name) {
        return QJsonObject{{"name", name}, {"uiname", name}, {"UIValueRange", QJsonArray{0, 1}},
                           {"engineValueRange", QJsonArray{0, 1}}, {"defaultValue", 0.5}};
    };
    return VelParameterInfo::fromJson(QJsonObject{{"parameters", QJsonArray{slider("x"), slider("y")}}});
}

// Wires one zone to real zoom, navigator, noise, vignette, picker and loupe controllers and to the
// fakes for the rest. Tests drive it through window events and read the controllers' state.
class PreviewZoneTest : public ::testing::Test {
protected:
    PreviewZoneTest()
    {
        // The keyboard state learns of keys by filtering the application's events. It is a shared
        // instance that outlives the fixture, so the destructor has to remove it again.
        qApp->installEventFilter(&ui::KeyboardState::instance());
        navigator = std::make_unique<ui::image::NavigatorUIController>(logicNavigator, zoom, previewZone);
        noise = std::make_shared<ui::quell::NoiseMeasureController>(nullptr, nullptr, navigator.get(), settings,
                                                                    nullptr);
        // An empty record gives the controller a rectangle model to draw into without opening a
        // photo.
        noise->setImageNoiseInfo(std::make_shared<ui::quell::NoiseMeasureController::ImageNoiseInfo>());
        vignette = std::make_unique<ui::VignetteController>(&centre, navigator.get(), history);
        loupe = std::make_unique<ui::image::SubImageUIController>(logicLoupe, zoom, watcher);
        zone = qobject_cast<PreviewZone*>(scene.item("zone"));
        // Fatal assertions cannot be used in a constructor. A scene that failed to load leaves
        // zone null, and each test asserts on that first and prints the QML errors.
        if (!zone)
            return;
        zone->setZoomController(&zoom);
        zone->setNavigatorController(navigator.get());
        zone->setNoiseMeasureController(noise.get());
        zone->setVignetteController(vignette.get());
        zone->setPointSelectorController(&pointSelector);
        zone->setLocalAdjustmentsController(&adjustments);
        zone->setMotionBlurDecorationController(&blur);
        zone->setMultilensDecorationController(&lens);
        zone->setSubImageController(loupe.get());
        zone->setGlobalEventNotifier(&notifier);
        // View size first, then image size, then the level. At ORIGINAL the 600 x 500 image fills
        // the section of the same size, so a section point divided by 600 and 500 gives its
        // normalized position.
        zoom.recalculate({800, 600});
        zoom.setOriginalImageSize({600, 500});
        zoom.zoomUI(ZoomLevel::ORIGINAL);
        output = scene.item("output");
        section = scene.item("section");
        // The pointer starts outside the scene.
        QTest::mouseMove(&scene.window(), QPoint(799, 599));
    }
    ~PreviewZoneTest() override
    {
        // Some tests end with Space held down. The release must come before the filter is removed,
        // otherwise the shared keyboard state would carry the pressed key into the next test.
        QTest::keyRelease(&scene.window(), Qt::Key_Space);
        qApp->removeEventFilter(&ui::KeyboardState::instance());
    }

    // A point of the image section in window coordinates.
    QPoint onImage(QPointF local) const { return scene.at(section, local); }
    // Inside the zone, which covers the whole scene, but left of and above the image section that
    // starts at (100, 50).
    QPoint offImage() const { return {20, 20}; }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Moves first, so that hover state and cursor belong to the clicked place before the press
        // arrives.
        QTest::mouseMove(&scene.window(), at);
        QTest::mouseClick(&scene.window(), button, {}, at);
    }
    Qt::CursorShape outputCursor() const { return output->cursor().shape(); }

    // An INI file below the test root keeps the tests away from the user's own settings.
    std::unique_ptr<QSettings> store = std::make_unique<QSettings>(
        QString::fromStdString((g_root.path() / "zone.ini").string()), QSettings::IniFormat);
    // Members are built in declaration order, and this one refers to store, previewZone to
    // settings, and zoom to both settings and previewZone. Keep that order when adding or moving
    // members.
    ui::settings::Settings settings{*store, QStringLiteral("zone")};
    ui::image::ImagePreviewZoneController previewZone{settings};
    std::shared_ptr<vel::plugin::logic::ZoomController> logicZoom = std::make_shared<vel::plugin::logic::ZoomController>();
    ui::image::ZoomUIController zoom{settings, logicZoom, &previewZone};
    std::shared_ptr<vel::plugin::logic::NavigatorController> logicNavigator =
        std::make_shared<vel::plugin::logic::NavigatorController>();
    std::unique_ptr<ui::image::NavigatorUIController> navigator;
    std::shared_ptr<ui::quell::NoiseMeasureController> noise;
    VelCorrectionModel centre{centreSliders(), QString(), "VignettePosition", true, false, nullptr, QString(), ""};
    std::shared_ptr<ui::history::HistoryCommandController> history =
        std::make_shared<ui::history::HistoryCommandController>(nullptr, QJsonDocument());
    std::unique_ptr<ui::VignetteController> vignette;
    ui::PointSelectorController pointSelector;
    std::shared_ptr<vel::plugin::logic::SubImageController> logicLoupe =
        std::make_shared<vel::plugin::logic::SubImageController>();
    ui::screenUtils::ScreenChangedWatcher watcher;
    std::unique_ptr<ui::image::SubImageUIController> loupe;
    ui::common::GlobalEventNotifier notifier;
    FakeLocalAdjustments adjustments;
    FakeMotionBlur blur;
    FakeMultilens lens;
    // Declared after the controllers and fakes, so it is destroyed before them and the zone does
    // not outlive the objects it points to.
    qmlitems_test::QmlScene scene{kScene};
    // Borrowed from the scene, as are the two items below. All three stay null when the scene does
    // not load.
    PreviewZone* zone = nullptr;
    QQuickItem* output = nullptr;
    QQuickItem* section = nullptr;
};

// Used for pixel positions and normalized ones alike. For the latter the tolerance is about half a
// pixel of this image.
void expectPoint(QPointF actual, QPointF expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3) << what;
}

TEST_F(PreviewZoneTest, NoiseRectanglesAreDrawnWithTheMouse)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    // The mode is switched on at the controller and not at the zone, so the cross cursor shows
    // that the zone follows the controller's state.
    noise->enableAddingAreaMode();
    EXPECT_EQ(outputCursor(), Qt::CrossCursor);
    QTest::mouseMove(&scene.window(), onImage({60, 50}));
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, onImage({60, 50}));
    // An intermediate move before the final one: the rectangle must follow the latest position and
    // not add up the steps.
    QTest::mouseMove(&scene.window(), onImage({110, 100}));
    QTest::mouseMove(&scene.window(), onImage({160, 150}));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, onImage({160, 150}));
    const auto& rects = noise->imageNoiseInfo()->model->elems();
    // Fatal, because element 0 is read next. It also shows that one press and drag makes a single
    // rectangle.
    ASSERT_EQ(rects.size(), 1u);
    // 60 / 600 and 50 / 500 give 0.1 each. The far corner is 160 / 600 and 150 / 500 = 0.3, so
    // both sides are 100 pixels and no side limit interferes.
    expectPoint(rects[0].rect.topLeft(), {0.1, 0.1}, "corner");
    expectPoint(rects[0].rect.bottomRight(), {160.0 / 600, 0.3}, "dragged corner");
    EXPECT_EQ(noise->promptState(), ui::quell::NoiseMeasureController::PromptState::EMPTY_MODIFIED);

    // Escape ends every mode.
    QTest::keyClick(&scene.window(), Qt::Key_Escape);
    EXPECT_FALSE(noise->isAddingAreaEnabled());
    EXPECT_NE(outputCursor(), Qt::CrossCursor);
}

TEST_F(PreviewZoneTest, LocalAdjustmentsAreAddedOnTheImageOnly)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    // Assigned before the mode is set, since the signal of setAdding is what makes the zone look
    // at the cursor again. Qt reports BitmapCursor for a cursor made from an image.
    adjustments.cursorImage = QStringLiteral(":/app/res/images/cursor-blur-point.svg");
    adjustments.setAdding(Type::PositivePoint);
    EXPECT_EQ(outputCursor(), Qt::BitmapCursor);
    click(onImage({30, 40}));
    ASSERT_EQ(adjustments.added.size(), 1u);
    // Adjustments receive positions in pixels of the output area, unlike the noise rectangles,
    // which are normalized.
    expectPoint(adjustments.added[0], {30, 40}, "point");
    EXPECT_EQ(adjustments.deselects, 1);

    // The click that placed the point ended the adding; outside the image
    // nothing is added, and a polygon takes the point.
    click(offImage());
    EXPECT_EQ(adjustments.added.size(), 1u);
    ASSERT_FALSE(adjustments.resets.empty());
    // The fake keeps the resets in order, so the last one tells in which mode the zone left it.
    EXPECT_EQ(adjustments.resets.back(), Type::None);
    EXPECT_NE(outputCursor(), Qt::BitmapCursor);
    adjustments.setAdding(Type::PositivePolygon);
    // The same place that was refused for a point is accepted for a polygon, so the count goes
    // from 1 to 2.
    click(offImage());
    EXPECT_EQ(adjustments.added.size(), 2u);

    // A right click adds nothing and cancels on release.
    adjustments.setAdding(Type::PositivePoint);
    // The count stays at 2, and the mode is back at None without a left click.
    click(onImage({30, 40}), Qt::RightButton);
    EXPECT_EQ(adjustments.added.size(), 2u);
    EXPECT_EQ(adjustments.adding, Type::None);

    // A control line: its outer point follows the drag, and the release stores one step.
    adjustments.setAdding(Type::PositiveLine);
    QSignalSpy lineStored(&adjustments, &FakeLocalAdjustments::controlLineStored);
    // The press places the line, the moves shift its outer point, and the release ends it. Both
    // counters below must be 1, however many moves were delivered in between.
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, onImage({100, 100}));
    QTest::mouseMove(&scene.window(), onImage({150, 120}));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, onImage({150, 120}));
    ASSERT_FALSE(adjustments.outerMoves.empty());
    expectPoint(adjustments.outerMoves.back(), {150, 120}, "outer point");
    EXPECT_EQ(adjustments.stored, 1);
    EXPECT_EQ(lineStored.count(), 1);

    // Space over the preview ends adding, for panning.
    QTest::mouseMove(&scene.window(), onImage({200, 200}));
    // Pressed and not released here. The open hand depends on the key being down, and the
    // fixture's destructor lets it go.
    QTest::keyPress(&scene.window(), Qt::Key_Space);
    EXPECT_EQ(adjustments.adding, Type::None);
    EXPECT_EQ(outputCursor(), Qt::OpenHandCursor);
}

TEST_F(PreviewZoneTest, VignetteCentreAndPickedPoint)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    vignette->enablePlacingVignetteCenterMode();
    EXPECT_EQ(outputCursor(), Qt::CrossCursor);
    // 150 / 600 and 125 / 500 are both 0.25, which the x slider in row 0 and the y slider in row 1
    // must show.
    click(onImage({150, 125}));
    // One click is enough: placing the centre ends the mode by itself.
    EXPECT_FALSE(vignette->isPlacingVignetteCenterEnabled());
    EXPECT_NEAR(centre.data(centre.index(0, 0), VelCorrectionModel::CurrentValue).toDouble(), 0.25, 1e-4);
    EXPECT_NEAR(centre.data(centre.index(1, 0), VelCorrectionModel::CurrentValue).toDouble(), 0.25, 1e-4);

    // Installed before the picking starts and kept for both attempts, so the second one is proved
    // by a count that does not grow.
    QSignalSpy picked(&pointSelector, &ui::PointSelectorController::pointSelected);
    pointSelector.enableSelect("caller");
    EXPECT_EQ(outputCursor(), Qt::CrossCursor);
    click(onImage({300, 400}));
    EXPECT_FALSE(pointSelector.isSelectEnabled());
    ASSERT_EQ(picked.count(), 1);
    // The picker gets a normalized point: 300 / 600 = 0.5 and 400 / 500 = 0.8.
    expectPoint(picked.at(0).at(0).toPointF(), {0.5, 0.8}, "picked");
    // Outside the image the picking ends with no point.
    pointSelector.enableSelect("caller");
    click(offImage());
    EXPECT_FALSE(pointSelector.isSelectEnabled());
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(PreviewZoneTest, BlurPointsAndTheLens)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    blur.setSelectEnabled(true);
    // The motion-blur mode has an image cursor of its own, and the change signal of the fake is
    // enough to bring it up.
    EXPECT_EQ(outputCursor(), Qt::BitmapCursor);
    click(onImage({10, 20}));
    ASSERT_EQ(blur.points.size(), 1u);
    expectPoint(blur.points[0], {10, 20}, "blur point");
    // A click beside the image switches the selection off and records no point.
    click(offImage());
    EXPECT_FALSE(blur.enabled);
    EXPECT_EQ(blur.points.size(), 1u);

    lens.selected = true;
    QTest::mouseMove(&scene.window(), onImage({300, 250}));
    // A second move by one pixel makes sure that a hover event arrives while the pointer is
    // already inside. The lens gets 301 / 600 and 250 / 500, normalized and not in pixels as the
    // blur point is.
    QTest::mouseMove(&scene.window(), onImage({301, 250}));
    ASSERT_FALSE(lens.shown.empty());
    expectPoint(lens.shown.back(), {301.0 / 600, 0.5}, "lens");
}

TEST_F(PreviewZoneTest, AViewToolTakesTheMouse)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    // Lives on the stack of this test, so the zone must have let go of it before the end. The last
    // two checks confirm that.
    RecordingTool tool;
    zone->setController(&tool);
    // Handing a tool to the zone activates it, and no separate call is needed.
    EXPECT_TRUE(tool.active());
    EXPECT_EQ(outputCursor(), Qt::PointingHandCursor);
    // A tool that takes presses on the image only.
    click(offImage());
    EXPECT_TRUE(tool.presses.empty());
    // The release is delivered although the press was held back, so a tool can see a release
    // without a press. That is why the count reaches 2 after the second click.
    EXPECT_EQ(tool.releases.size(), 1u);
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, onImage({40, 50}));
    QTest::mouseMove(&scene.window(), onImage({45, 55}));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, onImage({45, 55}));
    ASSERT_EQ(tool.presses.size(), 1u);
    // Tools get pixel positions of the output area.
    expectPoint(tool.presses[0], {40, 50}, "press");
    ASSERT_FALSE(tool.moves.empty());
    expectPoint(tool.moves.back(), {45, 55}, "move");
    EXPECT_EQ(tool.releases.size(), 2u);

    // The tool that switches itself off leaves the zone.
    tool.setActive(false);
    EXPECT_EQ(zone->controller(), nullptr);
    zone->setController(&tool);
    QTest::keyClick(&scene.window(), Qt::Key_Escape);
    EXPECT_EQ(zone->controller(), nullptr);
    EXPECT_FALSE(tool.active());
}

TEST_F(PreviewZoneTest, SpaceTogglesTheZoomAndDragsPan)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    // A custom zoom to return to. Its factor is read back from the controller, so the comparison
    // does not assume that 3.0 is taken unchanged.
    zoom.setCustomZoom(3.0f);
    const float custom = zoom.zoomFactor();
    QTest::mouseMove(&scene.window(), onImage({300, 250}));
    // The taps below depend on the pointer being over the zone, so a missing hover is reported
    // here and not as a wrong zoom level.
    ASSERT_TRUE(zone->hovered());

    // A tap: fitted, and back.
    QTest::keyClick(&scene.window(), Qt::Key_Space);
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::FIT);
    QTest::keyClick(&scene.window(), Qt::Key_Space);
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::CUSTOM);
    EXPECT_FLOAT_EQ(zoom.zoomFactor(), custom);

    // After a click the first tap does not toggle, the next does.
    click(onImage({300, 250}));
    // From CUSTOM, the first tap after the click changes nothing, the second fits, and the third
    // returns to CUSTOM, where the held-key part begins.
    QTest::keyClick(&scene.window(), Qt::Key_Space);
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::CUSTOM);
    QTest::keyClick(&scene.window(), Qt::Key_Space);
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::FIT);
    QTest::keyClick(&scene.window(), Qt::Key_Space);

    // Held: a click without motion toggles; a drag pans instead.
    QTest::keyPress(&scene.window(), Qt::Key_Space);
    EXPECT_TRUE(zone->spacePressed());
    EXPECT_EQ(outputCursor(), Qt::OpenHandCursor);
    click(onImage({300, 250}));
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::FIT);
    click(onImage({300, 250}));
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::CUSTOM);
    // Taken after both toggles and directly before the drag, so that a difference can come from
    // the drag alone.
    const QPointF before = navigator->cursorPosition();
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, onImage({300, 250}));
    EXPECT_EQ(outputCursor(), Qt::ClosedHandCursor);
    // A motion of 50 pixels each way turns the press into a pan, and the release then leaves the
    // zoom level alone.
    QTest::mouseMove(&scene.window(), onImage({250, 200}));
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, onImage({250, 200}));
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::CUSTOM);
    EXPECT_NE(navigator->cursorPosition(), before);
}

TEST_F(PreviewZoneTest, WheelAndDoubleClickZoom)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    zoom.setCustomZoom(2.0f);
    const float start = zoom.zoomFactor();
    // A large and a tiny step zoom alike.
    zone->zoom({400, 300}, 120);
    EXPECT_NEAR(zoom.zoomFactor(), start * 1.1f, 1e-4);
    zone->zoom({400, 300}, 1);
    EXPECT_NEAR(zoom.zoomFactor(), start * 1.21f, 1e-4);
    zone->zoom({400, 300}, 0);
    EXPECT_NEAR(zoom.zoomFactor(), start * 1.21f, 1e-4);

    // A double click on the background does nothing; on the image 100 %.
    zoom.zoomUI(ZoomLevel::FIT);
    QTest::mouseDClick(&scene.window(), Qt::LeftButton, {}, offImage());
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::FIT);
    QTest::mouseDClick(&scene.window(), Qt::LeftButton, {}, onImage({300, 250}));
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::ORIGINAL);

    // Blocks zooming through the zone, not through the controller, so FIT can still be set
    // directly afterwards. Neither zone call may then move it from there.
    zone->setZoomEnabled(false);
    zoom.zoomUI(ZoomLevel::FIT);
    zone->panAndZoomToOriginal(QPointF(onImage({300, 250})));
    zone->zoom({400, 300}, 120);
    EXPECT_EQ(zoom.zoomLevel(), ZoomLevel::FIT);
}

TEST_F(PreviewZoneTest, ClicksElsewhereCancelTheModes)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    noise->enableAddingAreaMode();
    // The notifier reports global screen positions, so local points are mapped first. This one
    // lies on the output area and must keep the mode, while (5, 5) of the zone lies beside the
    // image and ends it.
    Q_EMIT notifier.mouseClickDetected(output->mapToGlobal(QPointF(10, 10)).toPoint());
    EXPECT_TRUE(noise->isAddingAreaEnabled());
    Q_EMIT notifier.mouseClickDetected(zone->mapToGlobal(QPointF(5, 5)).toPoint());
    EXPECT_FALSE(noise->isAddingAreaEnabled());

    // While a polygon is drawn, a click on the zone keeps it.
    adjustments.setAdding(Type::PositivePolygon);
    Q_EMIT notifier.mouseClickDetected(zone->mapToGlobal(QPointF(5, 5)).toPoint());
    EXPECT_EQ(adjustments.adding, Type::PositivePolygon);
    // Outside the zone even an unfinished polygon is given up.
    Q_EMIT notifier.mouseClickDetected(zone->mapToGlobal(QPointF(-50, -50)).toPoint());
    EXPECT_EQ(adjustments.adding, Type::None);

    // An armed view tool stays through a click beside the image; a click
    // outside the zone ends it.
    RecordingTool tool;
    // The zone points at a local object from here on. The click outside clears the pointer again
    // before the tool goes out of scope.
    zone->setController(&tool);
    Q_EMIT notifier.mouseClickDetected(zone->mapToGlobal(QPointF(5, 5)).toPoint());
    EXPECT_EQ(zone->controller(), &tool);
    EXPECT_TRUE(tool.active());
    Q_EMIT notifier.mouseClickDetected(zone->mapToGlobal(QPointF(-50, -50)).toPoint());
    EXPECT_EQ(zone->controller(), nullptr);
    EXPECT_FALSE(tool.active());

    // The merge preview keeps its modes.
    auto* merge = qobject_cast<PreviewZone*>(scene.item("other"));
    // The object name is what exempts a zone, and this second zone is renamed to get that
    // treatment.
    merge->setObjectName("mergePreview");
    merge->setNoiseMeasureController(noise.get());
    merge->setGlobalEventNotifier(&notifier);
    // Both zones share the noise controller. If the first stayed connected, it would end the mode
    // itself and hide what the merge preview does.
    zone->setGlobalEventNotifier(nullptr);
    noise->enableAddingAreaMode();
    Q_EMIT notifier.mouseClickDetected(QPoint(-500, -500));
    EXPECT_TRUE(noise->isAddingAreaEnabled());
}

// In side-by-side mode the same image point over either half places the
// loupe alike.
TEST_F(PreviewZoneTest, LoupeFollowsThePointerOverEitherHalf)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    std::vector<Orv::Rect> requests;
    // Declared after requests, so the connection is cut before the vector it writes to is
    // destroyed.
    boost::signals2::scoped_connection requested =
        logicLoupe->rectLoadRequested.connect([&](bool, const auto&) { requests.push_back(logicLoupe->getRect()); });
    // The view is zoomed before the loupe shows, so that its first request
    // does not depend on when the loupe's throttle fires.
    section->setState("sideBySideHorizontal");
    // Half of the 600-pixel section is available to each view, so the image is fitted into 300 x
    // 500 and the second half starts at x = 300.
    zoom.recalculate({300, 500});
    zoom.setOriginalImageSize({600, 500});
    zoom.zoomUI(ZoomLevel::FIT);
    loupe->updateLoupeSize({40, 40});
    loupe->setLoupeShown(true);
    // Waits out the first request, so it cannot be mistaken for the answer to one of the moves
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }));
    const auto rectAt = [&](QPointF local) {
        // Cleared before the move, so that whatever is found afterwards was requested for this
        // position.
        requests.clear();
        // The rectangle the loupe shows is asked for again only once its
        // render is lost: each position here asks anew.
        loupe->forgetShownRequest();
        QTest::mouseMove(&scene.window(), onImage(local));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); })) << local.x();
        // Without a request the check above has already failed. The default rectangle merely
        // avoids reading from an empty vector.
        return requests.empty() ? Orv::Rect() : requests.back();
    };
    // x = 100 lies in the left half, and x = 400 is 300 + 100, the same place in the right half.
    const Orv::Rect left = rectAt({100, 200});
    const Orv::Rect right = rectAt({400, 200});
    EXPECT_EQ(left, right);
}

// Space types a blank into a text field, presses a dialog's button and
// serves another window: the zone takes neither the key nor the focus
// there, and the zoom stays. A read-only text does not type it: the zone
// takes it.
TEST_F(PreviewZoneTest, SpaceIsLeftToTextFieldsDialogsAndOtherWindows)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    QQuickWindow elsewhere;
    elsewhere.resize(100, 100);
    // Looked up from the scene's root as a plain object, because a popup is not an item itself.
    // Its button is reached through the contentItem property.
    auto* dialog = scene.root()->findChild<QObject*>(QStringLiteral("dialog"));
    ASSERT_NE(dialog, nullptr);
    QQuickItem* button = dialog->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(button, nullptr);
    QQuickItem* typed = scene.item(QStringLiteral("typed"));
    // Returns a function and not a result: the focus must move inside the loop, after the row has
    // reset the scene. The window it returns is where the key will be sent.
    const auto focusIn = [](QQuickItem* item) {
        return [item]() -> QWindow* {
            item->forceActiveFocus(Qt::MouseFocusReason);
            return item->window();
        };
    };
    const struct {
        const char* what;
        // Moves the focus and names the window that then has the keyboard. The flag below says
        // whether the zone is expected to take Space from there.
        std::function<QWindow*()> focus;
        bool taken;
    } cases[] = {
        {"a text field", focusIn(typed), false},
        {"a read-only text", focusIn(scene.item(QStringLiteral("readOnly"))), true},
        {"a dialog's button",
         [&]() -> QWindow* {
             // Opened before the focus is set, as the button cannot take the keyboard while its
             // popup is closed.
             QMetaObject::invokeMethod(dialog, "open");
             button->forceActiveFocus(Qt::TabFocusReason);
             return button->window();
         },
         false},
        {"another window",
         [&]() -> QWindow* {
             elsewhere.show();
             elsewhere.requestActivate();
             return &elsewhere;
         },
         false},
    };
    for (const auto& row : cases) {
        // Each row begins alike: scene window active, focus in the zone, custom zoom, pointer over
        // the image. The zone is thus hovered in all four cases, and the focus is what differs.
        scene.window().requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &scene.window(); }));
        zone->forceActiveFocus();
        zoom.setCustomZoom(3.0f);
        QTest::mouseMove(&scene.window(), onImage({300, 250}));
        ASSERT_TRUE(zone->hovered()) << row.what;
        QWindow* keys = row.focus();
        // Window activation arrives asynchronously, so the key is sent once the expected window
        // really has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == keys; })) << row.what;
        // Remembered before the key, to see afterwards whether the zone pulled the focus to
        // itself.
        QQuickItem* focused = scene.window().activeFocusItem();
        QTest::keyClick(keys, Qt::Key_Space);
        // A taken key toggles from the custom zoom to FIT. One that is left to its receiver keeps
        // CUSTOM.
        EXPECT_EQ(zoom.zoomLevel(), row.taken ? ZoomLevel::FIT : ZoomLevel::CUSTOM) << row.what;
        // Taken, the focus goes to a zone (the scene's other one takes it last).
        if (keys == &scene.window()) {
            EXPECT_EQ(scene.window().activeFocusItem() == focused, !row.taken) << row.what;
        }
        // Run for every row, whichever target it used, so that neither the dialog nor the second
        // window reaches into the next one.
        QMetaObject::invokeMethod(dialog, "close");
        elsewhere.hide();
    }
    // The field had the focus in a single row, so exactly one blank shows that the key arrived
    // there and that no later Space did.
    EXPECT_EQ(typed->property("text").toString(), QStringLiteral(" "));
}

// The keyboard state is shared: a zone that goes takes only its own connection along.
TEST_F(PreviewZoneTest, AZoneThatGoesLeavesTheOthersKeys)
{
    ASSERT_NE(zone, nullptr) << scene.errors().toStdString();
    // Stands for a further listener on the shared keyboard state. If the dying zone dropped all
    // connections of that object, this spy would count 0.
    QSignalSpy elsewhere(&ui::KeyboardState::instance(), &ui::KeyboardState::stateChanged);
    QSignalSpy space(zone, &PreviewZone::spacePressedChanged);
    // The second zone is destroyed while the first stays in use. Both spies are attached
    // beforehand, so they live through it.
    delete scene.item("other");
    QTest::keyClick(&scene.window(), Qt::Key_Space);
    // One click of the key is a press and a release, hence two changes for the remaining zone and
    // for the other listener.
    EXPECT_EQ(space.count(), 2);
    EXPECT_EQ(elsewhere.count(), 2);
}

} // namespace
} // namespace quell_test
