import QtQuick
import QtQuick.Layouts
import app
import velControls

// The bokeh's aperture shape: arrows step through the eleven shapes (wrapping
// at both ends), each one step; the picture changes once the new one is drawn.
FilterList {
    id: root

    objectName: "apertureWidget"

    function step(current, by) {
        const next = current + by
        if (next < Constants.apertureTypeMinVal)
            return Constants.apertureTypeMaxVal
        if (next > Constants.apertureTypeMaxVal)
            return Constants.apertureTypeMinVal
        return next
    }

    Component.onCompleted: BokehApertureImageController.createConnectToDataChanges()
    Component.onDestruction: BokehApertureImageController.disconnectWithDataChanges()

    delegate: ColumnLayout {
        id: row

        required property int index
        required property var model

        width: ListView.view.width

        function choose(by) {
            FilterParametersControl.setDynamicFilterListValue(root.modelName, row.model.UIname, root.filterIndex,
                                                              root.sectionIndex, row.index,
                                                              root.step(Number(row.model.value), by), false)
        }

        VelHorizontalLine {
            Layout.preferredWidth: Geometry.apertureType.separatorWidth
            Layout.leftMargin: Geometry.rightSideBar.separatorPadding
            opacity: Constants.disabledOpacityValue
        }

        RowLayout {
            spacing: Constants.zeroSpacing

            LabelWithTooltip {
                Layout.preferredWidth: Geometry.slidersSection.labelWidth
                Layout.leftMargin: Geometry.slidersSection.leftMargin
                Layout.rightMargin: Geometry.apertureType.labelRightMargin
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: row.model.UIname
                tooltipText: text
                color: Constants.colorWhite
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
                elide: Text.ElideRight
            }

            VelButton {
                objectName: "ApertureLeftButton"
                state: "tools"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: Geometry.apertureType.buttonSize
                Layout.preferredHeight: Geometry.apertureType.buttonSize
                contentItem: SvgImage {
                    anchors.fill: parent
                    source: "qrc:/app/res/images/buttons/files-navigator-arrow-left.svg"
                }
                onClicked: row.choose(-1)
            }

            Rectangle {
                Layout.preferredWidth: Geometry.apertureType.width
                Layout.preferredHeight: Geometry.apertureType.height
                Layout.leftMargin: Geometry.apertureType.imageSpacing
                Layout.rightMargin: Geometry.apertureType.imageSpacing
                color: Constants.colorEerieBlack
                border.color: Constants.colorMediumGrey
                border.width: Geometry.apertureType.borderWidth
                radius: Geometry.apertureType.radius

                // Loads the next picture out of sight; the shown one takes it when ready.
                Image {
                    id: loading
                    anchors.fill: parent
                    anchors.margins: Geometry.apertureType.borderWidth
                    visible: false
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width, height)
                    source: "image://BokehApertureImageProvider/" + BokehApertureImageController.source
                    onStatusChanged: if (status === Image.Ready) shown.source = source
                }
                Image {
                    id: shown
                    objectName: "apertureIcon"
                    anchors.fill: parent
                    anchors.margins: Geometry.apertureType.borderWidth
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width, height)
                }
            }

            VelButton {
                objectName: "ApertureRightButton"
                state: "tools"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: Geometry.apertureType.buttonSize
                Layout.preferredHeight: Geometry.apertureType.buttonSize
                contentItem: SvgImage {
                    anchors.fill: parent
                    source: "qrc:/app/res/images/buttons/files-navigator-arrow-right.svg"
                }
                onClicked: row.choose(1)
            }
        }
    }
}
