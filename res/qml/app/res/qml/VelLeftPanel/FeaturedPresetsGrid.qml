import QtQuick
import ui.appconfig 1.0
import app
import velControls

// The presets grid of the presets and last-edits blocks: it preloads less
// in the analog-effects application, and its selection is dropped when
// another photograph loads or the history moves from elsewhere.
PresetsGrid {
    id: root

    // The name of the preset the controller applied last, set by the block
    // when it applies one; the selection stays on it.
    property string appliedPresetName: ""

    // Compares presets, not rows: the grid's rows are those of a filtered
    // and sorted view.
    function resetCurrentIndex() {
        if (currentIndex === Constants.startupIndex)
            return
        if (selectedPresetName === "" || selectedPresetName !== appliedPresetName)
            currentIndex = Constants.startupIndex
    }

    extraThumbnailsLoad: AppConfig.type === Config.ZozuraLumo ? Constants.extraDynamicThumbnailsLoad
                                                              : Constants.extraThumbnailsLoad

    onPresetSelected: appliedPresetName = selectedPresetName

    Connections {
        target: ImageContainer
        function onAboutToLoadImage() {
            root.appliedPresetName = ""
            root.resetCurrentIndex()
        }
    }

    Connections {
        target: HistoryCommandController
        // The question whether a preset may replace the edits is a window of
        // its own: while it holds the activation, no item of this window has
        // the active focus, the grid keeps the focus it gets back with it,
        // and the preset applied is its own.
        function onCurrentIndexChanged() {
            if (!root.activeFocus && !(root.focus && !root.Window.activeFocusItem)) {
                root.appliedPresetName = ""
                root.resetCurrentIndex()
            }
        }
    }
}
