// The child mouse event filter with the events a window receives spelled
// out one by one, where a gesture's parts land in different places.
#include "QmlScene.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace qmlitems_test {
namespace {

class EventFilterGesture : public testing::Test {
protected:
    EventFilterGesture()
    {
        if (scene.ok())
            filter = scene.item("filter");
    }
    void send(QEvent::Type type, QPointF position)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, scene.window().mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&scene.window(), &event);
    }
    int doubleClicks() const { return scene.item("slider")->property("doubleClicks").toInt(); }

    QmlScene scene{R"(
        import QtQuick
        import EventFilter 1.0
        import QEvent 1.0
        EventFilter {
            objectName: "filter"
            width: 300; height: 100
            filterEvents: [QEvent.MouseButtonDblClick]
            MouseArea {
                objectName: "slider"
                property int doubleClicks: 0
                anchors.fill: parent
                onDoubleClicked: ++doubleClicks
                Rectangle { id: handle; x: 100; y: 10; width: 20; height: 20 }
            }
            Component.onCompleted: addTrackElement(handle)
        })"};
    QQuickItem* filter = nullptr;
};

TEST_F(EventFilterGesture, AFirstClickReleasedAwayFromTheHandleIsNoReset)
{
    ASSERT_TRUE(filter) << scene.errors().toStdString();
    QSignalSpy detected(filter, SIGNAL(eventDetected(QEvent::Type, int, int, QString)));
    const QPointF onHandle(105, 15), away(250, 80);
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonRelease, onHandle);
    // The press, released off the handle, and the second press of a double-click.
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonRelease, away);
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonDblClick, onHandle);
    send(QEvent::MouseButtonRelease, onHandle);
    EXPECT_EQ(detected.count(), 0);
    EXPECT_EQ(doubleClicks(), 1);

    // The record is the last press, release and press: one of them away
    // from the handle makes the double-click two clicks, also when it is
    // not the first of three.
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonRelease, away);
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonDblClick, onHandle);
    send(QEvent::MouseButtonRelease, onHandle);
    EXPECT_EQ(detected.count(), 0);
    EXPECT_EQ(doubleClicks(), 2);

    // A press pressed away from the handle that brings the handle under
    // the pointer: its release and the next press are on the handle, but
    // the double-click is still two clicks on the track.
    send(QEvent::MouseButtonPress, away);
    send(QEvent::MouseButtonRelease, onHandle);
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonDblClick, onHandle);
    send(QEvent::MouseButtonRelease, onHandle);
    EXPECT_EQ(detected.count(), 0);
    EXPECT_EQ(doubleClicks(), 3);

    // All three on the handle: the double-click is taken.
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonRelease, onHandle);
    send(QEvent::MouseButtonPress, onHandle);
    send(QEvent::MouseButtonDblClick, QPointF(110.7, 13.2));
    send(QEvent::MouseButtonRelease, onHandle);
    ASSERT_EQ(detected.count(), 1);
    EXPECT_EQ(detected[0][1].toInt(), 110);
    EXPECT_EQ(detected[0][2].toInt(), 13);
    EXPECT_EQ(doubleClicks(), 3) << "the taken double-click does not reach the slider";
}

} // namespace
} // namespace qmlitems_test
