import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import HostInfo 1.0

// The footer of a host run: which image of which host is being edited, and
// the buttons that end the editing. A derived panel replaces the content.
Rectangle {
    id: panel

    property Component content: defaultContent

    color: Constants.colorGreyishBrown
    // The editing cannot end on a half-drawn control polygon.
    enabled: !(FilterParametersControl.localAdjustmentsController
               && FilterParametersControl.localAdjustmentsController.geometries.controlPolygon.incompletePolygonPresent)

    Rectangle {
        id: separator
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Geometry.bottomPanel.separatorMainUIHeight
        color: Constants.colorVelYellow
    }

    Loader {
        anchors { left: parent.left; right: parent.right; top: separator.bottom; bottom: parent.bottom }
        sourceComponent: panel.content
    }

    SvgImage {
        anchors { right: parent.right; bottom: parent.bottom }
        width: Geometry.mainWindow.hostFooterSizeHandle
        height: Geometry.mainWindow.hostFooterSizeHandle
        source: "qrc:/app/res/images/Icon-resize-window-handle.svg"
    }

    Component {
        id: defaultContent

        RowLayout {
            id: footerRow
            readonly property bool severalFiles: FilesNavigator.filesCount > 1

            Label {
                objectName: "hostFooterLabel"
                Layout.alignment: Qt.AlignVCenter
                Layout.leftMargin: Geometry.mainWindow.leftMargin
                Layout.fillWidth: true
                color: Constants.colorWhite
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.fontPixelSize
                elide: Text.ElideMiddle
                // The file and host names come from the host.
                textFormat: Text.PlainText
                text: qsTr("You’re modifying") + " "
                      + (footerRow.severalFiles ? qsTr("images")
                                             : AppConfig.host.currentFileName === "" ? qsTr("image")
                                                                                      : "“" + AppConfig.host.currentFileName + "”")
                      + " " + qsTr("from") + " " + AppConfig.host.name
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                Layout.rightMargin: Geometry.mainWindow.leftMargin
                spacing: Geometry.mainWindow.hostFooterButtonSpacing

                VelButton {
                    objectName: "hostCancelButton"
                    state: "secondary"
                    text: qsTr("Cancel")
                    enabled: HostAppControl.buttonsEnabled
                    implicitWidth: Geometry.velButton.defaultWidth
                    implicitHeight: Geometry.velButton.defaultHeight
                    Layout.alignment: Qt.AlignCenter
                    onClicked: HostAppControl.cancel()
                }
                VelButton {
                    objectName: "hostBrushButton"
                    state: "secondary"
                    text: qsTr("Brush")
                    visible: HostAppControl.brushAvailable
                    enabled: HostAppControl.buttonsEnabled
                    implicitWidth: Geometry.velButton.defaultWidth
                    implicitHeight: Geometry.velButton.defaultHeight
                    Layout.alignment: Qt.AlignCenter
                    onClicked: {
                        LastEditController.saveLastEdit()
                        HostAppControl.brush()
                    }
                }
                VelButton {
                    objectName: "hostApplyButton"
                    state: "main"
                    readonly property bool applyAll: footerRow.severalFiles
                                                     && (AppConfig.host.type === HostInfo.Lightroom
                                                         || AppConfig.host.type === HostInfo.Lumetra)
                    text: qsTr("Apply") + (applyAll ? " " + qsTr("all") : "")
                    enabled: HostAppControl.buttonsEnabled
                    Layout.minimumWidth: Geometry.velButton.defaultWidth
                    implicitHeight: Geometry.velButton.defaultHeight
                    Layout.alignment: Qt.AlignCenter
                    onClicked: {
                        LastEditController.saveLastEdit()
                        HostAppControl.apply()
                    }
                }
            }
        }
    }
}
