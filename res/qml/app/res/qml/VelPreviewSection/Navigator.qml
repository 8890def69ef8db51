import QtQuick
import app

// The thumbnail of the whole image while the zoomed image exceeds the
// preview: the white cursor marks the shown part and moves it; the frame
// drags the navigator to another corner of the preview.
Rectangle {
    id: root

    property QtObject currentDragAreaOwner
    property var navigatorController
    property var imageProvider

    border.color: Constants.colorBlack
    border.width: Geometry.navigator.borderWidth
    radius: Geometry.navigator.radius
    color: Constants.colorLightGrey
    clip: true
    width: thumbnail.width + 2 * border.width
    height: thumbnail.height + 2 * border.width
    visible: !!navigatorController && navigatorController.enabled
    z: Constants.navigatorWidgetZOrder

    Drag.keys: [Constants.navigatorDragAndDropKey]
    Drag.active: frameArea.drag.active
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2

    MouseArea {
        id: frameArea
        anchors.fill: parent
        drag.target: root
        cursorShape: Qt.SizeAllCursor
    }

    VelImage {
        id: thumbnail
        anchors.centerIn: parent
        asynchronous: false
        source: root.imageProvider ? root.imageProvider.navigator : ""
        width: root.navigatorController ? root.navigatorController.backgroundImageSize.width : 0
        height: root.navigatorController ? root.navigatorController.backgroundImageSize.height : 0

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => root.navigatorController.moveCursorTo(
                           Qt.point(Math.max(0, mouse.x - cursor.width / 2), Math.max(0, mouse.y - cursor.height / 2)))
        }

        Canvas {
            id: shadow
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.clearRect(0, 0, width, height)
                ctx.fillStyle = Constants.colorNavigatorCursorShadow
                ctx.fillRect(0, 0, width, height)
                ctx.clearRect(cursor.x, cursor.y, cursor.width, cursor.height)
            }
        }

        Rectangle {
            id: cursor
            border.width: 1
            border.color: Constants.colorWhite
            color: Constants.colorTransparent
            width: root.navigatorController ? root.navigatorController.cursorSize.width : 0
            height: root.navigatorController ? root.navigatorController.cursorSize.height : 0
            onWidthChanged: shadow.requestPaint()
            onHeightChanged: shadow.requestPaint()

            MouseArea {
                id: cursorArea
                anchors.fill: parent
                drag.target: cursor
                drag.minimumX: 0
                drag.maximumX: thumbnail.width - cursor.width
                drag.minimumY: 0
                drag.maximumY: thumbnail.height - cursor.height
                onPositionChanged: if (drag.active) {
                                       root.navigatorController.moveCursorTo(Qt.point(cursor.x, cursor.y))
                                       shadow.requestPaint()
                                   }
            }
        }
    }

    Connections {
        target: root.navigatorController
        function onPositionCorrectionNeeded(newPosition) {
            cursor.x = newPosition.x
            cursor.y = newPosition.y
            shadow.requestPaint()
        }
    }

    states: [
        State {
            when: frameArea.drag.active
            AnchorChanges {
                target: root
                anchors.horizontalCenter: undefined
                anchors.verticalCenter: undefined
            }
        },
        State {
            when: !frameArea.drag.active
            AnchorChanges {
                target: root
                anchors.horizontalCenter: root.currentDragAreaOwner ? root.currentDragAreaOwner.horizontalCenter
                                                                    : undefined
                anchors.verticalCenter: root.currentDragAreaOwner ? root.currentDragAreaOwner.verticalCenter
                                                                  : undefined
            }
        }
    ]
}
