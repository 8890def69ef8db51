import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The name of a local adjustment: elided at rest, edited in place after a
// double click. A single click is held back for the double-click interval
// so that a double click never also counts as a click.
Item {
    id: root

    property alias text: metrics.text
    property alias color: field.color
    property var controlPointId: undefined

    signal clicked(var mouse)

    VelTextInput {
        id: field

        function stopEditing() {
            readOnly = true
            ensureVisible(0)
        }

        objectName: "CpNameTextInput"
        anchors.fill: parent
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: Geometry.localAdjustmentsManager.listElemNamePixelSize
        font.family: Fonts.defaultFontName
        readOnly: true
        selectionColor: Constants.colorMediumGray5
        maximumLength: Constants.cpNameMaximumLength
        clip: true
        activeFocusOnPress: false
        text: readOnly ? metrics.elidedText : root.text

        onEditingFinished: {
            if (readOnly)
                return
            if (!FilterParametersControl.localAdjustmentsController.rename(root.controlPointId, text))
                undo()
            stopEditing()
        }
        Keys.onEscapePressed: stopEditing()
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true

        onClicked: mouse => {
            field.forceActiveFocus()
            clickTimer.mouseEvent = { modifiers: mouse.modifiers, button: mouse.button, x: mouse.x, y: mouse.y }
            clickTimer.restart()
        }
        onDoubleClicked: {
            clickTimer.stop()
            field.readOnly = false
            field.forceActiveFocus(Qt.MouseFocusReason)
            field.selectAll()
        }

        Timer {
            id: clickTimer

            property var mouseEvent

            interval: DOUBLE_CLICK_INTERVAL
            repeat: false
            onTriggered: root.clicked(mouseEvent)
        }
    }

    TextMetrics {
        id: metrics

        font: field.font
        elideWidth: field.width
        elide: Qt.ElideRight
    }

    VelDeferredToolTip {
        text: metrics.text
        shown: mouseArea.containsMouse && field.readOnly && text !== field.text
    }
}
