import QtQuick
import QtQuick.Window
import PopupButtonRoles
import velControls

// Shows the front popup of the queue in a frameless, application-modal
// window of its own, made anew for every popup, and answers Escape and
// Return for it.
Loader {
    id: root

    required property real maximumHeight
    property var transientParent: null
    // Return does nothing while false.
    property bool allowSaving: true

    active: PopupController.visible && visible

    // The window of an ended popup goes at once: the loader deletes it only
    // later, when the next popup may already have its own.
    onActiveChanged: {
        if (!active && shown.window)
            shown.window.visible = false
        shown.window = active ? item : null
    }
    onLoaded: shown.window = item

    QtObject {
        id: shown
        property var window: null
    }

    sourceComponent: Window {
        id: popupWindow
        objectName: "PopupWindow"

        readonly property var content: PopupController.content

        title: content ? content.title : ""
        width: Constants.velPopup.width
        height: contentLoader.implicitHeight
        color: Constants.colorBlack
        visible: true
        modality: Qt.ApplicationModal
        flags: Qt.FramelessWindowHint
        transientParent: root.transientParent

        Component.onCompleted: requestActivate()

        Loader {
            id: contentLoader

            // What the loaded view reads by its bare name.
            readonly property real popupMaximumHeight: root.maximumHeight

            width: Constants.velPopup.width
            focus: true
            source: popupWindow.content ? popupWindow.content.url : ""

            Keys.onEscapePressed: PopupController.close(PopupButtonRoles.CLOSE_BUTTON)
            // Return only, not the keypad's Enter.
            Keys.onPressed: (event) => {
                if (event.key !== Qt.Key_Return)
                    return
                event.accepted = true
                if (root.allowSaving)
                    PopupController.close(PopupButtonRoles.DEFAULT_OK_BUTTON)
            }
        }
    }
}
