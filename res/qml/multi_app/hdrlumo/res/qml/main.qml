import QtQuick
import app
import VelTypes 1.0

// The HDR application's main window: the shared window whose preview
// reports its first frame on screen, for timing the start-up.
MainWindow {
    id: window

    // Set once the preview image is on screen.
    property bool previewShown: false

    // While merging, the host footer offers "Create HDR".
    hostBottomPanelSource: typeof UIController.mode !== "undefined" && UIController.mode === ApplicationMode.Merging
                           ? "qrc:/multi_app/res/qml/VelHost/HdrHostBottomPanel.qml"
                           : "qrc:/app/res/qml/VelHost/HostBottomPanel.qml"

    // Called after each shown frame until it answers true.
    function frameShown() {
        const content = uiItem ? uiItem.contentItem : null
        const section = content ? content.previewSection : null
        const output = section && section.outputImageSection ? section.outputImageSection.item : null
        if (!previewShown && output && output.status === Image.Ready) {
            previewShown = true
            console.info("First preview frame shown")
        }
        return previewShown
    }
}
