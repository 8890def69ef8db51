import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls.Basic
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// The palette's preferences: opening on launch and three launch choices,
// stored in the palette's settings only on "Ok". The content exists only
// while the window shows, so every opening reads the stored values afresh.
Window {
    id: preferences
    property int previousX: 0
    property int previousY: 0
    property bool opened: false

    width: Geometry.kestrelSettings.width
    height: Geometry.kestrelSettings.height
    color: Constants.colorMediumGrey3
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.Tool
    modality: Qt.WindowModal
    visible: false
    title: qsTr("Kestrel tool")

    LightTitleBar {
        id: header
        objectName: "preferencesHeader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        label: qsTr("Vel Сollection Preferences")

        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => {
                preferences.previousX = mouse.x
                preferences.previousY = mouse.y
            }
            onMouseXChanged: if (pressed) preferences.x += mouseX - preferences.previousX
            onMouseYChanged: if (pressed) preferences.y += mouseY - preferences.previousY
        }
    }

    Loader {
        id: content
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.kestrelSettings.headerSideMargin
        anchors.rightMargin: Geometry.kestrelSettings.headerSideMargin
        anchors.topMargin: Geometry.kestrelSettings.headerTopMargin
        active: preferences.visible
        sourceComponent: choices
    }

    Component {
        id: choices
        Item {
            Component.onCompleted: {
                launchBox.checked = !!Number(settings.value("PSLaunch", Number(launchBox.checked)))
                for (const list of [stampVisible, brushApply, applyWithLaunch]) {
                    const stored = Number(settings.value(list.objectName, list.currentIndex))
                    if (Number.isInteger(stored))
                        list.currentIndex = stored
                }
            }

            UnderlinedText {
                id: generalHeading
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                text: qsTr("General")
            }
            Item {
                id: generalRow
                anchors.top: generalHeading.bottom
                anchors.topMargin: Geometry.kestrelSettings.b1TopMargin
                anchors.left: parent.left
                anchors.right: parent.right
                height: Geometry.kestrelSettings.b1Height

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Open %1 automatically on launch").arg(Qt.application.displayName)
                    color: Constants.colorGreyish
                    font.pixelSize: Geometry.kestrelSettings.labelFontSize
                    font.family: Fonts.defaultFontName
                }
                AbstractButton {
                    id: launchBox
                    objectName: "launchCheckBox"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.kestrelSettings.checkboxSize
                    height: Geometry.kestrelSettings.checkboxSize
                    padding: 0
                    checkable: true
                    checked: true
                    background: null
                    contentItem: VelControls.SvgImage {
                        source: "qrc:/kestrel2/logic/res/images/" + (launchBox.checked
                                ? "icon-check-photoshop-checked.svg" : "icon-check-photoshop-unchecked.svg")
                    }
                }
            }
            UnderlinedText {
                id: filtersHeading
                anchors.top: generalRow.bottom
                anchors.topMargin: Geometry.kestrelSettings.filtersHeaderTopMargin
                anchors.left: parent.left
                anchors.right: parent.right
                text: qsTr("Filters")
            }
            ColumnLayout {
                anchors.top: filtersHeading.bottom
                anchors.topMargin: Geometry.kestrelSettings.gridtopMargin
                anchors.bottom: bottomLine.top
                anchors.bottomMargin: Geometry.kestrelSettings.gridBottomMargin
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: Geometry.kestrelSettings.gridRowSpacing

                LabeledCombobox {
                    id: stampVisible
                    objectName: "StampVisible"
                    Layout.preferredHeight: labelImplicitHeight
                    Layout.preferredWidth: parent.width
                    text: qsTr("Apply filter to:")
                    model: [qsTr("Image composite"), qsTr("Active layer")]
                }
                LabeledCombobox {
                    id: brushApply
                    objectName: "Apply"
                    Layout.preferredHeight: labelImplicitHeight
                    Layout.preferredWidth: parent.width
                    text: qsTr("Apply Brush effect:")
                    model: [qsTr("Merge to current layer"), qsTr("Apply to separate layer")]
                }
                LabeledCombobox {
                    id: applyWithLaunch
                    objectName: "ApplyWithLaunch"
                    Layout.preferredHeight: labelImplicitHeight
                    Layout.preferredWidth: parent.width
                    text: qsTr("Apply Favorite filters, Presets & Last edit:")
                    model: [qsTr("Apply in Photoshop"), qsTr("Apply in Vel Zuradezudi")]
                    currentIndex: 1
                }
            }
            HorisontalLine {
                id: bottomLine
                objectName: "preferencesBottomLine"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Geometry.kestrelSettings.bottomMargin
                anchors.left: parent.left
                anchors.right: parent.right
            }
            Row {
                width: Geometry.kestrelSettings.buttonsRowWidth
                spacing: Geometry.kestrelSettings.buttonsSpacing
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Geometry.kestrelSettings.buttonsBottomMargin

                PhotoshopButton {
                    objectName: "preferencesCancel"
                    width: Geometry.kestrelSettings.buttonWidth
                    height: Geometry.kestrelSettings.buttonHeight
                    fontSize: Geometry.kestrelSettings.buttonFontSize
                    state: "secondary"
                    text: qsTr("Cancel")
                    onClicked: {
                        preferences.opened = false
                        preferences.close()
                    }
                }
                PhotoshopButton {
                    objectName: "preferencesOk"
                    width: Geometry.kestrelSettings.buttonWidth
                    height: Geometry.kestrelSettings.buttonHeight
                    fontSize: Geometry.kestrelSettings.buttonFontSize
                    state: "main"
                    text: qsTr("Ok")
                    onClicked: {
                        preferences.opened = false
                        settings.setValue("PSLaunch", launchBox.checked ? 1 : 0)
                        settings.setValue("StampVisible", stampVisible.currentIndex)
                        settings.setValue("Apply", brushApply.currentIndex)
                        settings.setValue("ApplyWithLaunch", applyWithLaunch.currentIndex)
                        preferences.close()
                    }
                }
            }
        }
    }
}
