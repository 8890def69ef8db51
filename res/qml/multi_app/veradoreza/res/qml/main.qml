import QtQuick
import app

// The pre-sharpening application's main window: the shared window whose
// preview reports its first frame on screen, for timing the start-up.
MainWindow {
    id: root

    // Set once the preview image is on screen.
    property bool previewShown: false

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
