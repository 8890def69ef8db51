import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import app
import velControls
import NotificationType 1.0

// The strip along the bottom of the preview's right half. While the
// notification controller holds a notification, and only while the strip
// itself is on screen, a frameless banner window shows it at the strip's
// bottom-right corner, following the main window.
Item {
    id: strip

    readonly property bool active: NotificationController.model.type !== NotificationType.Invalid
    property Window item: null
    // A hidden page keeps its strip, but shows no banner of its own.
    readonly property bool shown: active && strip.visible && strip.Window.window !== null
                                  && strip.Window.window.visible

    height: Geometry.notificationBox.height

    onShownChanged: {
        if (shown) {
            item = banner.createObject(null)
            placeBanner()
            item.show()
        } else if (item) {
            item.hide()
            item.destroy()
            item = null
        }
    }
    Component.onDestruction: if (item) item.destroy()

    // Where the banner goes: the strip's bottom-right corner on the screen.
    function placeBanner() {
        if (!item)
            return
        const corner = strip.mapToGlobal(strip.width, strip.height)
        item.x = corner.x - item.width
        item.y = corner.y - item.height
    }
    onWidthChanged: placeBanner()
    onHeightChanged: placeBanner()
    Connections {
        target: strip.Window.window
        function onXChanged() { strip.placeBanner() }
        function onYChanged() { strip.placeBanner() }
    }

    Component {
        id: banner

        Window {
            id: window
            objectName: "NotificationBox"
            flags: Qt.Tool | Qt.FramelessWindowHint
            color: "transparent"
            visible: false
            transientParent: strip.Window.window
            height: content.height
            minimumHeight: content.height
            maximumHeight: content.height
            width: content.width
            minimumWidth: content.width
            maximumWidth: strip.width

            onWidthChanged: strip.placeBanner()
            onHeightChanged: strip.placeBanner()

            // Kept on top of the other windows.
            Timer {
                interval: 100
                repeat: true
                running: true
                onTriggered: window.raise()
            }

            Rectangle {
                id: content
                objectName: "NotificationBoxContent"
                height: Geometry.notificationBox.height
                width: row.width
                radius: Geometry.notificationBox.borderRadius
                border.width: Geometry.notificationBox.borderWidth
                color: Constants.colorLightRed
                border.color: Constants.colorVividRed
                state: String(NotificationController.model.type)

                RowLayout {
                    id: row
                    height: parent.height
                    width: Math.min(implicitWidth, strip.width)
                    spacing: Geometry.notificationBox.spacing

                    SvgImage {
                        id: icon
                        objectName: "NotificationBoxIcon"
                        Layout.preferredWidth: Geometry.notificationBox.imageSize
                        Layout.preferredHeight: Geometry.notificationBox.imageSize
                        Layout.alignment: Qt.AlignVCenter
                        Layout.leftMargin: Geometry.notificationBox.padding
                        source: "qrc:/app/res/images/imagePreview/error.svg"
                    }
                    LabelWithTooltip {
                        objectName: "NotificationBoxMessage"
                        text: NotificationController.model.message
                        color: Constants.colorGunmetal
                        font.pixelSize: Geometry.notificationBox.fontSize
                        font.family: Fonts.defaultFontName
                        Layout.fillWidth: true
                        Layout.rightMargin: Geometry.notificationBox.imageSize
                        Layout.alignment: Qt.AlignVCenter
                    }
                    VelSvgButton {
                        objectName: "NotificationBoxDismiss"
                        iconPath: "qrc:/app/res/images/imagePreview/Button-Dismiss.svg"
                        displayIconSize: Geometry.notificationBox.imageSize
                        implicitWidth: Geometry.notificationBox.imageSize
                        implicitHeight: Geometry.notificationBox.imageSize
                        icon.color: Constants.colorCloseButton
                        Layout.alignment: Qt.AlignVCenter
                        Layout.rightMargin: Geometry.notificationBox.padding
                        onClicked: NotificationController.deleteNotification()
                    }
                }

                states: [
                    State {
                        name: "0"
                        PropertyChanges {
                            content.color: Constants.colorLightGreen
                            content.border.color: Constants.colorVividGreen
                            icon.source: "qrc:/app/res/images/imagePreview/check.svg"
                        }
                    },
                    State {
                        name: "1"
                        PropertyChanges {
                            content.color: Constants.colorLightYellow
                            content.border.color: Constants.colorVividYellow
                            icon.source: "qrc:/app/res/images/imagePreview/warning.svg"
                        }
                    },
                    State {
                        name: "2"
                        PropertyChanges {
                            content.color: Constants.colorLightRed
                            content.border.color: Constants.colorVividRed
                            icon.source: "qrc:/app/res/images/imagePreview/error.svg"
                        }
                    }
                ]
            }
        }
    }
}
