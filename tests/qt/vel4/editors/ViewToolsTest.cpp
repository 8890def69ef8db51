// The view tools: the tool base, panning by the space bar's rules, the
// color-picker cursor's size, hot spot and drawing, the text-input popup's
// first button, and the white balance of an application without one.
#include "common/ColorPickerCursor.h"
#include "common/KeyboardState.h"
#include "common/TextInputPopup.h"
#include "common/ViewController.h"
#include "filter/whiteBalance/DummyWhiteBalanceController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/PanTracker.h"
#include "image/ZoomUIController.h"
#include "settings/Settings.h"

#include "NavigatorController.h"
#include "ZoomController.h"

#include <testsupport/Popups.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace editors_test {
namespace {

using ui::common::PanTracker;

// A tool that notes what reaches it.
class Tool : public ui::common::ViewController {
public:
    void mousePressEvent(QPointF, QMouseEvent*) override {}
    void mouseMoveEvent(QPointF, QMouseEvent*) override {}
    QCursor cursor() override { return {}; }
};

// The preview's navigator over a 6000 x 4000 image at 100 % in a 1000 x 800
// preview: a pan of (dx, dy) preview pixels moves its cursor by -(dx, dy) / 40
// navigator pixels. Notes the pans its cursor moves tell.
class Navigator {
public:
    // The connection is made only after the zoom is set up, so position corrections from that
    // setup never enter pans. The starting cursor position is read last, once the controller has
    // settled.
    Navigator()
    {
        previewItem.setSize({1000, 800});
        controller->setPreviewZoneItem(&previewItem);
        zoom.recalculate({1000, 800});
        zoom.setOriginalImageSize({6000, 4000});
        zoom.zoomUI(ui::image::ZoomModelItem::ZoomLevel::RATIO_100);
        QObject::connect(controller.get(), &ui::image::NavigatorUIController::positionCorrectionNeeded,
                         [this](QPointF position) {
                             // The subtraction is reversed because the cursor moves against the
                             // pan: a pan of (3, -3) shifts the cursor by (-0.075, 0.075), and the
                             // old position minus the new one, times 40, gives (3, -3) back.
                             pans.push_back((last - position) * 40);
                             // Without this step an entry would hold the sum of the pans so far
                             // instead of the latest one.
                             last = position;
                         });
        last = controller->cursorPosition();
    }

