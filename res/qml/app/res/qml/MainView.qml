// multi_app first, as in the main window: the application's tool bar, and
// the window type of QtQuick over any "Window" of the application's module.
import multi_app
import QtQuick
import app

// The shared main view of the main window (appWindow), loaded by URL so that
// its types load while the window shows its first frame.
VelUI {
    inkingEnabled: appWindow.inkingEnabled
    // The application's own toolbar composition.
    toolBar: Component {
        ToolBar {
            zoomController: ZoomController
            previewZoneController: PreviewZoneController
        }
    }
    onOpenImage: appWindow.fileDialog.openImage()
    onToggleMaximizeScreenModeRequested: appWindow.visibility =
        appWindow.visibility === Window.Maximized ? Window.Windowed : Window.Maximized
}
