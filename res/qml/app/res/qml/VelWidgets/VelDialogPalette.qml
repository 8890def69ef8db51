import DialogPalette 1.0
import app

// Gives one of Qt's own dialogs the colours of the dark windows it shows in.
DialogPalette {
    colors: Constants.dialogPalette
    disabledColors: Constants.dialogPaletteDisabled
}
