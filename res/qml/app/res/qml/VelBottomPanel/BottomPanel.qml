import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import InstantHelpID 1.0

// The strip under the preview: the file name and the EXIF summary on the
// left, the non-destructive switch with its help link on the right. File
// names and EXIF come from outside, so they show as plain text. Short of
// room, the name keeps its start and the switch's text is elided first.
RowLayout {
    id: panel

    default property alias content: nameAndExif.data

    anchors.fill: parent
    spacing: Geometry.bottomPanel.spacing
    // Nothing changes while a control polygon is being drawn.
    enabled: !(FilterParametersControl.localAdjustmentsController
               && FilterParametersControl.localAdjustmentsController.geometries.controlPolygon.incompletePolygonPresent)

    RowLayout {
        id: nameAndExif
        objectName: "nameAndExif"
        Layout.fillWidth: true
        spacing: Geometry.bottomPanel.spacing

        LabelWithTooltip {
            objectName: "BottomPanelFileName"
            text: ImageContainer.currentFileName
            tooltipText: text
            color: Constants.colorLightGrey
            font.pixelSize: Geometry.bottomPanel.fontSize
            font.family: Fonts.defaultFontName
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Geometry.bottomPanel.fileNameMinimumWidth)
            Layout.maximumWidth: Math.ceil(implicitWidth)
        }
        Rectangle {
            objectName: "BottomPanelSeparator"
            width: Geometry.bottomPanel.separatorWidth
            height: Geometry.bottomPanel.separatorHeight
            color: Constants.colorMediumGrey
            Layout.alignment: Qt.AlignVCenter
            visible: exifLabel.text !== ""
            opacity: exifLabel.opacity
        }
        LabelWithTooltip {
            id: exifLabel
            objectName: "BottomPanelLabelWithTooltip"
            text: exifController.exifString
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

    // Never wider than it needs; short of room its text gives way. While
    // the box cannot be ticked, it and its text are drawn faded, and
    // hovering them says why.
    RowLayout {
        id: nonDestructiveSwitch

        readonly property string disabledReason: !ImageContainer.imageTypeTIFF
                                                 ? qsTr("Only TIFF files keep non-destructive edits. Save the image as TIFF to resume editing it later.")
                                                 : qsTr("A merged HDR image keeps no non-destructive edits.")

        Layout.alignment: Qt.AlignRight
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.rightMargin: Geometry.bottomPanel.checkboxRightMargin
        spacing: Geometry.bottomPanel.padding

        // A disabled box sees no pointer: the row tells over the box and its text.
        HoverHandler {
            id: switchHover
            objectName: "nonDestructiveSwitchHover"
        }

        VelDeferredToolTip {
            text: nonDestructiveSwitch.disabledReason
            fontPixelSize: Geometry.bottomPanel.fontSize
            fontFamily: Fonts.defaultFontName
            textFormat: Text.PlainText
            shown: switchHover.hovered && !nonDestructiveBox.enabled
                   && switchHover.point.position.x < nonDestructiveLabel.x + nonDestructiveLabel.width
        }

        VelCheckBox {
            id: nonDestructiveBox
            objectName: "nonDestructiveEnable"
            // Only TIFF results carry the edits, and never a merged HDR image.
            enabled: ImageContainer.imageTypeTIFF
                     && (typeof UIController.mergeAvailable === "undefined" || !UIController.mergeAvailable)
            checked: ImageContainer.nonDestrWorkflow && enabled
            opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
            indicatorSize: Geometry.bottomPanel.checkBoxSize
            Layout.preferredWidth: Geometry.bottomPanel.checkBoxSize
            Layout.preferredHeight: Geometry.bottomPanel.checkBoxSize
            onClicked: ImageContainer.setNonDestrWorkflow(checked)
            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.NonDestructiveCheck
                                                                        : InstantHelpID.Invalid
        }
        LabelWithTooltip {
            id: nonDestructiveLabel
            objectName: "nonDestructiveLabel"
            text: qsTr("Non-destructive edits (larger files)")
            color: Constants.colorWhite
            opacity: nonDestructiveBox.enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
            // The reason takes the place of the whole text while the box is disabled.
            tooltipVisible: hovered && truncated && nonDestructiveBox.enabled
            font.pixelSize: Geometry.bottomPanel.fontSize
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.bottomMargin: Geometry.mainWindow.nondestructiveTextBottomMargin

            InstantHelpHover {
                anchors.fill: parent
                hoverId: InstantHelpID.NonDestructiveCheck
            }
        }
        HelpLinkButton {
            objectName: "nonDestructiveHelp"
            url: UrlGenerator.userGuideNondestrutive
            Layout.preferredWidth: Geometry.mainWindow.helpIconSize
            Layout.preferredHeight: Geometry.mainWindow.helpIconSize
        }
    }
}
