import QtQuick
import app
import velControls
import Group 1.0
import multi_app

// The output-sharpening main window: its own view of the module, and the
// preferences add the "Sharp" tab.
MainWindow {
    id: root

    // Its types load in the background while the window shows its first frame.
    ui: Qt.createComponent("qrc:/multi_app/res/qml/MainView.qml", Component.Asynchronous)

    settingsWindow: Component {
        SettingsWindow {
            transientParent: root
            tabsModel: ListModel {
                ListElement {
                    name: qsTr("General")
                    tabType: Group.General
                    iconPath: "qrc:/app/res/images/settingsWindow/icon-settings-general-settings.svg"
                    section: "qrc:/app/res/qml/VelSettings/GeneralSection.qml"
                }
                ListElement {
                    name: qsTr("Sharp")
                    tabType: Group.OutSharp
                    iconPath: "qrc:/app/res/images/settingsWindow/icons-settings-icon-settings-profile.svg"
                    section: "qrc:/multi_app/res/qml/Settings/OutSharpSection.qml"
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
}
