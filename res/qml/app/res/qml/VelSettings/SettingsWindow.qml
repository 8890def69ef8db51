import QtQuick
import QtQuick.Window
import Group 1.0
import app
import velControls

// The preferences window. Opening it reloads the settings, so that it shows
// what is stored, and opens a database transaction for the categories.
// It has no system frame: its title bar closes and moves it. Closing it
// keeps the changes: always where the window has no OK/Cancel
// block, else only after OK; otherwise everything is read back again.
Window {
    id: root

    objectName: "SettingsWindow"
    title: qsTr("Preferences")
    width: 720
    height: 540
    minimumWidth: 640
    minimumHeight: 420
    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    color: Constants.colorBlack
    visible: false

    // One row per tab: name, tabType (a Group value), iconPath, section (URL).
    property var tabsModel: defaultTabs
    property int currentTab: 0
    // The OK/Cancel block at the foot, and whether closing needs its OK.
    property bool confirmsWithButtons: Qt.platform.os === "windows"
    readonly property var currentSection: body.section

    // Shows the window at the tab of that group; the first tab when none has it.
    // Centred over the main window before it shows: a window placed after
    // it is mapped may stay where it first showed (without a window manager,
    // the screen's corner).
    function openAt(tabType) {
        currentTab = Math.max(0, indexOfTab(tabType))
        titleBar.recalculateWindowPosition()
        show()
        raise()
        requestActivate()
    }

    function indexOfTab(tabType) {
        for (let i = 0; i < tabsModel.count; ++i) {
            if (tabsModel.get(i).tabType === tabType)
                return i
        }
        return -1
    }

    function accept() {
        privateSection.accepted = true
        close()
    }

    function reject() {
        privateSection.accepted = false
        close()
    }

    onVisibleChanged: visible ? privateSection.begin() : privateSection.end()
    // Closed by the window's own button, which may not hide it first.
    onClosing: privateSection.end()

    ListModel {
        id: defaultTabs

        ListElement {
            name: qsTr("General")
            tabType: Group.General
            iconPath: "qrc:/app/res/images/settingsWindow/icon-settings-general-settings.svg"
            section: "qrc:/app/res/qml/VelSettings/GeneralSection.qml"
        }
        ListElement {
            name: qsTr("Export")
            tabType: Group.Export
            iconPath: "qrc:/app/res/images/settingsWindow/icon-export.svg"
            section: "qrc:/app/res/qml/VelSettings/QuickExportSection.qml"
        }
        ListElement {
            name: qsTr("Workspace")
            tabType: Group.Workspace
            iconPath: "qrc:/app/res/images/settingsWindow/icon-settings-workspace.svg"
            section: "qrc:/app/res/qml/VelSettings/CategoriesManagement.qml"
        }
        ListElement {
            name: qsTr("Advanced")
            tabType: Group.Advanced
            iconPath: "qrc:/app/res/images/settingsWindow/icon-settings-advanced.svg"
            section: "qrc:/app/res/qml/VelSettings/AdvancedSettingsSection.qml"
        }
    }

    // Escape and Ctrl+W close it as its title bar's close button does.
    DialogKeys {
        onCancelled: root.close()

        VelTitleBar {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            title: root.title
            parentWindow: root
            onCloseButtonClicked: root.close()
        }

        SettingTabBar {
            id: tabBar
            anchors { left: parent.left; right: parent.right; top: titleBar.bottom }
            model: root.tabsModel
            currentIndex: root.currentTab
            onTabClicked: (index) => root.currentTab = index
        }

        SettingsWindowBody {
            id: body
            anchors { left: parent.left; right: parent.right; top: tabBar.bottom; bottom: saveCancel.top }
            source: root.tabsModel.count > root.currentTab ? root.tabsModel.get(root.currentTab).section : ""
        }

        SaveCancelBlock {
            id: saveCancel
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            visible: root.confirmsWithButtons
            height: visible ? implicitHeight : 0
            onSaveClicked: root.accept()
            onCancelClicked: root.reject()
        }
    }

    QtObject {
        id: privateSection

        property bool open: false
        property bool accepted: false

        function begin() {
            if (open)
                return
            open = true
            accepted = false
            Settings.reloadSettings()
            CategoriesController.beginTransaction()
        }

        function end() {
            if (!open)
                return
            open = false
            if (!root.confirmsWithButtons || accepted) {
                Settings.saveSettings()
                CategoriesController.endTransaction(true)
                return
            }
            Settings.reloadSettings()
            CategoriesController.endTransaction(false)
            if (typeof PresetsController !== "undefined" && PresetsController)
                PresetsController.reloadModel()
            if (typeof DynamicFiltersListController !== "undefined" && DynamicFiltersListController)
                DynamicFiltersListController.reloadModel()
            if (typeof ProfilesController !== "undefined" && ProfilesController)
                ProfilesController.reloadModel()
        }
    }
}
