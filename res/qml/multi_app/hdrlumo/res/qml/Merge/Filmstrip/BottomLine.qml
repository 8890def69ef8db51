import QtQuick
import app
import multi_app
import velControls

// Under the filmstrip: how many images the series holds and the file name
// of the one under the pointer.
Rectangle {
    id: root

    property string hoveredImageName: ""

    objectName: "filmstripBottomLine"
    height: HdrGeometry.bottomLine.height
    color: Constants.colorEerieBlack

    Row {
        anchors.fill: parent
        anchors.leftMargin: HdrGeometry.bottomLine.leftMargin
        spacing: HdrGeometry.bottomLine.spacing

        SvgImage {
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            source: "qrc:/multi_app/res/images/Image.svg"
        }
        Text {
            objectName: "countLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: MergeParametersModelInputImages.count
            font.pixelSize: HdrGeometry.bottomLine.textPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
        }
        Separator {
            objectName: "separator1"
        }
        Text {
            id: filename
            objectName: "filenameLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.hoveredImageName
            textFormat: Text.PlainText
            font.pixelSize: HdrGeometry.bottomLine.textPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
        }
        Separator {
            objectName: "separator2"
            visible: filename.text !== ""
        }
    }
}
