import QtQuick
import QtQuick.Layouts
import app
import velControls
import Group 1.0
import multi_app

// The output-sharpening main window: the bottom panel adds the print size of
// the image, the preferences add the "Sharp" tab.
MainWindow {
    id: root

    ui: Component {
        VelUI {
            objectName: "MainUI"
            inkingEnabled: root.inkingEnabled
            toolBar: Component {
                ToolBar {
                    zoomController: ZoomController
                    previewZoneController: PreviewZoneController
                }
            }
            onOpenImage: root.fileDialog.openImage()
            onToggleMaximizeScreenModeRequested: root.visibility =
                root.visibility === Window.Maximized ? Window.Windowed : Window.Maximized

            bottomPanel: Component {
                Item {
                    visible: ImageContainer.currentFileName !== ""
                    BottomPanel {
                        anchors.leftMargin: Geometry.bottomPanel.padding
                        anchors.rightMargin: Geometry.bottomPanel.padding

                        Rectangle {
                            objectName: "BottomPanelSeparatorMeasurement"
                            color: Constants.colorMediumGrey
                            Layout.preferredWidth: Geometry.bottomPanel.separatorWidth
                            Layout.preferredHeight: Geometry.bottomPanel.separatorHeight
                            Layout.alignment: Qt.AlignVCenter
                            visible: measurement.text !== ""
                            opacity: measurement.opacity
                        }
                        LabelWithTooltip {
                            id: measurement
                            objectName: "BottomPanelLabelWithTooltipMeasurement"
                            text: exifController.imageSizeString
                            tooltipText: text
                            opacity: width >= Geometry.bottomPanel.summaryLeastWidth ? 1 : 0
                            color: Constants.colorLightGrey
                            font.pixelSize: Geometry.bottomPanel.fontSize
                            font.family: Fonts.defaultFontName
                            Layout.alignment: Qt.AlignVCenter
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                        }
                    }
                }
            }
            bottomPanelPhotoshop: Component {
                Item {
                    visible: HostAppControl.usePSSmartObjectAvailable
                    BottomPanelPhotoshop {
                        anchors.leftMargin: Geometry.bottomPanel.padding
                        anchors.rightMargin: Geometry.bottomPanel.padding

                        LabelWithTooltip {
                            objectName: "BottomPanelPhotoshopMeasurement"
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: exifController.imageSizeString
                            tooltipText: text
                            color: Constants.colorLightGrey
                            font.pixelSize: Geometry.bottomPanel.fontSize
                            font.family: Fonts.defaultFontName
                        }
                    }
                }
            }
        }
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
