import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// Title, colour-picker dropper and reset of the parameter block.
Item {
    id: root

    property alias text: title.text
    readonly property var controller: FilterParametersControl.localAdjustmentsController

    RowLayout {
        anchors.fill: parent
        spacing: Constants.zeroSpacing

        Label {
            id: title

            Layout.alignment: Qt.AlignLeft
            Layout.maximumWidth: Geometry.controlPointParametersSection.labelWidth
            Layout.leftMargin: Geometry.controlPointParametersSection.leftMargin
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.controlPointParametersSection.textPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
            elide: Text.ElideRight

            HoverHandler {
                id: titleHover
            }

            VelDeferredToolTip {
                text: title.text
                shown: titleHover.hovered && title.truncated
            }
        }

        TabBar {
            objectName: "collapseSectionButtons"
            spacing: Constants.zeroSpacing
            Layout.alignment: Qt.AlignVCenter
            background: Rectangle {
                color: Constants.colorTransparent
            }
        }

        VelDropperButton {
            objectName: "ColorPickerDropper"
            implicitWidth: Geometry.controlPointParametersSection.colorPickerButtonSize
            implicitHeight: Geometry.controlPointParametersSection.colorPickerButtonSize
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Geometry.colorPicker.dropperButtonMargin
            defaultIcon: "qrc:/app/res/images/color-picker-la/default.svg"
            selectedIcon: "qrc:/app/res/images/color-picker-la/selected.svg"
            disabledIcon: "qrc:/app/res/images/color-picker-la/locked.svg"
            tooltipText: qsTr("Show/Hide Color Picker")
            disabledStateTooltipText: qsTr("Show/Hide Color Picker.")
            visible: root.controller.colorPickerAvailable
            selected: root.controller.colorPickerSelected
            enabled: root.controller.colorPickerEnabled
            // The controller answers through the binding of `selected`.
            checkable: false
            onClicked: root.controller.colorPickerSelected = !selected
        }

        Button {
            id: resetButton

            objectName: "paramResetButton"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Geometry.controlPointParametersSection.resetRightPadding
            implicitWidth: Geometry.controlPointParametersSection.resetButtonSize
            implicitHeight: Geometry.controlPointParametersSection.resetButtonSize
            hoverEnabled: true
            padding: 0
            background: Rectangle {
                color: Constants.colorTransparent
            }
            contentItem: SvgImage {
                anchors.fill: parent
                source: "qrc:/app/res/images/icon-refresh.svg"
            }
            onClicked: root.controller.resetSelectedLocalAdjustments()

            VelDeferredToolTip {
                text: qsTr("Reset Local Correction(s) parameters to default values")
                shown: resetButton.hovered
            }
        }
    }
}
