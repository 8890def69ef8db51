import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// The current in-app message above the sections: the whole message, or in
// mini mode only its importance bar and icon. A click on the mini strip opens
// the palette; closing the message then returns it to mini mode unless the
// user has worked with the palette since.
AbstractButton {
    id: strip
    readonly property var currentMessage: inAppMessageProvider.message

    padding: 0
    implicitHeight: row.implicitHeight
    height: implicitHeight
    onClicked: {
        if (state === "Mini") {
            KestrelControl.keepMaximized = false
            state = "Default"
        }
    }

    background: Rectangle {
        color: Constants.colorDarkGrey2
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: Geometry.inAppMessage.sideMargin
        anchors.top: parent.top
        height: strip.height
        spacing: 0

        InAppMessageIndicator {
            id: indicator
            objectName: "inAppMessageIndicator"
            priorityLevel: strip.currentMessage ? strip.currentMessage.importance : priorityLevel
            Layout.fillHeight: true
            Layout.minimumHeight: Geometry.inAppMessage.minimizedHeight
            Layout.leftMargin: Geometry.inAppMessage.indicatorLeftMargin
            Layout.preferredWidth: Geometry.inAppMessage.indicatorWidth
        }
        VelControls.SvgImage {
            id: icon
            objectName: "inAppMessageIcon"
            Layout.preferredWidth: Geometry.inAppMessage.mailIconWidth
            Layout.preferredHeight: Geometry.inAppMessage.mailIconHeight
            Layout.leftMargin: Geometry.inAppMessage.mailIconSideMargin
            Layout.rightMargin: Geometry.inAppMessage.mailIconSideMargin
            source: strip.currentMessage ? strip.currentMessage.iconUrl : ""
        }
        Item {
            id: textBlock
            objectName: "inAppMessageText"
            // Bound rather than set by the states: a hidden strip would make them
            // remember "hidden" for their way back.
            visible: strip.state !== "Mini"
            Layout.fillWidth: true
            Layout.maximumWidth: strip.width
            Layout.preferredHeight: column.implicitHeight
            implicitHeight: column.implicitHeight

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 0
                InAppMessageCaption {
                    id: caption
                    objectName: "inAppMessageCaption"
                    Layout.preferredWidth: textBlock.width
                    Layout.topMargin: Geometry.inAppMessage.textMargin
                    priorityLevel: indicator.priorityLevel
                    text: strip.currentMessage
                          ? "<p style=\"text-align:left\">" + strip.currentMessage.caption + "</p>" : ""
                }
                Text {
                    id: messageLine
                    objectName: "inAppMessageLine"
                    Layout.maximumWidth: textBlock.width
                    Layout.preferredWidth: textBlock.width
                    Layout.bottomMargin: Geometry.inAppMessage.textMargin
                    text: strip.currentMessage ? "<p>" + strip.currentMessage.messageText + "</p>" : ""
                    textFormat: Text.RichText
                    font.pixelSize: Geometry.inAppMessage.messageFontSize
                    font.family: Fonts.defaultFontName
                    font.underline: true
                    color: Constants.colorLightGrey
                    wrapMode: Text.WordWrap
                    verticalAlignment: Text.AlignTop
                    MouseArea {
                        anchors.fill: parent
                        onClicked: inAppMessageControl.openUrlInMessage()
                    }
                }
            }
        }
        VelControls.SvgImage {
            id: closeMark
            objectName: "inAppMessageClose"
            visible: strip.state !== "Mini"
            Layout.preferredWidth: Geometry.kestrelDelegate.closeHelpButtonSize
            Layout.preferredHeight: Geometry.kestrelDelegate.closeHelpButtonSize
            Layout.leftMargin: Geometry.inAppMessage.sideMargin
            source: "qrc:/kestrel2/logic/res/images/icon-mini-cross.svg"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    inAppMessageControl.closeMessage()
                    if (!KestrelControl.keepMaximized)
                        strip.state = "Mini"
                }
            }
        }
    }

    states: [
        // The full strip is the base layout; the palette names it.
        State {
            name: "Default"
        },
        State {
            name: "Mini"
            PropertyChanges { target: strip; height: Geometry.kestrelDelegate.itemMinimizedHeight }
            PropertyChanges { target: indicator; Layout.preferredWidth: Geometry.inAppMessage.indicatorWidthMini }
            PropertyChanges {
                target: icon
                Layout.leftMargin: Geometry.inAppMessage.mailIconMiniLeftMargin
                Layout.rightMargin: Geometry.inAppMessage.mailIconMiniRightMargin
            }
        }
    ]
}
