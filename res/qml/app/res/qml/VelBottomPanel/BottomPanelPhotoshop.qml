import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import InstantHelpID 1.0

// Under the host editor that can convert its layer: only the smart-object switch.
Item {
    id: panel

    anchors.fill: parent

    RowLayout {
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        anchors.rightMargin: Geometry.bottomPanel.checkboxRightMargin
        spacing: Geometry.bottomPanel.padding

        VelCheckBox {
            objectName: "convertToSmartObject"
            enabled: !HostAppControl.usePSSmartObjectLocked
            checked: HostAppControl.usePSSmartObject
            indicatorSize: Geometry.bottomPanel.checkBoxSize
            Layout.preferredWidth: Geometry.bottomPanel.checkBoxSize
            Layout.preferredHeight: Geometry.bottomPanel.checkBoxSize
            // The host control ignores a write of the value it holds.
            onCheckedChanged: HostAppControl.usePSSmartObject = checked
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.ConvertToSmartObjectCheck
                                                                        : InstantHelpID.Invalid
        }
        Label {
            text: qsTr("Convert to smart object")
            color: Constants.colorWhite
            font.pixelSize: Geometry.bottomPanel.fontSize
            Layout.alignment: Qt.AlignVCenter
            Layout.bottomMargin: Geometry.mainWindow.nondestructiveTextBottomMargin

            InstantHelpHover {
                anchors.fill: parent
                hoverId: InstantHelpID.ConvertToSmartObjectCheck
            }
        }
        HelpLinkButton {
            url: UrlGenerator.userGuideNondestrutive
            Layout.preferredWidth: Geometry.mainWindow.helpIconSize
            Layout.preferredHeight: Geometry.mainWindow.helpIconSize
        }
    }
}
