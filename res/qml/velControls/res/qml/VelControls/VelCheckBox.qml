import QtQuick
import QtQuick.Controls.Basic
import velControls

// The check box of the whole interface: its box is one of two drawings that
// users may replace (switches, eye icons), with an optional tool tip.
CheckBox {
    id: root

    property string tooltipText: ""
    property alias textColor: label.color
    property int indicatorSize: Constants.defaultCheckBoxSize
    property int indicatorWidth: indicatorSize
    property int indicatorHeight: indicatorSize
    property string sourceChecked: "qrc:/velControls/res/images/icon-check-checked.svg"
    property string sourceUnchecked: "qrc:/velControls/res/images/icon-check-unchecked.svg"

    hoverEnabled: true

    VelDeferredToolTip {
        text: root.tooltipText
        shown: root.hovered && root.tooltipText !== ""
    }

    contentItem: Text {
        id: label
        objectName: root.objectName + "Text"
        leftPadding: Constants.defaultCheckboxTextPadding
        text: root.text
        font: root.font
        color: Constants.colorLightGrey
        verticalAlignment: Text.AlignVCenter
    }

    indicator: SvgImage {
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: root.indicatorWidth
        height: root.indicatorHeight
        source: root.checked ? root.sourceChecked : root.sourceUnchecked
    }
}
