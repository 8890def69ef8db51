import QtQuick
import app

// The pre-sharpening application's main window: the shared one.
MainWindow {
    id: root
}
