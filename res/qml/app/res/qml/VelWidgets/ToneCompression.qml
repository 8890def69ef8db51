import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import ui.history 1.0

// The tone compression of an HDR merge: its sliders, then the method's three
// named choices (depth, detail, drama) as step sliders.
ColumnLayout {
    id: root

    objectName: "toneCompressionWidget"
    spacing: 0

    VelSlidersList {
        objectName: "toneCompression"
        Layout.fillWidth: true
        slidersModel: FilterParametersModelToneCompression

        onCreateHistoryCommand: index =>
            FilterParametersControl.createParameterHistoryCommand(index,
                                                                  FilterParametersModelToneCompression.modelName(),
                                                                  Command.TONE_COMPRESSION_PARAM, true)
        onChangeSliderValue: (index, name, value) =>
            FilterParametersControl.setValue(index, value, FilterParametersModelToneCompression.modelName())
        onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.maximumWidth: Geometry.rightSideBar.separatorWidth
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.topMargin: Geometry.slidersSection.separatorVerticalPadding
        Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
    }

    Label {
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
        text: qsTr("HDR Method")
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.slidersSection.textPixelSize
        font.family: Fonts.defaultFontName
    }

    ListView {
        objectName: "hdrMethodList"
        Layout.fillWidth: true
        implicitHeight: contentHeight
        orientation: ListView.Vertical
        interactive: false
        keyNavigationEnabled: true
        // Draws no highlight: the view's own would otherwise slide after the
        // current row, a frame at a time, whenever that row changes size.
        highlightFollowsCurrentItem: false
        spacing: Geometry.slidersSection.verticalSpacing
        model: [FilterParametersModelDepthRadioButtons, FilterParametersModelDetailRadioButtons,
                FilterParametersModelDramaRadioButtons]

        delegate: VelStringStepSlider {
            required property var modelData

            width: ListView.view.width
            model: modelData
        }
    }
}
