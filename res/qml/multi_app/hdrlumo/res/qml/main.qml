import QtQuick
import Group 1.0
import VelTypes 1.0
import app
import multi_app

// The HDR application's main window: the shared window whose content is the
// module's main view, the merge page and the tone-mapping page.
MainWindow {
    id: window

    // While merging, the host footer offers "Create HDR".
    hostBottomPanelSource: hdrController && UIController.mode === ApplicationMode.Merging
                           ? "qrc:/multi_app/res/qml/Merge/HdrHostBottomPanel.qml"
                           : "qrc:/app/res/qml/VelHost/HostBottomPanel.qml"

    // Its pages need the HDR controller; under another (a test's) the shared view.
    readonly property bool hdrController: typeof UIController.mode !== "undefined"

    ui: hdrController ? hdrPagesUi : sharedUi
    // Its types load in the background while the window shows its first frame.
    readonly property Component hdrPagesUi: hdrController
        ? Qt.createComponent("qrc:/multi_app/res/qml/MainView.qml", Component.Asynchronous) : null

    settingsWindow: Component {
        SettingsWindow {
            transientParent: window
            tabsModel: ListModel {
                ListElement {
                    name: qsTr("General")
                    tabType: Group.General
                    iconPath: "qrc:/app/res/images/settingsWindow/icon-settings-general-settings.svg"
                    section: "qrc:/app/res/qml/VelSettings/GeneralSection.qml"
                }
                ListElement {
                    name: qsTr("HDR")
                    tabType: Group.Hdr
                    iconPath: "qrc:/app/res/images/settingsWindow/icons-settings-icon-settings-hdr.svg"
                    section: "qrc:/multi_app/res/qml/Settings/HDRSection.qml"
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
        }
    }

    // Local-adjustment points show only while tone mapping.
    Connections {
        target: UIController
        function onModeChanged() {
            FilterParametersControl.localAdjustmentsController.updateLocalAdjustmentsVisibleStatus(
                UIController.mode === ApplicationMode.Toning)
        }
    }
}
