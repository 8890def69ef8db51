import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import HostInfo 1.0
import PlatformInfo

// The preview's background in the user's colour; with nothing open in a
// stand-alone run, the frame that asks for a picture and takes dropped
// files.
Rectangle {
    objectName: "PreviewZoneBackgroundColor"

    color: BackgroundColorManager.backgroundColor

    SvgImage {
        id: frame
        readonly property bool backgroundLight: Qt.colorEqual(parent.color, Constants.colorLightGrey)
                                                || Qt.colorEqual(parent.color, Constants.colorWhite)
        anchors.centerIn: parent
        width: Geometry.previewBackground.rectWidth
        height: Geometry.previewBackground.rectHeight
        asynchronous: false
        source: backgroundLight ? "qrc:/app/res/images/dragAndDropBackgoundRec.svg"
                                : "qrc:/app/res/images/dragAndDropBackgoundRecLight.svg"
        visible: !ImageContainer.imageLoaded && AppConfig.host.type === HostInfo.Standalone

        Label {
            objectName: "openImageLabel"
            anchors.fill: parent
            anchors.leftMargin: Geometry.previewBackground.textSideMargin
            anchors.rightMargin: Geometry.previewBackground.textSideMargin
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: qsTr("Drag and drop your picture here or use %1").arg(PlatformInfo.os === "osx" ? "⌘+O" : "Ctrl+O")
            color: frame.backgroundLight ? Constants.colorMediumGrey : Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.previewBackground.tooltipPixelSize
        }
    }

    DropArea {
        anchors.fill: parent
        onEntered: (drag) => {
            drag.accepted = AppConfig.host.type === HostInfo.Standalone && drag.hasUrls
                            && !ProgressBarPopupController.visible
        }
        // The source learns whether the files were taken: none are while
        // work is under way.
        onDropped: (drop) => {
            if (ProgressBarPopupController.visible)
                return
            drop.accept()
            UIController.openDroppedFiles(drop.urls)
        }
    }
}
