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
    // Where the popup's window stands, a function of its width and height
    // giving its top-left point; without one it stands centred over its
    // parent. Either way it stands there from the moment it shows.
    property var place: null

    active: PopupController.visible && visible

    // The window of an ended popup goes at once: the loader deletes it only
    // later, when the next popup may already have its own.
    onActiveChanged: {
        if (!active && shown.window)
            root.hide(shown.window)
        shown.window = active ? item : null
    }

    // A popup that had the keyboard hands it back to the window it stood
    // over: no window manager may be there to, and until one has, that
    // window's shortcuts go unheard.
    function hide(window) {
        const hadKeyboard = window.active
        window.visible = false
        if (hadKeyboard && root.transientParent && root.transientParent.visible)
            root.transientParent.requestActivate()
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
        // Centred over the window it belongs to, and on that window's
        // screen, before it shows: without a window manager nothing else
        // places it, and it would cover that window's corner or lie off it.
        x: placement.standsAt.x
        y: placement.standsAt.y

        QtObject {
            id: placement

            readonly property var shownOn: popupWindow.transientParent && popupWindow.transientParent.screen
                                           ? popupWindow.transientParent.screen : popupWindow.screen
            // That screen; what it is centred over, without a parent that screen.
            readonly property rect area: shownOn ? Qt.rect(shownOn.virtualX, shownOn.virtualY, shownOn.width,
                                                           shownOn.height)
                                                 : Qt.rect(0, 0, 0, 0)
            readonly property rect over: popupWindow.transientParent
                                         ? Qt.rect(popupWindow.transientParent.x, popupWindow.transientParent.y,
                                                   popupWindow.transientParent.width,
                                                   popupWindow.transientParent.height)
                                         : area

            readonly property point standsAt: root.place
                ? root.place(popupWindow.width, popupWindow.height)
                : Qt.point(centred(over.x, over.width, popupWindow.width, area.x, area.width),
                           centred(over.y, over.height, popupWindow.height, area.y, area.height))

            // The start of a length centred over another, kept inside the area.
            function centred(start, length, own, areaStart, areaLength) {
                const wanted = Math.round(start + (length - own) / 2)
                if (areaLength <= 0)
                    return wanted
                return Math.max(areaStart, Math.min(wanted, areaStart + areaLength - own))
            }
        }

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
