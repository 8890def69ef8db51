/*
 * Checks that the notification controller holds one notification at a time, signals only a real
 * change, clears it after a while and gets one when an export ends. The right panel's focus
 * controller is held to the same rule about repeated values. Connections handed over with a
 * notification are ended when it is replaced or turns out to be a duplicate.
 */
#include "TestEnvironment.h"

#include <image/ExportController.h>
#include <image/ExportNotification.h>
#include <notification/Controller.h>
#include <settings/Settings.h>
#include <window/RightPanelFocusController.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using ui::notification::Controller;
using ui::notification::Model;

TEST(Notification, SameNotificationAgainChangesNothing)
{
    Controller controller;
    QSignalSpy changed(&controller, &Controller::modelChanged);
    QObject poster;
    int calls = 0;
    // The first connection adds 1 and the second 100, so the sum tells which of them is still
    // alive.
    auto first = QObject::connect(&poster, &QObject::objectNameChanged, [&calls] { ++calls; });
    auto second = QObject::connect(&poster, &QObject::objectNameChanged, [&calls] { calls += 100; });
    controller.showNotification(Model::Info, "A", first);
    controller.showNotification(Model::Info, "A", second);
    EXPECT_EQ(changed.count(), 1);
    // An object name signals only when it differs, hence "x" here and "y" later. A surviving
    // duplicate would make the sum 101.
    poster.setObjectName("x");
    EXPECT_EQ(calls, 1); // the duplicate's connection was ended
    // The message is the same but the type is not, which is enough to make it a new notification.
    controller.showNotification(Model::Warning, "A");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(controller.model().type(), Model::Warning);
    poster.setObjectName("y");
    EXPECT_EQ(calls, 1); // the replaced notification's connection too
}

TEST(Notification, DisappearsAfterItsTime)
{
    Controller controller;
    QSignalSpy changed(&controller, &Controller::modelChanged);
    controller.showNotification(Model::Info, "B");
    // The signal for showing has already been sent, so this wait can only end with the
    // disappearance.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(controller.model().type(), Model::Invalid);
    EXPECT_TRUE(controller.model().message().isEmpty());
    // Nothing is shown any more, so deleting sends nothing: the two changes are the showing and
    // the expiry.
    controller.deleteNotification();
    EXPECT_EQ(changed.count(), 2);
}

TEST(Notification, ExportPostsInfo)
{
    Controller controller;
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
    ui::settings::Settings settings(*store, "");
    ui::image::ExportController exporter(nullptr, nullptr, settings);
    ui::notification::connectExportNotification(&exporter, &controller);
    // Nothing is really exported, as the test sends the signal itself. The notification is there
    // as soon as the emit returns.
    Q_EMIT exporter.exportFinished("photo.tif");
    EXPECT_EQ(controller.model().type(), Model::Info);
    EXPECT_EQ(controller.model().message(), "Image photo.tif is exported");
}

TEST(Notification, QmlNamesTheTypes)
{
    Controller::registerQmlType();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport NotificationType 1.0\nQtObject { property int t: NotificationType.Error }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("t").toInt(), 2);
}

TEST(RightPanelFocus, SameItemOnceAndGoneItemReadsNull)
{
    ui::window::RightPanelFocusController controller;
    QSignalSpy spy(&controller, &ui::window::RightPanelFocusController::focusedItemChanged);
    auto item = std::make_unique<QQuickItem>();
    controller.setFocusedItem(item.get());
    controller.setFocusedItem(item.get());
    EXPECT_EQ(spy.count(), 1);
    // The controller does not keep the item alive. Once it is deleted the getter must give null
    // and not the old address.
    item.reset();
    EXPECT_EQ(controller.focusedItem(), nullptr);
    QQmlEngine engine;
    // The property's name is the given one with "Controller" added, as the lookup below shows.
    controller.registerContextProperty(engine, "RightPanelFocus");
    EXPECT_EQ(engine.rootContext()->contextProperty("RightPanelFocusController").value<QObject*>(), &controller);
}

} // namespace
