import QtQuick
import QtQuick.Layouts
import app
import velControls
import VelZuradezudi

// The mask options of a luminosity mask: preset ranges and the trapezoid of
// its four fade levels. Every change goes to the main selected mask, its
// reference point unchanged.
ColumnLayout {
    id: root

    // The row's id and its luminosity-mask geometry (fades as fractions 0..1).
    property int cpId: -1
    property var geometry
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController

    function setMask(levels, storeHistory) {
        root.localAdjustmentsController.geometries.luminosityMask.setMaskParams(
            root.cpId, root.geometry.center,
            rangesSelector.absoluteToRelative(levels[0]), rangesSelector.absoluteToRelative(levels[1]),
            rangesSelector.absoluteToRelative(levels[2]), rangesSelector.absoluteToRelative(levels[3]),
            storeHistory)
    }

    spacing: Geometry.luminocityMask.verticalSpacing

    Text {
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        text: qsTr("Mask Options")
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.slidersSection.textPixelSize
        font.family: Fonts.defaultFontName
    }

    VelItemsRangeSelector {
        id: rangesPresetSelector

        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: LuminosityMaskPresetsController.model
        Component.onCompleted: LuminosityMaskPresetsController.selectRangeIndexesFromValue(
                                   rangesSelector.rangesParams[0], rangesSelector.rangesParams[1],
                                   rangesSelector.rangesParams[2], rangesSelector.rangesParams[3])
        onRangeChangedByUser: {
            const levels = LuminosityMaskPresetsController.calculateMaskParams()
            if (levels.length > 0)
                root.setMask(levels, true)
        }
    }

    VelDoubleRangeSliders {
        id: rangesSelector

        readonly property list<real> rangesParams: [first, second, third, fourth]

        Layout.leftMargin: Geometry.localAdjustmentsManager.alternativeMargin
        Layout.preferredWidth: Geometry.localAdjustmentsManager.luminosityTrapezoidWidth
        Layout.preferredHeight: Geometry.localAdjustmentsManager.luminosityTrapezoidHeight
        from: Constants.luminositySliderMinValue
        to: Constants.luminositySliderMaxValue
        first: relativeToAbsolute(root.geometry.fadeInStart)
        second: relativeToAbsolute(root.geometry.fadeInEnd)
        third: relativeToAbsolute(root.geometry.fadeOutStart)
        fourth: relativeToAbsolute(root.geometry.fadeOutEnd)
        handleIconIndices: [0, 1, 2, 0]
        middleFillerColor: Constants.colorVelYellow60alpha
        backgroundComponent: Rectangle {
            z: -1
            width: rangesSelector.width
            height: rangesSelector.height
            border.width: Geometry.localAdjustmentsManager.listElemsSpacing
            border.color: Constants.colorMediumGrey
            radius: Geometry.localAdjustmentsManager.listElemRadius
            opacity: Constants.luminosityTrapezoidOpacity
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Constants.colorFullBlack }
                GradientStop { position: 1; color: Constants.colorWhite }
            }
        }
        onChangeSliderValue: (a, b, c, d) => {
            LuminosityMaskPresetsController.resetRange()
            root.setMask([a, b, c, d], false)
        }
        onStoreHistoryCommand: root.setMask([first, second, third, fourth], true)
    }
}
