// A mock of the right panel as the X server draws it: an open and a closed
// header with their chevrons, the active one's white title, the separators
// and a highlighted insertion line. The picture is kept as
// right-panel-mock.png; its pixels are checked where the colours are known.
#include "WindowScene.h"

#include <common/CommandLineParser.h>
#include <common/db/Controller.h>
#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>
#include <testsupport/TestRoot.h>
#include <ui/UiController.h>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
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

const char* const kMock = R"(
    import QtQuick
    import QtQuick.Window
    import QtQuick.Layouts
    import app
    Window {
        x: 40; y: 40; width: 270; height: 200
        color: Constants.colorBlack
        visible: true
        ColumnLayout {
            width: parent.width; spacing: 0
            VelPanelSectionSwitch {
                objectName: "activeHeader"; Layout.fillWidth: true
                text: "Toning"; highlighted: true; defaultChecked: true
            }
            VelHorizontalLine { Layout.fillWidth: true }
            VelPanelSectionSwitch {
                objectName: "closedHeader"; Layout.fillWidth: true
                text: "Grain"; defaultChecked: false
            }
            VelHorizontalLine { objectName: "insertionLine"; Layout.fillWidth: true; state: "highlighted" }
        }
    })";

// The brightest grey level inside the item's area of the picture.
int brightest(const QImage& shot, const QQuickItem* item)
{
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect() & shot.rect();
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, qGray(shot.pixel(x, y)));
    return best;
}

TEST(RightPanelMock, ChevronsYellowLineAndTheActiveTitleAreDrawn)
{
    if (!haveDisplay())
        VZ_NO_X_SERVER("no X server");
    WindowApp app("mock");

    QQmlComponent component(&app.qmlEngine());
    component.setData(kMock, QUrl(QStringLiteral("qrc:/widgets-test/RightPanelMock.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* root = window->contentItem();
    QQuickItem* active = findItem(root, QStringLiteral("activeHeader"));
    QQuickItem* closed = findItem(root, QStringLiteral("closedHeader"));
    QQuickItem* line = findItem(root, QStringLiteral("insertionLine"));
    ASSERT_TRUE(active && closed && line);
    QQuickItem* activeTitle = findItem(active, QStringLiteral("sectionText"));
    QQuickItem* closedTitle = findItem(closed, QStringLiteral("sectionText"));
    QQuickItem* openChevron = findItem(active, QStringLiteral("switchImage"));
    QQuickItem* closedChevron = findItem(closed, QStringLiteral("switchImage"));
    ASSERT_TRUE(activeTitle && closedTitle && openChevron && closedChevron);
    EXPECT_TRUE(openChevron->property("source").toString().endsWith("chevron-up.svg"));
    EXPECT_TRUE(closedChevron->property("source").toString().endsWith("chevron-down.svg"));

    const QPoint onLine = line->mapToScene({line->width() / 2, 0.5}).toPoint();
    const QColor yellow(QStringLiteral("#ffcf2e"));
    const QColor chevronGrey(QStringLiteral("#979797"));
    QImage shot;
    const auto drawn = [&] {
        const QRect area(window->position(), window->size());
        shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        return distance(shot.pixelColor(onLine), yellow) <= 6 && brightest(shot, activeTitle) >= 230 &&
               brightest(shot, openChevron) >= 0x80 && brightest(shot, closedChevron) >= 0x80;
    };
    (void)QTest::qWaitFor(drawn, 15000);
    shot.save(QStringLiteral("right-panel-mock.png"));
    EXPECT_LE(distance(shot.pixelColor(onLine), yellow), 6) << shot.pixelColor(onLine).name().toStdString();
    EXPECT_GE(brightest(shot, activeTitle), 230) << "the active title is white";
    EXPECT_LE(brightest(shot, closedTitle), qGray(chevronGrey.rgb()) + 8) << "the others stay grey";
    // The chevrons are grey strokes, up where the section is open, down where it is closed.
    for (QQuickItem* chevron : {openChevron, closedChevron}) {
        EXPECT_GE(brightest(shot, chevron), qGray(chevronGrey.rgb()) - 24);
        EXPECT_LE(brightest(shot, chevron), qGray(chevronGrey.rgb()) + 8);
    }
    // The apex lies above the middle on the open one and below on the closed one.
    const auto greyAt = [&](QQuickItem* chevron, qreal y) {
        return qGray(shot.pixel(chevron->mapToScene({chevron->width() / 2, y}).toPoint()));
    };
    EXPECT_GT(greyAt(openChevron, 5.5), greyAt(openChevron, 8.5));
    EXPECT_GT(greyAt(closedChevron, 8.5), greyAt(closedChevron, 5.5));
    window.reset();
}

} // namespace
} // namespace widgets_window_test
