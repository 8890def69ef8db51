import app

// The pre-sharpening application's file dialog: the shared one unchanged.
BaseVelFileDialog {
}
