import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The rows of an open meta-preset section: a help toggle, the start button
// and the icons of the applications it runs; one help text open at a time.
// folder_index and itemModel are the enclosing section's.
Item {
    id: section
    property alias model: rows.model

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ButtonGroup {
        id: helpGroup
        exclusive: true
    }

    Column {
        id: column
        spacing: Geometry.kestrelDelegate.itemGridColumnSpacing

        Repeater {
            id: rows
            model: itemModel
            delegate: ColumnLayout {
                id: block
                required property var modelData
                required property int index
                spacing: 0

                MouseArea {
                    id: rowArea
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    Layout.preferredWidth: row.implicitWidth
                    Layout.preferredHeight: row.implicitHeight

                    RowLayout {
                        id: row
                        anchors.fill: parent
                        spacing: Geometry.kestrelDelegate.itemGridRowSpacing

                        CheckBox {
                            id: helpToggle
                            objectName: "metaPresetHelp"
                            Layout.leftMargin: Geometry.kestrelDelegate.itemGridRowSpacing
                            Layout.preferredWidth: Geometry.kestrelDelegate.questionIconSize
                            Layout.preferredHeight: Geometry.kestrelDelegate.questionIconSize
                            padding: 0
                            spacing: 0
                            hoverEnabled: true
                            ButtonGroup.group: helpGroup
                            visible: rowArea.containsMouse || checked || startButton.hovered || hovered
                            // A click on the open help closes it, although the group is exclusive.
                            nextCheckState: function() { return checked ? Qt.Unchecked : Qt.Checked }
                            contentItem: Item {}
                            indicator: VelControls.SvgImage {
                                width: Geometry.kestrelDelegate.questionIconSize
                                height: Geometry.kestrelDelegate.questionIconSize
                                source: section.imageFolder + (helpToggle.checked ? "icon-question-mark-selected.svg"
                                                               : helpToggle.hovered ? "icon-question-mark-hover.svg"
                                                                                    : "icon-question-mark.svg")
                            }
                        }
                        KestrelButton {
                            id: startButton
                            text: block.modelData && block.modelData.name !== undefined ? block.modelData.name : ""
                            iconSource: hovered ? section.imageFolder + "icon-start-meta-preset.svg" : ""
                            Layout.preferredHeight: Geometry.velButton.kestrelHeight
                            Layout.preferredWidth: Geometry.kestrelDelegate.metaPresetButtonWidth
                            // Keeps its place whether the toggle shows or not.
                            Layout.leftMargin: helpToggle.visible
                                ? 0 : 2 * Geometry.kestrelDelegate.itemGridRowSpacing + Geometry.kestrelDelegate.questionIconSize
                            onClicked: KestrelControl.onFilterButton(folder_index, block.index, "MetaPreset")
                        }
                        Row {
                            spacing: 0
                            Layout.alignment: Qt.AlignVCenter
                            Repeater {
                                model: block.modelData && block.modelData.icons ? block.modelData.icons : []
                                VelControls.SvgImage {
                                    required property var modelData
                                    width: Geometry.kestrelDelegate.metaPresetIconWidth
                                    height: Geometry.kestrelDelegate.metaPresetIconsHeight
                                    source: modelData
                                }
                            }
                        }
                    }
                }

                TooltipArea {
                    Layout.fillWidth: true
                    Layout.topMargin: Geometry.kestrelDelegate.helpTextTopMargin
                    Layout.bottomMargin: Geometry.kestrelDelegate.helpTextBottomMargin
                    text: block.modelData && block.modelData.tooltip !== undefined ? block.modelData.tooltip : ""
                    visible: helpToggle.checked
                    onCloseHelp: helpToggle.checked = false
                }
            }
        }
    }
}
