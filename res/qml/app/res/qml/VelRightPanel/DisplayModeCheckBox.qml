import QtQuick
import QtQuick.Templates as T
import app
import velControls

// A square icon box of the right panel: the owner binds checked, a click
// only reports itself; the frame turns white while checked.
T.CheckBox {
    id: root

    readonly property alias tooltip: toolTip

    padding: 0
    spacing: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    checkable: false
    hoverEnabled: true
    focusPolicy: Qt.ClickFocus
    implicitWidth: Geometry.modeSection.imageSize
    implicitHeight: Geometry.modeSection.imageSize

    background: SvgImage {
        source: root.icon.source
    }

    indicator: Rectangle {
        x: 0
        y: 0
        width: root.width
        height: root.height
        color: root.checked ? Constants.colorTransparent : Constants.colorLightGrey
        border.color: root.checked ? Constants.colorWhite : Constants.colorLightGrey
        border.width: Geometry.displayModeCheckBox.borderWidth
        radius: Geometry.displayModeCheckBox.radius
        opacity: root.checked ? 1.0 : 0.4
    }

    onPressed: forceActiveFocus()

    VelDeferredToolTip {
        id: toolTip
        shown: root.hovered && text !== ""
    }
}
