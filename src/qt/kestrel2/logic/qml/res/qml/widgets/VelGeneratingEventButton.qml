import QtQuick
import QtQuick.Controls.Basic

// A bare clickable control: each click tells the controller that the user is
// working with the palette, so that it stays in full mode. Users give it a
// face and add their own click handlers.
AbstractButton {
    padding: 0
    hoverEnabled: true
    background: null
    onClicked: KestrelControl.keepMaximized = true
}
