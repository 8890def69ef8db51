import QtQuick
import QtQuick.Controls.Basic
import app

// A menu of the menu bar, as wide as its longest text plus its widest
// shortcut, so that no text reaches a shortcut. Its entries are VelMenuItems.
Menu {
    id: root

    // The width for the entries: separators, which have no text, are left out.
    function entriesWidth() {
        let textWidth = 0
        let shortcutWidth = 0
        let margins = 0
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (!entry || entry.text === undefined || !entry.contentItem)
                continue
            textWidth = Math.max(textWidth, entry.contentItem.labelWidth)
            shortcutWidth = Math.max(shortcutWidth, entry.contentItem.shortcutWidth)
            margins = Math.max(margins, entry.leftPadding + entry.rightPadding)
        }
        return textWidth + shortcutWidth + margins + 2 * Geometry.menuBar.borderWidth + 2 * padding
                + Geometry.menuBar.spaceBetweenTextAndShortcut
    }

    // Re-evaluated whenever an entry comes, goes or changes its texts.
    property real __entriesWidth: {
        count
        __revision
        return entriesWidth()
    }
    property int __revision: 0

    padding: Geometry.menuBar.borderWidth
    width: __entriesWidth

    background: Rectangle {
        color: Constants.menuBarColorBlack
        implicitHeight: root.contentHeight
        border.width: Geometry.menuBar.borderWidth
        border.color: Constants.menuBarSeparatorColor
    }
}
