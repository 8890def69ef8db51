import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import kestrel2.logic

// The scroll bar of the section list: no track, a thin grey handle with a
// drop shadow, never shorter than a tenth of the bar.
ScrollBar {
    minimumSize: 0.1
    background: Item {}

    contentItem: Rectangle {
        objectName: "scrollHandle"
        implicitWidth: Constants.scrollBarWidth
        radius: Constants.scrollBarWidth / 2
        color: Constants.colorMediumGrey
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: Constants.scrollBarShadowY
            radius: Constants.scrollBarShadowBlur
            spread: Constants.scrollBarShadowSpread
            color: Constants.scrollBarShadowColor
        }
    }
}
