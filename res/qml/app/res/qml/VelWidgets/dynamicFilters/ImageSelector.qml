import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import multi_app
import ui.history 1.0

// The double exposure's second picture: a thumbnail button that opens the
// file dialog, or removes the chosen file. Choosing and removing are one
// undo step each.
FilterList {
    id: root

    objectName: "imageSelectorList"

    delegate: RowLayout {
        anchors.left: parent ? parent.left : undefined
        anchors.leftMargin: Geometry.imageSelector.leftMargin
        width: Geometry.imageSelector.width
        spacing: Geometry.imageSelector.lineSpacing

        LabelWithTooltip {
            Layout.preferredWidth: Geometry.imageSelector.labelWidth
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            text: qsTr("Second Exposure")
            tooltipText: text
            color: Constants.colorWhite
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
            elide: Text.ElideRight
        }

        Button {
            id: button
            objectName: "ImageSelector_Button"

            readonly property bool chosen: DoubleExposureController.isSecondExposureSelected

            Layout.preferredWidth: Geometry.imageSelectorButton.imagePreviewSize
            Layout.preferredHeight: Geometry.imageSelectorButton.imagePreviewSize
            padding: 0
            topPadding: 0
            bottomPadding: 0
            leftPadding: 0
            rightPadding: 0

            background: SvgImageWithTooltip {
                objectName: "ImageSelector_Thumbnail"
                asynchronous: true
                autoTransform: true
                sourceSize: Qt.size(button.width, button.height)
                fillMode: Image.PreserveAspectCrop
                source: button.chosen ? DoubleExposureController.secondExposureUrl : ImageContainer.currentFilePath
                toolTipText: button.chosen ? qsTr("Click to remove the custom image as 2nd exposure")
                                           : qsTr("Click to select an image to set as 2nd exposure")
            }

            contentItem: Rectangle {
                color: "transparent"
                border.width: Geometry.imageSelectorButton.borderWidth
                border.color: Constants.colorMediumGrey

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Geometry.imageSelectorButton.borderWidth
                    color: Constants.colorFullBlack
                    opacity: Constants.disabledOpacityValue
                }

                SvgImage {
                    objectName: "ImageSelector_Sign"
                    anchors.centerIn: parent
                    width: button.chosen ? Geometry.sectionSwitch.additionalElementSize
                                         : Geometry.imageSelectorButton.plusImageSize
                    height: width
                    source: button.chosen ? "qrc:/app/res/images/buttons/icon-remove.svg"
                                          : "qrc:/app/res/images/buttons/icon-plus.svg"
                }
            }

            onClicked: {
                if (chosen) {
                    DoubleExposureController.createParameterHistoryCommand(Command.REMOVE_SECOND_EXPOSURE)
                    DoubleExposureController.secondExposureUrl = ""
                    DoubleExposureController.storeHistoryCommand()
                } else {
                    fileDialog.openImage()
                }
            }
        }
    }

    VelFileDialog {
        id: fileDialog
        objectName: "imageSelectorFileDialog"
        doubleExposureMode: true

        onSecondExposureAboutToChange: DoubleExposureController.createParameterHistoryCommand(
                                           Command.ADD_SECOND_EXPOSURE)
        onSecondExposureAssigned: DoubleExposureController.storeHistoryCommand()
    }
}
