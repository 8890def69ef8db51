pragma Singleton
import QtQuick
import velControls 254.0 as VelControls

// The font of every text of the shared views. The basic controls name the
// family; the start-up maps it onto the shipped font where it is missing.
QtObject {
    readonly property string defaultFontName: VelControls.Constants.defaultFontName
}
