import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// "Place center": the next click in the preview puts the vignette's centre
// there.
RowLayout {
    id: root

    objectName: "vignetteCenterWidget"
    spacing: Geometry.finishingAdjustments.vignetteCenterBtnSpacing

    Label {
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.velButton.toolButtonSize
        text: qsTr("Place center")
        font.pixelSize: Geometry.slidersSection.textPixelSize
        font.family: Fonts.defaultFontName
        color: Constants.colorWhite
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignRight
    }

    VelButton {
        objectName: "vignetteButton"
        state: "tools"
        Layout.preferredWidth: Geometry.velButton.toolButtonSize
        Layout.preferredHeight: Geometry.velButton.toolButtonSize
        topPadding: 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0

        onClicked: {
            if (typeof VignetteController !== "undefined" && VignetteController)
                VignetteController.enablePlacingVignetteCenterMode()
        }

        SvgImageWithTooltip {
            anchors.fill: parent
            source: "qrc:/app/res/images/buttons/center.svg"
            toolTipText: qsTr("Select the center of the effect in the image preview")
        }
    }
}
