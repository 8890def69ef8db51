import app

// The HDR application's file dialog: the shared one unchanged.
BaseVelFileDialog {
}
