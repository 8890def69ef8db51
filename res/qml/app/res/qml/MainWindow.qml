// multi_app first: a later import wins a name, and an application's module
// may have a type "Window" of its own (the HDR source file window).
import multi_app
import QtQuick
import HostInfo 1.0
import VelZuradezudi 1.0
import velControls
import app
import FinishedWindowWatch 1.0

// The application's main window: the main view, the host's bottom panel
// under it while a host application started us, the file dialog and the
// popups of the application over it.
Window {
    id: window
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 600
    color: "#1e1e1e"
    visible: true

    // The main window as the views inside it reach it.
    readonly property Window appWindow: window
    property Component ui: sharedUi
    // The shared main view, for a window that shows its own one only at times.
    readonly property Component sharedUi: Qt.createComponent("qrc:/app/res/qml/MainView.qml", Component.Asynchronous)
    property Component settingsWindow: defaultSettingsWindow
    property url hostBottomPanelSource: "qrc:/app/res/qml/VelHost/HostBottomPanel.qml"
    property bool inkingEnabled: true
    readonly property alias fileDialog: fileDialog
    readonly property alias uiItem: uiLoader.item
    // The in-app message window opens by itself once, after the splash
    // screen, but never in a host run: the host waits for the run to end,
    // and the popups, the run's last notice among them, wait for that window.
    readonly property bool inAppMessagesDue: IavIpc.visibleOnStartup && visible
                                             && AppConfig.host.type === HostInfo.Standalone
                                             && !SplashController.isSplashScreenVisible
    property bool inAppMessagesOpenedAtStart: false
    // Set once the preview image is on screen.
    property bool previewShown: false
    // Set once a frame has shown the whole window: the photograph's preview
    // drawn, no progress showing, and no loader or image still loading.
    readonly property alias finished: finishedWatch.finished

    // The window never closes by itself: closing it asks the host control
    // to end the application, which first asks when edits would be lost.
    onClosing: (close) => {
        close.accepted = false
        HostAppControl.requestApplicationExit()
    }

    readonly property Item previewImage: {
        const content = uiItem ? uiItem.contentItem : null
        const section = content ? content.previewSection : null
        return section && section.outputImageSection ? section.outputImageSection.item : null
    }

    // Called after each shown frame until it answers true: the start-up is
    // timed to the first frame that shows the photograph.
    function frameShown() {
        const output = previewImage
        if (!previewShown && output && output.status === Image.Ready) {
            previewShown = true
            console.info("First preview frame shown")
        }
        return previewShown
    }

    FinishedWindowWatch {
        id: finishedWatch
        window: appWindow
        contentReady: previewImage !== null && previewImage.status === Image.Ready
                      && !ProgressBarPopupController.visible
    }

    // Starts the in-app message program over a tool window of its own, which
    // goes when the program ends. The main window holds it: a window without
    // a parent is the JavaScript collector's to delete, and its going would
    // end the program at once.
    // Asked by the person (not at the start): a program that cannot start is told.
    function openInAppMessages(asked) {
        IavIpc.launch(inAppWindow.createObject(window, { mainWindow: window }), asked)
    }

    onInAppMessagesDueChanged: {
        if (inAppMessagesDue && !inAppMessagesOpenedAtStart) {
            inAppMessagesOpenedAtStart = true
            openInAppMessages(false)
        }
    }

    Component {
        id: inAppWindow
        Inappview {}
    }

    // A run's end hides the window for its last notice alone (no new
    // layer): an in-app window the person opened goes with it.
    Connections {
        target: HostAppControl
        function onAppWindowVisibleChanged() {
            if (!HostAppControl.appWindowVisible)
                IavIpc.close()
        }
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.ApplicationShortcut
        enabled: IavIpc.visible && !menuBar.menuOpened
        onActivated: IavIpc.close()
    }

    VelMenuBar {
        id: menuBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        fileDialog: fileDialog
        onInAppMessagesRequested: window.openInAppMessages(true)
    }

    // Made once the window's first frame is on its way to the screen, so
    // that the window shows at once and the view (its side panels still
    // come on their own) with the next frame.
    Loader {
        id: uiLoader
        objectName: "mainUiLoader"
        anchors { left: parent.left; right: parent.right; top: menuBar.bottom; bottom: hostBottomPanel.top }
        active: window.firstFrameMade
        sourceComponent: window.ui
        focus: true
    }

    property bool firstFrameMade: false
    // Seen as the first frame is about to be drawn; acted on after it.
    Connections {
        target: window
        enabled: !window.firstFrameMade
        function onAfterAnimating() { Qt.callLater(window.showView) }
    }
    function showView() { firstFrameMade = true }

    Loader {
        id: hostBottomPanel
        objectName: "hostBottomPanelLoader"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        active: AppConfig.host.type !== HostInfo.Standalone && window.hostBottomPanelSource != ""
        asynchronous: true
        source: window.hostBottomPanelSource
        height: active ? Geometry.mainWindow.hostFooterHeight + Geometry.bottomPanel.separatorMainUIHeight : 0
    }

    // The preferences window, made when first asked for.
    Loader {
        id: settingsWindowLoader
        active: false
        sourceComponent: window.settingsWindow
    }

    Component {
        id: defaultSettingsWindow
        SettingsWindow {
            transientParent: window
        }
    }

    Connections {
        target: Settings
        function onShowPreferences(tabType) {
            if (!window.settingsWindow)
                return
            settingsWindowLoader.active = true
            settingsWindowLoader.item.openAt(tabType)
        }
    }

    // The export window, while the export controller asks for it; its
    // options start from the open image each time.
    Loader {
        active: ExportController.exportDialogVisible
        sourceComponent: ExportAsWindow {
            transientParent: window
        }
    }

    Connections {
        target: ExportController
        function onExportDialogVisibleChanged() {
            if (ExportController.exportDialogVisible)
                ExportController.setupDefaultValues()
        }
    }

    VelFileDialog {
        id: fileDialog
        objectName: "FileDialog"
    }

    // Held back while the splash screen shows. While a popup is open the
    // window's key commands rest, as while typing.
    VelPopupWindow {
        id: popupWindow
        maximumHeight: window.height / 2
        transientParent: window.visible ? window : null
        visible: !SplashController.isSplashScreenVisible && !IavIpc.visible
        onActiveChanged: TextEditStateContoller.setEditorActive(popupWindow, active)
    }
}
