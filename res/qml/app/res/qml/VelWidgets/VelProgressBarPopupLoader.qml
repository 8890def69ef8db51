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
    active: ProgressBarPopupController.visible && ProgressBarPopupController.modal && progressBarEnabled
    source: active ? "qrc:/app/res/qml/VelWidgets/VelProgressBarPopup.qml" : ""
}
