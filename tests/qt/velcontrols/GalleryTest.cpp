// The controls as they are drawn on the X server, side by side on the
// popups' dark background: every button style, the check box, the range
// slider over its hue track, the scroll bar and a title bar. The picture is
// kept as velcontrols-gallery.png; its pixels are checked where the
// drawings' colours are known.
#include "WindowTools.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <testsupport/NoXServer.h>

namespace velcontrols_test {
namespace {

const char* const kGallery = R"(
    import QtQuick
    import QtQuick.Controls.Basic
    import velControls
    Window {
        id: main
        readonly property Window appWindow: main
        x: 40; y: 40; width: 560; height: 330
        color: Constants.colorBlack
        visible: true
        VelTitleBar { objectName: "bar"; width: parent.width; title: "Preferences"; parentWindow: main }
        Grid {
            x: 20; y: 40; columns: 5; spacing: 16
            Repeater {
                model: ["main", "main-disabled", "main-resizable", "secondary", "secondary-resizable", "tools",
                        "outline", "outline-resizable", "grey", "selective"]
                VelButton { objectName: modelData; state: modelData; text: modelData === "selective" ? "Sel" : "Apply" }
            }
        }
        Row {
            x: 20; y: 150; spacing: 24
            VelCheckBox { text: "Do not show again"; checked: true; font.pixelSize: 12 }
            VelCheckBox { text: "Show mask"; font.pixelSize: 12 }
        }
        VelDoubleRangeSliders {
            objectName: "slider"
            x: 20; y: 200
            from: 0; to: 359; first: 40; second: 100; third: 220; fourth: 300
            handleIconIndices: [0, 1, 2, 0]
        }
        Flickable {
            x: 300; y: 190; width: 120; height: 110; clip: true
            contentHeight: 600
            ScrollBar.vertical: VelScrollBar { policy: ScrollBar.AlwaysOn }
            Rectangle { width: 100; height: 600; color: "#2b2b2b" }
        }
        VelDarkBackground { x: 440; y: 190; width: 100; height: 50 }
    })";

TEST(Gallery, TheControlsAreDrawnInTheirColours)
{
    if (!haveDisplay())
        VZ_NO_X_SERVER("no X server");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kGallery, QUrl(QStringLiteral("qrc:/velcontrols-test/Gallery.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* main = findItem(window.get(), QStringLiteral("main"));
    QQuickItem* grey = findItem(window.get(), QStringLiteral("grey"));
    QQuickItem* slider = findItem(window.get(), QStringLiteral("slider"));
    QQuickItem* close = findItem(window.get(), QStringLiteral("closeButton"));
    ASSERT_TRUE(main && grey && slider && close);
    // A main button's and a grey button's fills half way down their
    // gradients (the grey one light, as an enabled button's), the hue track
    // between the inner handles at 160 (hue 160 degrees, at 80 % over the
    // background).
    const QPoint mainFill = main->mapToScene({4, main->height() / 2}).toPoint();
    const QPoint greyFill = grey->mapToScene({4, grey->height() / 2}).toPoint();
    const QPoint plateau = slider->mapToScene({160.0 / 359 * 174, 21}).toPoint();
    // The white cross of the close button, once its drawing has loaded.
    const QPoint cross = close->mapToScene({close->width() / 2, close->height() / 2}).toPoint();
    QImage shot;
    const auto drawn = [&] {
        shot = shotOf(window.get());
        return colourDistance(shot.pixelColor(mainFill), QColor(0xcf, 0x91, 0x0d)) <= 16 &&
               colourDistance(shot.pixelColor(greyFill), QColor("#c3c3c3")) <= 3 &&
               shot.pixelColor(cross).lightness() > 160;
    };
    // Checked below, with what was drawn by then.
    (void)QTest::qWaitFor(drawn, 10000);
    shot.save(QStringLiteral("velcontrols-gallery.png"));
    EXPECT_LE(colourDistance(shot.pixelColor(mainFill), QColor(0xcf, 0x91, 0x0d)), 16)
        << shot.pixelColor(mainFill).name().toStdString();
    EXPECT_LE(colourDistance(shot.pixelColor(greyFill), QColor("#c3c3c3")), 3)
        << shot.pixelColor(greyFill).name().toStdString();
    const QColor hue = QColor::fromHslF(160.0 / 360, 1, 0.5);
    const QColor background("#232323");
    const auto over = [&](int top, int below) { return qRound(top * 0.8 + below * 0.2); };
    const QColor expected(over(hue.red(), background.red()), over(hue.green(), background.green()),
                          over(hue.blue(), background.blue()));
    EXPECT_LE(colourDistance(shot.pixelColor(plateau), expected), 12) << shot.pixelColor(plateau).name().toStdString();
    EXPECT_GT(shot.pixelColor(cross).lightness(), 160) << shot.pixelColor(cross).name().toStdString();
}

} // namespace
} // namespace velcontrols_test
