import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The parameter sliders hanging from a selected local adjustment; each
// slider gesture is one history step. While one row is pressed only that
// row shows.
Item {
    id: root

    property alias model: list.model
    property bool itemPressed: false
    property bool verticalMirroring: false
    readonly property real itemHeight: Geometry.antenna.itemHeight
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController

    implicitHeight: list.height + list.verticalMargin
    implicitWidth: list.width
    LayoutMirroring.childrenInherit: true

    VelAntennaLine {
        isVertical: true
        anchors.horizontalCenter: parent.left
        anchors.top: parent.top
        anchors.topMargin: root.verticalMirroring ? root.height - height : Constants.zeroSpacing
        length: {
            const row = list.currentIndex === Constants.startupIndex ? list.count - 1 : list.currentIndex
            return list.verticalMargin + (row + 0.5) * root.itemHeight + thickness / 2
        }
        visible: list.count > 0
    }

    ListView {
        id: list
        readonly property real verticalMargin: Geometry.antenna.itemHeight / 2

        x: 0
        width: Geometry.controlPointSlider.width
        // A row's height for each row, set when the count changes rather than
        // bound to it: the height decides the host's mirroring, the mirroring
        // turns the layout direction, and the list then lays itself out again
        // and announces its count once more, inside the height's own update.
        height: 0
        onCountChanged: height = root.itemHeight * count
        anchors.top: parent.top
        anchors.topMargin: root.verticalMirroring ? Constants.zeroSpacing : verticalMargin
        spacing: Constants.zeroSpacing
        interactive: false
        verticalLayoutDirection: root.verticalMirroring ? ListView.BottomToTop : ListView.TopToBottom
        currentIndex: Constants.startupIndex

        delegate: Item {
            id: item
            objectName: UIname.replace(/\s/g, "") + "_item"
            width: list.width
            height: root.itemHeight
            visible: list.currentIndex === Constants.startupIndex ? true : list.currentIndex === index
            enabled: isEnabled
            opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue

            MouseArea {
                id: mouseArea
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: label.left
                anchors.right: slider.right
                hoverEnabled: true
            }

            VelAntennaHorizontalSlider {
                id: slider
                objectName: "slider"
                width: item.width
                anchors.verticalCenter: parent.verticalCenter
                from: minValue || 0
                to: maxValue || 0
                value: currentValue || 0
                resetValue: defaultValue || 0
                useDarkHandle: antennaUseDarkHandle

                onPressedChanged: {
                    list.currentIndex = pressed ? index : Constants.startupIndex
                    root.itemPressed = pressed
                }
                onEditStarted: root.localAdjustmentsController.createParameterHistoryCommand(cp_id, UIname, value,
                                                                                             units)
                onValueModified: newValue => root.localAdjustmentsController.setLocalAdjustmentParameter(cp_id, name,
                                                                                                         newValue)
                onEditEnded: root.localAdjustmentsController.storeHistoryCommand()
            }

            Label {
                id: label
                objectName: UIname.replace(/\s/g, "") + "_Label"
                height: Geometry.antenna.labelHeight
                anchors.verticalCenter: slider.verticalCenter
                anchors.right: slider.left
                anchors.rightMargin: Geometry.antenna.labelRightMargin
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Geometry.antenna.labelTextSize
                font.family: Fonts.defaultFontName
                elide: Text.ElideRight
                leftPadding: Geometry.antenna.labelHorizontalPadding
                rightPadding: leftPadding
                color: antennaLabelTextColor || Constants.colorFullBlack
                background: Rectangle {
                    radius: Geometry.antenna.labelBackgroundRadius
                    color: antennaLabelBackgroundColor || Constants.defaultAntennaLabelBackgroundColor
                    width: label.width
                    height: label.height
                }
                text: (mouseArea.containsMouse || slider.hovered || slider.pressed
                       ? (nameWithPrefix ? nameWithPrefix : UIname) : shortName) || ""
            }
        }
    }
}
