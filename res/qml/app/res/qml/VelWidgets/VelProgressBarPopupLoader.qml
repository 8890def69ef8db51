import QtQuick
import QtQuick.Controls.Basic
import app

// Makes the progress popup while a modal progress display is requested and
// destroys it afterwards; no popup exists otherwise.
Loader {
    id: progressBarPopupLoader

    // Lets a view switch its popup off.
    property bool progressBarEnabled: true

    objectName: "imageProgressBarLoader"
    width: Geometry.progressBarWindow.width
    height: Geometry.progressBarWindow.height
    anchors.centerIn: parent
    readonly property bool wanted: ProgressBarPopupController.visible && ProgressBarPopupController.modal
                                   && progressBarEnabled
    active: false
    source: active ? "qrc:/app/res/qml/VelWidgets/VelProgressBarPopup.qml" : ""
    onWantedChanged: show(wanted)
    Component.onCompleted: show(wanted)

    // The loader deletes what it made only later: the modal popup is closed
    // first, or it would take the next click until then.
    function show(shown) {
        if (!shown && item)
            item.close()
        active = shown
    }
}
