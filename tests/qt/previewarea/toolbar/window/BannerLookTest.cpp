// The banner of a created category as the X server draws it: the light
// green fill, the green border and the drawn marks. The picture is kept as
// notification-banner.png.
#include "WindowScene.h"

#include "../PopupTyping.h"

#include "common/TextInputPopup.h"
#include "notification/Controller.h"

#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace widgets_window_test {

bool haveDisplay();

namespace {

const char* const kPreviewStrip = R"(
    import QtQuick
    import QtQuick.Window
    import app
    Window {
        x: 40; y: 40; width: 700; height: 300
        color: "#1e1e1e"
        visible: true
        NotificationBox {
            anchors { bottom: parent.bottom; left: parent.horizontalCenter; right: parent.right; margins: 4 }
        }
    })";

QQuickWindow* shownBanner()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == "NotificationBox" && w->isExposed())
            return qobject_cast<QQuickWindow*>(w);
    return nullptr;
}

TEST(NotificationBanner, CreatedCategoryShowsGreenOnLightGreen)
{
    if (!haveDisplay())
        VZ_NO_X_SERVER("no X server");
    WindowApp app("banner");
    QQmlApplicationEngine& engine = app.qmlEngine();
    auto* notifications = qobject_cast<ui::notification::Controller*>(
        engine.rootContext()->contextProperty("NotificationController").value<QObject*>());
    ASSERT_NE(notifications, nullptr);
    // The test ends the notice itself, after the picture.
    auto* timer = notifications->findChild<QTimer*>(QStringLiteral("notificationTimeout"));
    ASSERT_NE(timer, nullptr);
    timer->setInterval(24 * 3600 * 1000);
    // The application's own window has a strip of its own: out of sight, it
    // shows no banner beside the scene's.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == "ApplicationWindow")
            w->hide();

    QQmlComponent component(&engine);
    component.setData(kPreviewStrip, QUrl(QStringLiteral("qrc:/previewarea-test/Strip.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    testsupport::closeAllPopups();
    const QJSValue callback = engine.evaluate(QStringLiteral("(function (id) {})"));
    ASSERT_TRUE(QMetaObject::invokeMethod(engine.rootContext()->contextProperty("CategoriesController").value<QObject*>(),
                                          "createCategoryPopup", Q_ARG(QJSValue, callback)));
    auto* popup = qobject_cast<ui::common::TextInputPopup*>(testsupport::shownPopup());
    ASSERT_NE(popup, nullptr);
    previewarea_test::typeIntoPopupField(QStringLiteral("Night sky"));
    ASSERT_EQ(popup->getInputText(), "Night sky");
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    ASSERT_EQ(notifications->model().message(), "A new Category Night sky has been created");

    ASSERT_TRUE(QTest::qWaitFor([] { return shownBanner() != nullptr; }, 15000));
    QQuickWindow* banner = shownBanner();
    const QColor fill(QStringLiteral("#dafbe1"));
    const QColor border(QStringLiteral("#4ac26b"));
    const QColor check(QStringLiteral("#2da44e"));
    const QColor cross(QStringLiteral("#57606a"));
    QImage shot;
    // Points of the banner's own picture: the middle of its top edge (the
    // border), a point of the fill right of the dismiss button, and the drawn
    // marks, not placeholder tiles: the green disc of the check left of the
    // text and the grey cross of the dismiss button at the right. The marks'
    // pictures may come a frame after the fill.
    QPoint onBorder;
    QPoint onFill;
    QPoint onCheck;
    QPoint onCross;
    const auto drawn = [&] {
        const QRect area = banner->geometry();
        shot = banner->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        onBorder = QPoint(area.width() / 2, 0);
        onFill = QPoint(area.width() - 4, area.height() / 2);
        onCheck = QPoint(16, area.height() / 2 - 5);
        onCross = QPoint(area.width() - 16, area.height() / 2);
        return shot.width() > 40 && distance(shot.pixelColor(onBorder), border) <= 8 &&
               distance(shot.pixelColor(onFill), fill) <= 8 && distance(shot.pixelColor(onCheck), check) <= 24 &&
               distance(shot.pixelColor(onCross), cross) <= 40;
    };
    (void)QTest::qWaitFor(drawn, 15000);
    shot.save(QStringLiteral("notification-banner.png"));
    EXPECT_LE(distance(shot.pixelColor(onBorder), border), 8) << shot.pixelColor(onBorder).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(onFill), fill), 8) << shot.pixelColor(onFill).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(onCheck), check), 24) << shot.pixelColor(onCheck).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(onCross), cross), 40) << shot.pixelColor(onCross).name().toStdString();
    // Its bottom-right corner is the strip's.
    EXPECT_EQ(banner->geometry().right() + 1, window->x() + window->width() - 4);
    EXPECT_EQ(banner->geometry().bottom() + 1, window->y() + window->height() - 4);

    // The controller's timeout ends it.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(QTest::qWaitFor([] { return shownBanner() == nullptr; }));
    window.reset();
}

} // namespace
} // namespace widgets_window_test
