import app

// The output-sharpening file dialog: presets are imported from JSON files
// and from the older generations' QSS files.
BaseVelFileDialog {
    jsonExtentions: qsTr("JSON or QSS files (*.json *.qss)")
}
