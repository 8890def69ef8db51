import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import ui.history 1.0

// The colour filter in front of the film: one small button per preset, and
// under "Details" the filter's hue and strength. A button applies its
// preset; moving a slider leaves the preset. The button marked is always the
// preset the presets model holds as applied, none when there is none.
ColumnLayout {
    id: root

    property alias currentIndex: buttons.currentIndex
    property var colorMap: ({
        "Red": Constants.colorFilterRed,
        "Orange": Constants.colorFilterOrange,
        "Yellow": Constants.colorFilterYellow,
        "Green": Constants.colorFilterGreen,
        "Blue": Constants.colorFilterBlue,
        "Neutral": Constants.colorFilterNeutral,
        // The engine's further filters.
        "Cyan": Constants.colorFilterCyan,
        "Deep Red": Constants.colorFilterDeepRed,
        "Deep Blue": Constants.colorFilterDeepBlue
    })

    readonly property var __presets: FilterParametersModelColorFilterPresets

    function __followSelection() {
        buttons.currentIndex = __presets.selectedIndex
    }

    objectName: "colorFilterWidget"
    spacing: 0

    ListView {
        id: buttons

        objectName: "colorFilterButtonsWidget"
        orientation: ListView.Horizontal
        interactive: false
        keyNavigationEnabled: false
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.colorFilter.height
        Layout.leftMargin: Geometry.colorFilter.leftMargin
        // The row ends left of the panel's scroll bar, drawn over its edge.
        Layout.rightMargin: Geometry.scrollBarRoom
        Layout.topMargin: Geometry.colorFilter.topMargin
        Layout.alignment: Qt.AlignHCenter
        // The buttons come closer when the engine offers more filters than
        // the usual spacing leaves room for: the last one stays in the view.
        spacing: Math.min(Geometry.colorFilter.spacing,
                          Math.floor((width - count * Geometry.smallRoundedButton.width) / Math.max(1, count - 1)))
        model: root.__presets

        // The view makes its first row current whenever rows arrive.
        onCountChanged: root.__followSelection()
        Component.onCompleted: root.__followSelection()

        delegate: Button {
            id: button

            required property int index
            required property string engineKey

            objectName: engineKey + "Button"
            width: Geometry.smallRoundedButton.width
            height: Geometry.smallRoundedButton.height
            hoverEnabled: true
            padding: 0

            background: Rectangle {
                id: buttonBackground
                objectName: "buttonBackground"
                radius: Geometry.smallRoundedButton.radius
                color: root.colorMap[button.engineKey] !== undefined ? root.colorMap[button.engineKey] : "white"

                states: [
                    State {
                        name: "default"
                        when: !button.hovered && buttons.currentIndex !== button.index
                        PropertyChanges { target: buttonBackground; border.color: Constants.colorMediumGrey; border.width: 1 }
                    },
                    State {
                        name: "hovered"
                        when: button.hovered || buttons.currentIndex === button.index
                        PropertyChanges { target: buttonBackground; border.color: Constants.colorWhite; border.width: 2 }
                    }
                ]
            }

            onClicked: {
                buttons.currentIndex = index
                FilterParametersControl.applyParametersPreset(index, root.__presets.modelName(),
                                                              Command.COLOR_FILTER_PRESET)
            }
        }
    }

    VelPanelSubSectionSwitch {
        id: detailsSwitch
        objectName: "detailsSwitch"
        Layout.fillWidth: true
        text: qsTr("Details")
    }

    VelSlidersList {
        objectName: "colorFilterDetailsWidget"
        Layout.fillWidth: true
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        visible: detailsSwitch.checked
        slidersModel: FilterParametersModelColorFilterM

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index, FilterParametersModelColorFilterM.modelName(),
                                                                  Command.COLOR_FILTER, true)
        onChangeSliderValue: (index, name, value) => {
            buttons.currentIndex = -1
            if (root.__presets.selectedIndex !== -1)
                FilterParametersControl.applyParametersPreset(-1, root.__presets.modelName(),
                                                              Command.COLOR_FILTER_PRESET)
            FilterParametersControl.setValue(index, value, FilterParametersModelColorFilterM.modelName())
        }
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    Connections {
        target: root.__presets
        function onSelectedIndexChanged() {
            root.__followSelection()
        }
    }

    // A new image shows the preset it comes with, none when it has none.
    Connections {
        target: ImageContainer
        function onAboutToLoadImage() {
            root.__followSelection()
        }
    }
}
