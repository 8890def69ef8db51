import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Group 1.0
import app
import velControls

// The "Profile" tab of the preferences: what happens with the noise profile
// when an image opens, and the folder profile dialogs start in.
Flickable {
    id: root

    objectName: "ProfileSection"
    clip: true
    contentHeight: column.implicitHeight
    // The preferences window lays the tab out by its implicit height and
    // scrolls it: without one the tab would be made 0 high.
    implicitHeight: contentHeight

    ScrollBar.vertical: VelScrollBar {
        objectName: "SettingsScrollBar"
        height: root.height
        anchors.right: parent.right
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.settings.headerSideMargin
        anchors.rightMargin: Geometry.settings.headerSideMargin
        spacing: Geometry.settings.propertiesSpacing

        LabeledCombobox {
            objectName: "autoProfileLoad"
            Layout.fillWidth: true
            text: qsTr("Auto Profile Load Behavior:")
            comment: qsTr("Select the auto profile load behavior. The changes will be applied on new image upload or the next time the application is launched.")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            model: AutoProfileLoadController.model
            currentIndex: AutoProfileLoadController.currentIndex
            onActivated: (index) => AutoProfileLoadController.currentIndex = index
        }
        LabeledFolderDialog {
            objectName: "defaultProfilePath"
            Layout.fillWidth: true
            text: qsTr("Default profile path")
            title: qsTr("Please choose a default profiles location")
            path: ProfilesController.defaultProfileDialogPathHolder.currentValue
            onFolderSelected: (folder) => ProfilesController.defaultProfileDialogPathHolder.currentValue = folder
        }
        LabeledSettingsItem {
            objectName: "resetSettingsButtonSettingsItem"
            Layout.fillWidth: true
            text: qsTr("Reset profiles: settings")
            comment: qsTr("This will reset all preferences to their default state.")
            commentLineHeight: Constants.settingsTextIntervalBetweenLines
            control: VelButton {
                objectName: "resetButton"
                text: qsTr("Reset")
                state: "secondary-resizable"
                onClicked: Settings.resetSettings(Group.QuellProfile)
            }
        }
    }
}
