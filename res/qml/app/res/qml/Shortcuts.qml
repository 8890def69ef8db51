pragma Singleton
import QtQuick

// The key sequences of the main view and of the local adjustments. Each is
// a disabled shortcut that only carries its sequence, so that tool tips can
// show its native text; the views bind the keys themselves.
QtObject {
    readonly property Shortcut toggleLeftPanel: Shortcut { enabled: false; sequence: "L" }
    readonly property Shortcut togglePanels: Shortcut { enabled: false; sequence: "Tab" }
    readonly property Shortcut compareWithOriginal: Shortcut { enabled: false; sequence: "P" }
    readonly property Shortcut toggleShowAntena: Shortcut { enabled: false; sequence: "Shift+E" }
    readonly property Shortcut enableAddingCPs: Shortcut { enabled: false; sequence: "Ctrl+Shift+A" }
    readonly property Shortcut enableAddingCLs: Shortcut { enabled: false; sequence: "Ctrl+L" }
    readonly property Shortcut invertLA: Shortcut { enabled: false; sequence: "Ctrl+I" }
    readonly property Shortcut copyCP: Shortcut { enabled: false; sequence: "Ctrl+D" }
    readonly property Shortcut groupCP: Shortcut { enabled: false; sequence: "Ctrl+G" }
    readonly property Shortcut ungroupCP: Shortcut { enabled: false; sequence: "Ctrl+Shift+G" }
}
