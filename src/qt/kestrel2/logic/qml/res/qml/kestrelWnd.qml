import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import kestrel2.logic
// The basic controls by their folder: their module would bring its own
// Constants library, which on this Qt hides the palette's (see the tests).
import "qrc:/velControls/res/qml/VelControls" as VelControls
import orv.kestrel2

// The palette window: title bar, the sections of the filter list (or the
// brush panel while the host is in brush mode) and the bottom bar, in five
// layouts; with the about and progress windows that the controller drives.
Window {
    id: appWindow
    objectName: "kestrelWnd"
    title: "Kestrel Tool"
    flags: Qt.Window | Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.Tool
           | (Qt.platform.os === "windows" ? Qt.MSWindowsFixedSizeDialogHint : 0)
    width: Geometry.kestrel.width
    height: heightDependsOnFiltersCount
    visible: false
    color: Constants.colorMediumGrey2a

    property bool collapsed: false
    property bool opened: false
    property bool miniMode: settings.booleanValue("MiniMode", false)
    readonly property bool applyMode: KestrelControl.state === KestrelState.KPStateApplyFilter
    property real heightDependsOnFiltersCount: Geometry.kestrel.bottomPanelHeight + Geometry.kestrel.headerHeight
    readonly property bool scrollBarShown: listArea.height < listArea.contentHeight

    // What every launch button of the views calls.
    function onFilterButton(section, index, descriptor) {
        KestrelControl.onFilterButton(section, index, descriptor)
    }

    // The start-up publishes the position manager once the window exists.
    readonly property var positionManager: typeof guiPositionManager !== "undefined" ? guiPositionManager : null
    onPositionManagerChanged: placeWindow()

    function placeWindow() {
        if (!positionManager)
            return
        x = positionManager.getWindowX()
        y = positionManager.getWindowY()
    }

    // The palette's other windows open beside it (or over it), on its screen.
    function placeBesidePalette(window) {
        if (!positionManager || !window)
            return
        const place = positionManager.besidePalette(window.width, window.height)
        window.x = place.x
        window.y = place.y
    }

    function followMessageStrip() {
        if (messageStrip.state === "Default")
            miniMode = false
        else if (messageStrip.state === "Mini")
            miniMode = true
    }

    function layoutStateChanged() {
        console.log("State changed to " + state)
        if (state !== "BrushEditState" && state !== "BrushEditMiniModeState")
            brushPanel.active = false
        // Once the new state's size is in place: the collapsed place depends on the height.
        Qt.callLater(placeWindow)
    }

    onVisibleChanged: {
        if (visible && preferencesWindow.opened) {
            preferencesWindow.visible = true
        } else if (visible && splashScreen.opened) {
            splashScreen.visible = true
            splashScreen.showInCenter()
        } else {
            // hide(): a child window's visible is not applied while its parent is hidden.
            preferencesWindow.hide()
            splashScreen.hide()
        }
    }

    Shortcut {
        sequence: "Ctrl+Shift+Alt+K"
        context: Qt.ApplicationShortcut
        onActivated: KestrelControl.simulateCrash()
    }

    KestrelTitleBar {
        id: titleBar
        objectName: "vel-kt-header"
        anchors.top: parent.top
        anchors.left: parent.left

        onCloseButtonClicked: {
            if (appWindow.applyMode) {
                closeWarning.open()
                return
            }
            appWindow.opened = false
            KestrelControl.removeFocusWindow()
            appWindow.hide()
        }
        onCollapseButtonClicked: appWindow.collapsed = true
        onExpandButtonClicked: appWindow.collapsed = false
        onMinitoolButtonClicked: (value) => {
            appWindow.miniMode = value
            settings.setValue("MiniMode", value)
        }
        onLogoClicked: {
            KestrelControl.keepMaximized = true
            splashScreen.showInCenter()
        }
        onDragStarted: appWindow.positionManager.startWindowMove()
        onDragDX: (dx) => appWindow.positionManager.setWindowX(dx)
        onDragDY: (dy) => appWindow.positionManager.setWindowY(dy)
    }

    Flickable {
        id: listArea
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: Geometry.kestrel.sectionSpacing
        clip: true
        contentWidth: column.width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: VelScrollBar {
            objectName: "vel-kt-flick-scroll"
            visible: appWindow.scrollBarShown
            policy: ScrollBar.AlwaysOn
        }

        Column {
            id: column
            width: appWindow.width

            InAppMessage {
                id: messageStrip
                objectName: "vel-kt-inapp-message"
                visible: inAppMessageControl.visible
                width: Geometry.kestrelDelegate.itemWidth
                // Opening the mini strip leaves mini mode; closing the message may return
                // to it. Once the strip's own change is over, as the layouts set its state.
                onStateChanged: Qt.callLater(appWindow.followMessageStrip)
            }

            ListView {
                id: sectionList
                objectName: "vel-kt-flick"
                property int helpOnElement: -1
                width: parent.width
                height: contentHeight
                interactive: false
                spacing: Geometry.kestrel.sectionSpacing
                contentWidth: Geometry.kestrel.contentWidth
                orientation: ListView.Vertical
                model: filterListModel

                onVisibleChanged: console.log("LIST VIEW VISIBILITY CHANGED TO ", visible)
                onCountChanged: {
                    if (count > 0)
                        appWindow.heightDependsOnFiltersCount = Qt.binding(function() {
                            return Geometry.kestrel.bottomPanelHeight + Geometry.kestrel.headerHeight
                                   + Geometry.kestrelDelegate.itemMinimizedHeight * sectionList.count
                                   + Geometry.kestrel.sectionSpacing * (sectionList.count + 1)
                        })
                }

                delegate: KestrelDelegate {
                    required property int index
                    required property string name
                    required property string description
                    required property string icon
                    required property bool isMetaPreset
                    required property var favoritesVector
                    required property var filters
                    required property var tabnames
                    required property string tooltip
                    required property bool filterExpanded
                    required property bool hasLastEdit
                    required property int numFavorites

                    objectName: name + ": " + description
                    itemName: name
                    itemDescription: description
                    iconSource: icon
                    folder_index: index
                    isMeta: isMetaPreset
                    gridColumns: 2
                    state: appWindow.miniMode ? "Mini" : "Default"
                    enableLastEdit: hasLastEdit
                    itemModel: favoritesVector && favoritesVector.length !== 0 ? favoritesVector
                               : (filters && filters.length > 1 ? filters : undefined)
                    tabCount: tabnames ? tabnames.length : 0
                    tooltipText: tooltip
                    expanded: appWindow.miniMode ? false : filterExpanded
                    favoritesNum: numFavorites
                    width: listEndWidth
                    implicitWidth: listEndWidth

                    onRequestMaximize: {
                        appWindow.miniMode = false
                        settings.setValue("MiniMode", false)
                    }
                    onHelpDisplayedChanged: if (helpDisplayed) sectionList.helpOnElement = index
                    Connections {
                        target: sectionList
                        function onHelpOnElementChanged() {
                            if (sectionList.helpOnElement !== index) {
                                helpDisplayed = false
                                KestrelControl.keepMaximized = true
                            }
                        }
                    }
                }
            }
        }
    }

    // The width of the list entries and of the fade over the list's end.
    readonly property real listEndWidth: scrollBarShown
        ? Geometry.kestrelDelegate.itemWidth - Geometry.kestrelDelegate.itemRightMargin
        : Geometry.kestrelDelegate.itemWidth + Constants.scrollBarWidth

    VelShadow {
        id: listEndFade
        objectName: "vel-kt-flick-shadow"
        anchors.left: parent.left
        anchors.bottom: listArea.bottom
        width: appWindow.listEndWidth
        height: Geometry.kestrel.transparentListEndHeight
        visible: listArea.visible && !listArea.atYEnd
    }

    Loader {
        id: brushPanel
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        width: parent.width
        height: item ? item.height : 0
        active: false
        onLoaded: console.log("BRUSH VIEW VISIBILITY CHANGED TO ", visible)
    }

    Rectangle {
        id: bottomBar
        objectName: "vel-kt-bottom-bar"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: parent.width
        height: Geometry.kestrel.bottomPanelHeight
        color: Constants.colorMediumGrey3

        VelGeneratingEventButton {
            id: settingsButton
            objectName: "vel-kt-settings-button"
            width: Geometry.kestrel.toolIcon
            height: Geometry.kestrel.toolIcon
            anchors.left: parent.left
            anchors.leftMargin: Geometry.kestrel.toolIconLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VelControls.SvgImage {
                objectName: "vel-kt-settings-button-content"
                source: settingsButton.hovered ? "qrc:/kestrel2/logic/res/images/icon-settings-hover-click.svg"
                                               : "qrc:/kestrel2/logic/res/images/icon-settings.svg"
            }
            // Placed before it shows: a window mapped first and moved after
            // flashes in the screen's corner.
            onClicked: {
                appWindow.placeBesidePalette(preferencesWindow)
                preferencesWindow.opened = true
                preferencesWindow.visible = true
            }
        }

        KestrelSettings {
            id: preferencesWindow
            objectName: "kestrelPreferences"
            onVisibleChanged: if (visible) appWindow.placeBesidePalette(preferencesWindow)
        }

        HelpLinkButton {
            objectName: "vel-kt-help-button"
            anchors.right: parent.right
            anchors.rightMargin: Geometry.kestrel.toolIconLeftMargin
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // The close button's warning in brush mode: a window of its own, beside
    // the palette, in the palette's dark look; "Ok" only closes it.
    Window {
        id: closeWarning
        objectName: "closeWarning"
        title: Qt.application.displayName
        flags: Qt.Window | Qt.FramelessWindowHint | Qt.Tool | Qt.WindowStaysOnTopHint
        modality: Qt.WindowModal
        width: Geometry.closeWarning.width
        height: warningColumn.implicitHeight + 2 * Geometry.closeWarning.margin
        color: Constants.colorMediumGrey3
        visible: false

        function open() {
            appWindow.placeBesidePalette(closeWarning)
            visible = true
        }

        Rectangle {
            anchors.fill: parent
            color: Constants.colorTransparent
            border.color: Constants.colorGreyishBrown
            border.width: Geometry.kestrelSettings.lineHeight
        }
        Column {
            id: warningColumn
            x: Geometry.closeWarning.margin
            y: Geometry.closeWarning.margin
            width: parent.width - 2 * Geometry.closeWarning.margin
            spacing: Geometry.closeWarning.margin

            Label {
                objectName: "closeWarningTitle"
                width: parent.width
                text: closeWarning.title
                elide: Text.ElideRight
                color: Constants.psButtonGrey
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.kestrelSettings.headingFontSize
            }
            Label {
                objectName: "closeWarningText"
                width: parent.width
                wrapMode: Text.WordWrap
                color: Constants.colorGreyish
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.kestrelSettings.labelFontSize
                text: qsTranslate("kestrelWnd", "You are currently in the Kestrel editing mode. Click \"Cancel\" or \"Apply\" before closing the %1 Palette.")
                      .arg(settings.productName)
            }
            PhotoshopButton {
                objectName: "closeWarningOk"
                anchors.right: parent.right
                width: Geometry.kestrelSettings.buttonWidth
                height: Geometry.kestrelSettings.buttonHeight
                fontSize: Geometry.kestrelSettings.buttonFontSize
                state: "main"
                text: qsTr("Ok")
                onClicked: closeWarning.close()
            }
        }
    }

    // The popup queue's front popup, only while the palette shows.
    VelControls.VelPopupWindow {
        id: popupWindow
        maximumHeight: Screen.height / 2
        transientParent: appWindow
        visible: appWindow.visible
        place: positionManager ? (width, height) => positionManager.besidePalette(width, height) : null
    }

    // The layout states; a window has no states of its own.
    property alias state: layout.state
    Item {
        id: layout
        onStateChanged: appWindow.layoutStateChanged()

    states: [
        State {
            name: "DefaultState"
            when: !appWindow.collapsed && !appWindow.applyMode && !appWindow.miniMode
            PropertyChanges { target: titleBar; state: "Default" }
            PropertyChanges { target: messageStrip; state: "Default"; width: Geometry.kestrelDelegate.itemWidth }
        },
        State {
            name: "CollapsedState"
            when: appWindow.collapsed
            PropertyChanges { target: appWindow; height: Geometry.kestrel.headerHeight }
            PropertyChanges { target: listArea; visible: false }
            PropertyChanges { target: bottomBar; visible: false }
            PropertyChanges { target: titleBar; state: "Collapsed" }
        },
        State {
            name: "BrushEditState"
            when: appWindow.applyMode && !appWindow.collapsed && !appWindow.miniMode
            PropertyChanges {
                target: appWindow
                height: brushPanel.height + Geometry.kestrel.bottomPanelHeight + Geometry.kestrel.headerHeight
            }
            PropertyChanges { target: listArea; visible: false }
            PropertyChanges { target: listEndFade; visible: false }
            PropertyChanges { target: titleBar; state: "" }
            StateChangeScript { script: appWindow.loadBrushPanel("BrushEditState") }
        },
        State {
            name: "BrushEditMiniModeState"
            when: appWindow.applyMode && !appWindow.collapsed && appWindow.miniMode
            PropertyChanges {
                target: appWindow
                width: Geometry.kestrel.miniWidth
                height: Geometry.kestrel.miniHeight
            }
            PropertyChanges { target: listArea; visible: false }
            PropertyChanges { target: listEndFade; visible: false }
            PropertyChanges { target: titleBar; state: "Mini" }
            StateChangeScript { script: appWindow.loadBrushPanel("BrushEditMiniModeState") }
        },
        State {
            name: "MiniModeState"
            when: appWindow.miniMode
            PropertyChanges { target: appWindow; width: Geometry.kestrel.miniWidth }
            PropertyChanges { target: titleBar; state: "Mini" }
            PropertyChanges { target: messageStrip; state: "Mini"; width: appWindow.width }
        }
    ]
    }

    // Each brush state loads a fresh panel in its own layout; the others unload it.
    function loadBrushPanel(panelState) {
        brushPanel.active = false
        brushPanel.setSource("qrc:/kestrel2/logic/res/qml/widgets/VelBrushTool.qml", {"state": panelState})
        brushPanel.active = true
    }

    SplashScreen {
        id: splashScreen
        objectName: "kestrelSplashScreen"
    }

    ProgressBarWindow {
        id: progressBar
        objectName: "kestrelProgressBar"
    }
}
