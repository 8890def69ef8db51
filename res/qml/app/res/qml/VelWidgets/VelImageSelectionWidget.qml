import QtQuick
import QtQuick.Layouts
import app
import velControls

// Steps through the images of a multi-file open: "n of m images" between two arrows.
Rectangle {
    id: widget

    width: Geometry.imageSelectionWidget.width
    height: Geometry.imageSelectionWidget.height
    color: Constants.colorEerieBlack
    radius: Geometry.imageSelectionWidget.cornerRadius
    border.width: Geometry.imageSelectionWidget.borderWidth
    border.color: Constants.colorMediumGrey

    RowLayout {
        anchors.fill: parent

        VelButton {
            objectName: "filesNavigatorLeftButton"
            state: "tools"
            enabled: FilesNavigator.currentIndex !== 0 && !ProgressBarPopupController.visible
            opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
            Layout.preferredWidth: Geometry.imageSelectionWidget.arrowWidth
            Layout.preferredHeight: Geometry.imageSelectionWidget.arrowHeight
            Layout.leftMargin: Geometry.imageSelectionWidget.arrowMargin
            Layout.alignment: Qt.AlignHCenter
            contentItem: SvgImage {
                anchors.fill: parent
                source: "qrc:/app/res/images/buttons/files-navigator-arrow-left.svg"
            }
            onClicked: FilesNavigator.prevFile()
        }
        Text {
            objectName: "filesNavigatorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorLightGrey
            font.pixelSize: Geometry.imageSelectionWidget.fontSize
            font.family: Fonts.defaultFontName
            text: qsTr("%1 of %2 images").arg(FilesNavigator.currentIndex + 1).arg(FilesNavigator.filesCount)
        }
        VelButton {
            objectName: "filesNavigatorRightButton"
            state: "tools"
            enabled: FilesNavigator.currentIndex + 1 !== FilesNavigator.filesCount && !ProgressBarPopupController.visible
            opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
            Layout.preferredWidth: Geometry.imageSelectionWidget.arrowWidth
            Layout.preferredHeight: Geometry.imageSelectionWidget.arrowHeight
            Layout.rightMargin: Geometry.imageSelectionWidget.arrowMargin
            Layout.alignment: Qt.AlignHCenter
            contentItem: SvgImage {
                anchors.fill: parent
                source: "qrc:/app/res/images/buttons/files-navigator-arrow-right.svg"
            }
            onClicked: FilesNavigator.nextFile()
        }
    }
}
