import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The zoom box: the current zoom as a percentage that can be typed over,
// and the list of fixed steps under it.
ComboBox {
    id: box
    objectName: "zoomScaleBox"

    property ButtonGroup groupName: null
    property var zoomController
    readonly property var zoomModel: ZoomController.zoomModel
    readonly property alias valueButton: scaleButton

    model: zoomModel
    currentIndex: zoomModel ? zoomModel.currentIndex : -1
    textRole: "scale_factor"
    implicitWidth: Geometry.toolBar.zoomComboBoxWidth
    width: Geometry.toolBar.zoomComboBoxWidth
    rightPadding: 0
    background: Item {}

    onActivated: (index) => {
        const row = zoomModel.getItem(index)
        zoomController.zoomUI(row.zoom_level)
        zoomModel.currentIndex = index
        popup.close()
        if (box.parent)
            box.parent.forceActiveFocus()
    }

    indicator: SvgImage {
        objectName: "arrowsIcon"
        width: Geometry.toolBar.comboBoxArrowsSize
        height: Geometry.toolBar.comboBoxArrowsSize
        anchors.verticalCenter: box.verticalCenter
        anchors.right: box.right
        anchors.rightMargin: Geometry.toolBar.comboBoxArrowsRightMargin
        source: box.popup.visible || box.hovered ? "qrc:/app/res/images/icons-toolbar/DropDownArrowsPressed.svg"
                                                 : "qrc:/app/res/images/icons-toolbar/DropDownArrowsActive.svg"
    }

    contentItem: VelEditableTextButtonWithIcon {
        id: scaleButton
        objectName: "scaleButton"

        readonly property string currentText: formatText(box.zoomController
                                                         ? box.zoomController.zoomFactor * box.zoomController.devicePixelRatio * 100
                                                         : -1)

        // The percentage, rounded half up; a negative value shows 100 %.
        function formatText(zoomFactor) {
            if (zoomFactor < 0)
                return "100%"
            return Math.floor(zoomFactor + 0.5) + "%"
        }
        // The decimal digits of the text, as a number (none counts as 0).
        function extractDigits(s) {
            const digits = String(s).replace(/[^0-9]/g, "")
            return digits === "" ? 0 : Number(digits)
        }

        checkable: true
        ButtonGroup.group: box.groupName
        rightPadding: Geometry.toolBar.comboBoxRightPadding
        labelText: currentText

        onPressed: box.popup.visible ? box.popup.close() : box.popup.open()
        onEditingFinished: (text) => {
            const percents = extractDigits(text)
            if (percents !== 0)
                box.zoomController.zoomPercents(percents)
            // The typed text gives way to the zoom now in use.
            labelText = Qt.binding(() => scaleButton.currentText)
        }
    }

    popup: Popup {
        y: box.height + Geometry.toolBar.comboboxPopupY
        width: Geometry.toolBar.zoomComboBoxWidth
        padding: 0

        contentItem: ListView {
            interactive: false
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            section.property: "scale_value"
            section.criteria: ViewSection.FullString
            section.delegate: Item {
                width: Geometry.toolBar.comboBoxSeparatorWidth
                height: Geometry.toolBar.comboBoxSeparatorHeight
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: Geometry.toolBar.comboBoxSeparatorLineHeight
                    color: Constants.colorMediumGrey
                }
            }
        }

        background: Rectangle {
            color: Constants.colorFamilyButton
            radius: Geometry.toolBar.comboboxPopupWindowRadius
        }
    }

    delegate: ItemDelegate {
        id: row

        required property int index
        required property string scale_factor
        required property bool is_active

        implicitHeight: Geometry.toolBar.comboBoxElementHight
        width: Geometry.toolBar.zoomComboBoxWidth
        padding: 0
        hoverEnabled: true

        VelToolTip {
            text: qsTr("Image cannot be zoom with this zoom mode")
            visible: row.hovered && !row.is_active
        }

        contentItem: Item {
            Label {
                id: rowLabel
                objectName: "scaleValue" + row.scale_factor
                text: row.scale_factor + "%"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: Geometry.toolBar.comboBoxLabelLeftMargin
                font.pixelSize: Geometry.toolBar.comboBoxFontSize
                font.family: Fonts.defaultFontName
                color: Constants.colorWhite
                states: [
                    State {
                        name: "inactive"
                        when: !row.is_active
                        PropertyChanges { rowLabel.color: Constants.colorLightGrey }
                    },
                    State {
                        name: "hovered"
                        when: row.hovered || row.index === box.currentIndex
                        PropertyChanges { rowBackground.color: Constants.colorMediumGrey }
                    }
                ]
            }
        }

        background: Rectangle {
            id: rowBackground
            implicitWidth: Geometry.toolBar.zoomComboBoxWidth
            color: Constants.colorTransparent
            radius: Geometry.toolBar.comboBoxBackgroundRadius
        }
    }
}
