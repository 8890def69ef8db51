import QtQuick
import Group 1.0
import app
import multi_app

// The noise-reduction main window: no inking of local adjustments; the
// preferences add the "Profile" tab.
MainWindow {
    id: root

    inkingEnabled: false

    // The profile dialog every view of the engine shares lives in this
    // window: made on first use, it has no window to open over unless it is
    // given this one, and the window's tree names it ("profilesFileDialog")
    // like the window's other dialogs.
    Item {
        data: [ProfilesFileDialog]
        Component.onCompleted: ProfilesFileDialog.parentWindow = root
    }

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
                    name: qsTr("Profile")
                    tabType: Group.QuellProfile
                    iconPath: "qrc:/app/res/images/settingsWindow/icons-settings-icon-settings-profile.svg"
                    section: "qrc:/multi_app/res/qml/Settings/ProfileSection.qml"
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
