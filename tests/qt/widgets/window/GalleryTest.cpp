// The widgets as the X server draws them, over a real application
// controller: value sliders with their highlight, a step slider, the spin
// box, a progress bar, the busy square and the progress popup of a modal
// display. The picture is kept as widgets-gallery.png; its pixels are
// checked where the drawings' colours are known.
#include "ControllerServices.h"
#include "WindowScene.h"
#include "window/ProgressBarPopupController.h"

#include <common/CommandLineParser.h>
#include <common/db/Controller.h>
#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>
#include <testsupport/TestRoot.h>
#include <ui/UiController.h>

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace widgets_window_test {

testsupport::TestRoot& testRoot();
bool haveDisplay();

namespace {

// The test finds its items by the names "exposure" and "preview", so renaming either breaks the
// lookup. The preview's flat rectangle gives the translucent popup box a known colour to blend
// with. At 40, 40 with 520 x 300 the window ends at 560, 340, inside the 1024 x 700 screen, so a
// screen grab takes in all of it.
const char* const kGallery = R"(
    import QtQuick
    import QtQuick.Window
    import QtQuick.Controls.Basic
    import velControls
    import app
    Window {
        x: 40; y: 40; width: 520; height: 300
        color: Constants.colorBlack
        visible: true
        Column {
            x: 24; y: 24; spacing: 18
            Row {
                spacing: 12
                Text { width: 80; text: "Exposure"; color: Constants.colorLightGrey; font.family: Fonts.defaultFontName; font.pixelSize: 12 }
                VelSlider { objectName: "exposure"; width: 122; from: -100; to: 100; value: 45; startValue: 0 }
            }
            Row {
                spacing: 12
                Text { width: 80; text: "Structure"; color: Constants.colorLightGrey; font.family: Fonts.defaultFontName; font.pixelSize: 12 }
                VelSlider { objectName: "structure"; width: 122; value: 70; inFocus: true }
            }
            Row {
                spacing: 12
                Text { width: 80; text: "Hue"; color: Constants.colorLightGrey; font.family: Fonts.defaultFontName; font.pixelSize: 12 }
                VelSlider { width: 122; from: 0; to: 359; value: 200; backgroundImage: "qrc:/app/res/images/slider-bar-slider-hsl-hue-base.svg" }
            }
            Row {
                spacing: 12
                Text { width: 80; text: "Depth"; color: Constants.colorLightGrey; font.family: Fonts.defaultFontName; font.pixelSize: 12 }
                VelStepSlider { objectName: "depth"; width: 122; height: 16; steps: 5; value: 0.5 }
            }
            Row {
                spacing: 12
                Text { width: 80; text: "Bracket"; color: Constants.colorLightGrey; font.family: Fonts.defaultFontName; font.pixelSize: 12 }
                VelSpinBox { width: 60; height: 18; from: -3; to: 3; value: 1 }
            }
            VelProgressBar { objectName: "bar"; width: 167; value: 0.3 }
        }
        Item {
            objectName: "preview"
            x: 250; y: 20; width: 250; height: 200
            Rectangle { anchors.fill: parent; color: "#5b6b7a" }
            VelProgressBarPopupLoader {}
        }
        VelBusyIndicator { x: 460; y: 240 }
    })";

TEST(WidgetsGallery, SlidersAndPopupAreDrawnInTheirColours)
{
    if (!haveDisplay())
        VZ_NO_X_SERVER("no X server");
    // Declared before the component and the window, so that on an early return from a failed
    // ASSERT the window goes first and the engine it was created in goes last.
    WindowApp app("gallery");
    QQmlApplicationEngine* engine = &app.qmlEngine();
    // The controller is taken from the root context under the name QML sees, so the calls below
    // act on the object the scene can bind to. A missing property or one of another type gives
    // null here.
    auto* progress = engine->rootContext()
                         ->contextProperty(QStringLiteral("ProgressBarPopupController"))
                         .value<ui::window::ProgressBarPopupController*>();
    ASSERT_NE(progress, nullptr);

    QQmlComponent component(engine);
    // The text is compiled from memory; the URL is not read, it only serves as the base for
    // relative names and as the file name in error messages.
    component.setData(kGallery, QUrl(QStringLiteral("qrc:/widgets-test/Gallery.qml")));
    // The caller owns what create() returns. The cast gives null when creation failed or the root
    // is not a window, and the assertion then prints the component's errors.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    progress->showModal(QStringLiteral("Saving..."), false, 0, false);
    progress->setProgress(0.5f);
    auto* exposure = findItem(window->contentItem(), QStringLiteral("exposure"));
    auto* preview = findItem(window->contentItem(), QStringLiteral("preview"));
    ASSERT_TRUE(exposure && preview);
    // Inside the highlight (from the anchor at the middle to 45 of 100) and
    // inside the popup's yellow line and its dark box, left of the line.
    const QQuickItem* groove = exposure->property("background").value<QQuickItem*>()->childItems().at(1);
    // The popup is reached in steps, each of which needs the one before: the loader, the item it
    // has loaded, that item's background and the line inside it.
    auto* loader = findItem(window->contentItem(), QStringLiteral("imageProgressBarLoader"));
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader->property("item").value<QObject*>() != nullptr; }));
    QObject* popup = loader->property("item").value<QObject*>();
    auto* boxItem = popup->property("background").value<QQuickItem*>();
    auto* lineItem = findItem(boxItem, QStringLiteral("progressLine"));
    ASSERT_TRUE(lineItem && boxItem);
    // At progress 0.5 the line is 82.5 wide, half of a full 165. The exact comparison works
    // because 82.5 has an exact binary form. Waiting for it keeps the later look from using a line
    // that is still at another width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineItem->width() == 82.5; }));
    // Read where the items are at each look: the drawings load on threads of
    // their own and the layout settles as they come.
    QPoint highlight;
    QPoint line;
    QPoint box;
    // The slider runs from -100 to 100, so its start value 0 lies at 0.5 of the groove and 45 at
    // (45 + 100) / 200 = 0.725; 0.62 falls between the two, clear of both ends. The box is read 4
    // pixels in from its left edge, at half height.
    const auto place = [&] {
        highlight = groove->mapToScene({groove->width() * 0.62, 3.5}).toPoint();
        line = lineItem->mapToScene({lineItem->width() / 2, lineItem->height() / 2}).toPoint();
        box = boxItem->mapToScene({4, boxItem->height() / 2}).toPoint();
    };
    const QColor yellow(QStringLiteral("#E0A11A"));
    // Black at 80 % over the preview's #5b6b7a.
    const QColor darkBox(qRound(0x5b * 0.2), qRound(0x6b * 0.2), qRound(0x7a * 0.2));
    // The lambda below refills this picture and the three points at every try, so the checks after
    // the wait judge the last picture taken, with the positions that belong to it.
    QImage shot;
    const auto drawn = [&] {
        const QRect area(window->position(), window->size());
        // Window id 0 grabs from the screen itself, so the picture holds what the X server shows
        // and not a rendering of the scene alone. It is cut to the window's rectangle, which puts
        // its origin at the window's top left corner and lets scene coordinates index its pixels
        // directly.
        shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        place();
        return distance(shot.pixelColor(highlight), yellow) <= 6 && distance(shot.pixelColor(line), yellow) <= 6 &&
               distance(shot.pixelColor(box), darkBox) <= 6;
    };
    (void)QTest::qWaitFor(drawn, 15000);
    // Saved before the checks, so the picture is there to look at when one of them fails. The
    // wait's result is dropped for the same reason: after a timeout the checks below name the
    // colour that was found.
    shot.save(QStringLiteral("widgets-gallery.png"));
    EXPECT_LE(distance(shot.pixelColor(highlight), yellow), 6) << shot.pixelColor(highlight).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(line), yellow), 6) << shot.pixelColor(line).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(box), darkBox), 6) << shot.pixelColor(box).name().toStdString();

    // What was drawn comes from the drawings written for the widgets.
    for (const char* picture : {"slider-background.svg", "slider-selection.svg", "slider-handle.svg",
                                "slider-handle-focus.svg", "slider-handle-dark.svg", "imagePreview/spinner-icon.svg",
                                "controls/SpinBox/Button-Step-ArrowUp.svg", "controls/SpinBox/Button-Step-Arrowdown.svg"}) {
        // The leading ":/" reads from the resources built into the program, the same tree that QML
        // addresses as "qrc:/".
        QFile file(QStringLiteral(":/app/res/images/") + QLatin1String(picture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << picture;
        // The match is on the very first bytes: a file that begins with an XML declaration, or
        // whose svg tag has another attribute first, does not pass.
        EXPECT_TRUE(file.readAll().startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << picture;
    }
    // The popup is asked to hide while its scene still exists, and the window is destroyed while
    // the engine and the controller of the app are still alive.
    progress->requestHide();
    window.reset();
}

} // namespace
} // namespace widgets_window_test
