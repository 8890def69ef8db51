import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import orv.kestrel2

// A text toggle of a section's favourites; it toggles only while the
// palette waits for a filter choice.
Button {
    id: button
    property alias label_text: label.text

    objectName: label.text
    checkable: KestrelControl.state === KestrelState.KPStateSelectFilter
    padding: 0
    background: Item {}
    contentItem: Label {
        id: label
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.velButton.kestrelFont
        color: button.checked ? Constants.colorWhite : Constants.colorLightGrey
    }
}