    // The declaration order matters: store takes its path from folder, settings is built on store,
    // and previewZone, zoom and controller on the members above them.
    QTemporaryDir folder;
    QSettings store{folder.filePath("settings.ini"), QSettings::IniFormat};
    ui::settings::Settings settings{store, "editors"};
    ui::image::ImagePreviewZoneController previewZone{settings};
    ui::image::ZoomUIController zoom{settings, std::make_shared<vel::plugin::logic::ZoomController>(), &previewZone};
    // Held by pointer so that a test can destroy the controller while the rest of the setup lives
    // on.
    std::unique_ptr<ui::image::NavigatorUIController> controller = std::make_unique<ui::image::NavigatorUIController>(
        std::make_shared<vel::plugin::logic::NavigatorController>(), zoom, previewZone);
    QQuickItem previewItem;
    QPointF last;
    std::vector<QPointF> pans;
};

bool samePans(const std::vector<QPointF>& actual, const std::vector<QPointF>& expected)
{
    // A missing or surplus pan fails here, before expected is indexed. The 1e-9 tolerance below
    // absorbs the rounding of dividing and multiplying by 40.
    if (actual.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::abs(actual[i].x() - expected[i].x()) > 1e-9 || std::abs(actual[i].y() - expected[i].y()) > 1e-9)
            return false;
    return true;
}

QMouseEvent mouseAt(QPointF global)
{
    // Only the global position carries the coordinates. The local and scene points stay at (0, 0),
    // so a tracker reading those would see no movement.
    return QMouseEvent(QEvent::MouseMove, QPointF(), QPointF(), global, Qt::NoButton, Qt::LeftButton, {});
}

TEST(ViewController, ActiveIsAnnouncedOnChange)
{
    Tool tool;
    QSignalSpy active(&tool, &ui::common::ViewController::activeChanged);
    // A new tool is inactive already, so this changes nothing and must not emit.
    tool.setActive(false);
    EXPECT_EQ(active.count(), 0);
    // Setting through the property system also shows that active is writable under that name. The
    // setter call after it repeats the value, so the count stays at one.
    tool.setProperty("active", true);
    tool.setActive(true);
    ASSERT_EQ(active.count(), 1);
    EXPECT_TRUE(active.front().at(0).toBool());
    EXPECT_FALSE(tool.property("hideLA").toBool());
    EXPECT_TRUE(tool.acceptsMouse());
}

TEST(PanTracker, PansByWholePixelsRoundedAwayFromZero)
{
    Navigator navigator;
    PanTracker tracker(navigator.controller.get());
    EXPECT_EQ(ui::common::panCursor(tracker).shape(), Qt::OpenHandCursor);
    tracker.start(mouseAt({0, 0}));
    EXPECT_EQ(ui::common::panCursor(tracker).shape(), Qt::OpenHandCursor); // no pan from the origin
    // Steps are measured from the previous exact position, not from a rounded one. From (0, 0) the
    // step 2.5 rounds to 3; from 2.5 to 2.99 it is 0.49, a pan of 0 that is still told; from
    // (2.99, -2.99) to (1.5, 0) it is (-1.49, 2.99), so (-1, 3). Counting from a rounded 3 would
    // give -2 instead of -1.
    tracker.moveTo(mouseAt({2.5, -2.5}));
    tracker.moveTo(mouseAt({2.99, -2.99}));
    tracker.moveTo(mouseAt({1.5, 0}));
    EXPECT_TRUE(samePans(navigator.pans, {{3, -3}, {0, 0}, {-1, 3}}));
    // The last position is now (1.5, 0), away from the origin, so the hand is closed until reset
    // puts it back to (0, 0).
    EXPECT_EQ(ui::common::panCursor(tracker).shape(), Qt::ClosedHandCursor);
    tracker.reset();
    EXPECT_EQ(tracker.lastPosition(), QPointF(0, 0));
    EXPECT_EQ(ui::common::panCursor(tracker).shape(), Qt::OpenHandCursor);

    // A navigator that is gone pans nothing; the position still follows.
    PanTracker orphan(navigator.controller.get());
    // The controller goes only after orphan was built from it; the other way round the tracker
    // would start with a null pointer and never see its navigator disappear.
    navigator.controller.reset();
    orphan.start(mouseAt({10, 10}));
    orphan.moveTo(mouseAt({20, 5}));
    EXPECT_EQ(orphan.lastPosition(), QPointF(20, 5));
}

TEST(PanTracker, TheSpaceBarIsReadFromTheKeyboardState)
{
    auto& keyboard = ui::KeyboardState::instance();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    keyboard.processEvent(&press);
    EXPECT_TRUE(ui::common::isSpacePressed());
    // The keyboard state is one instance for the whole process, so the release also keeps a held
    // space bar from leaking into later tests.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    keyboard.processEvent(&release);
    EXPECT_FALSE(ui::common::isSpacePressed());
}

TEST(ColorPickerCursor, SizeAndHotSpotFollowTheRadius)
{
    struct Case {
        int radius;
        int side;
        QPoint hotSpot;
    };
    // From radius 4 up, the hot spot lies radius + 2 from the left edge and as far from the
    // bottom: radius 10 gives x = 12 and y = 46 - 12 = 34. At radius 1 the side is just that of
    // the 26 px icon and the hot spot is its bottom left pixel.
    const Case cases[] = {{1, 26, {0, 25}}, {4, 35, {6, 29}}, {10, 46, {12, 34}}, {100, 204, {102, 102}}};
    for (const Case& c : cases) {
        const QCursor cursor = ui::common::makeColorPickerCursor(c.radius);
        EXPECT_EQ(cursor.pixmap().size(), QSize(c.side, c.side)) << c.radius;
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.radius;
    }
}

bool near(QColor a, QColor b)
{
    // Alpha is not compared, so callers check it themselves. A channel may differ by up to 7.
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

TEST(ColorPickerCursor, DrawsTheCirclesAndThePipette)
{
    // The pipette covers the middle of its 26 px icon, whatever its colours.
    // Radius 10: the dark ring around (12, 34), the light one inside it, the icon at (16, 0).
    const QImage ten = ui::common::makeColorPickerCursor(10).pixmap().toImage();
    // The point (2, 34) is 10 px left of the hot spot (12, 34), on the circle itself; (4, 34) is 8
    // px left, on the light ring.
    EXPECT_TRUE(near(ten.pixelColor(2, 34), QColor(8, 9, 13)));
    EXPECT_GT(ten.pixelColor(2, 34).alpha(), 200);
    EXPECT_TRUE(near(ten.pixelColor(4, 34), Qt::white));
    // An alpha of 153 is 60 % of 255; the margin of 30 leaves room for smoothed edges.
    EXPECT_NEAR(ten.pixelColor(4, 34).alpha(), 153, 30);
    EXPECT_EQ(ten.pixelColor(12, 34).alpha(), 0); // the sampled spot stays clear
    // The middle of the icon: its corner (16, 0) plus (13, 13).
    EXPECT_GT(ten.pixelColor(29, 13).alpha(), 200);

    // Radius 4: the dark ring alone.
    const QImage four = ui::common::makeColorPickerCursor(4).pixmap().toImage();
    // The hot spot is (6, 29), so this point is 4 px left of it. The next one, 2 px left, is where
    // a light ring would lie if it kept the distance it has at radius 10.
    EXPECT_GT(four.pixelColor(2, 29).alpha(), 200);
    EXPECT_EQ(four.pixelColor(4, 29).alpha(), 0);

    // Radius 100: the icon's top at 5.
    const QImage hundred = ui::common::makeColorPickerCursor(100).pixmap().toImage();
    EXPECT_GT(hundred.pixelColor(169 + 13, 5 + 13).alpha(), 200);
    // Same column as the icon's middle but above its top, so nothing may be drawn there.
    EXPECT_EQ(hundred.pixelColor(182, 2).alpha(), 0);
}

TEST(TextInputPopup, TheFirstButtonWaitsForAValidText)
{
    // Popups go through one process-wide controller, so one left by an earlier test could be shown
    // in place of this one.
    testsupport::closeAllPopups();
    int confirmed = 0;
    int cancelled = 0;
    QString entered;
    auto* popup = new ui::common::TextInputPopup(
        "Save Preset", {}, "Preset name", {}, {"Save", "Cancel"},
        {[&](const ui::common::TextInputPopup* content) {
             ++confirmed;
             // The text is copied out while the popup is at hand; the test does not touch popup
             // once an answer has closed it.
             entered = content->getInputText();
         },
         [&](const ui::common::TextInputPopup*) { ++cancelled; }},
        {}, {}, false, false, {}, "Preset 1");
    EXPECT_EQ(popup->url(), "qrc:/app/res/qml/VelPopups/VelTextInputPopup.qml");
    QAbstractItemModel* buttons = popup->buttons();
    const auto firstEnabled = [&] {
        // The role is read from the model on each call, so the same lambda serves before and after
        // the validity changes.
        return buttons->index(0, 0).data(ui::velControls::PopupContent::ButtonsModel::ButtonEnabledRole).toBool();
    };
    QSignalSpy valid(popup, &ui::common::TextInputPopup::textValidChanged);
    QSignalSpy buttonChanges(buttons, &QAbstractItemModel::dataChanged);
    ui::velControls::PopupController::instance().showPopup(popup);
    ASSERT_EQ(testsupport::shownPopup(), popup);

    // The field was emptied: the first button is off and refused, the others still close.
    popup->setInputText({});
    // Text and validity are set separately, and the first button follows the validity. Repeating
    // the same value below must add neither a signal nor a model change.
    popup->setTextValid(false);
    EXPECT_FALSE(firstEnabled());
    EXPECT_TRUE(buttons->index(1, 0).data(ui::velControls::PopupContent::ButtonsModel::ButtonEnabledRole).toBool());
    popup->setTextValid(false);
    EXPECT_EQ(valid.count(), 1);
    EXPECT_EQ(buttonChanges.count(), 1);
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    // The refused answer leaves the same popup on show and its callback uncalled.
    ASSERT_EQ(testsupport::shownPopup(), popup);
    EXPECT_EQ(confirmed, 0);

    popup->setInputText("Evening");
    popup->setTextValid(true);
    EXPECT_TRUE(firstEnabled());
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(entered, "Evening");
}

TEST(DummyWhiteBalanceController, ItsSignalsAreReachedThroughTheInterface)
{
    ui::filter::DummyWhiteBalanceController dummy;
    QSignalSpy changed(&dummy, &ui::filter::DummyWhiteBalanceController::dataChanged);
    ui::filter::IWhiteBalanceController& whiteBalance = dummy;
    whiteBalance.setTemperature(5000);
    // Called through the interface, this must arrive at the signal the spy watches on the concrete
    // class. The count of one also shows that setTemperature emitted nothing.
    whiteBalance.dataChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(whiteBalance.colorPickerRadius(), 0);
    EXPECT_TRUE(whiteBalance.getEngineParameters().Empty());
}

} // namespace
} // namespace editors_test
