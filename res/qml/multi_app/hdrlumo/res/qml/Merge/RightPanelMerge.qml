import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import HostInfo 1.0
import VelTypes 1.0
import app
import velControls
import multi_app

// The merge options beside the merge preview: the preview's exposure, the
// EV spacing while the brackets' values need fixing, the merge warnings and
// the three corrections; standalone, "Create HDR" at the foot.
VelRightPanel {
    id: root

    loupeCompareMode: false
    histogramComponent: undefined
    expandAllCheckBox.visible: false
    switchToAppAvailable: UIController.mode !== ApplicationMode.Merging && HostAppControl.switchToAppAvailable
    switchToAppVisible: UIController.mode !== ApplicationMode.Merging && HostAppControl.switchToAppVisible
    uMaskLoaderActive: false

    buttons: Item {
        implicitHeight: createHdr.implicitHeight
        VelButton {
            id: createHdr
            objectName: "createHdrBtn"
            anchors.centerIn: parent
            implicitHeight: HdrGeometry.genericButton.height
            fontSize: HdrGeometry.genericButton.fontPixelSize
            text: qsTr("Create HDR")
            visible: AppConfig.host.type === HostInfo.Standalone
            // A modal progress takes every click: the button says so meanwhile.
            enabled: !(ProgressBarPopupController.visible && ProgressBarPopupController.modal)
            state: enabled ? "main" : "main-disabled"
            onClicked: UIController.mergeImagesAndSwitchToToneMapping()
            VelToolTip {
                visible: createHdr.hovered
                text: qsTr("Merge image series into one HDR image")
            }
        }
    }

    VelSlidersList {
        objectName: "exposureSlider"
        Layout.fillWidth: true
        Layout.topMargin: Geometry.rightSideBar.itemMarginBottom
        Layout.bottomMargin: Geometry.rightSideBar.itemMarginBottom
        slidersModel: MergeParametersModelExposure
        sliderToolTipText: qsTr("Adjust the exposure of the preview")
        displayRangeValues: false
        // Merge options are not part of the undo history.
        onChangeSliderValue: (index, name, value) =>
            MergeParametersControl.setValue(index, value, slidersModel.modelName())
    }

    ColumnLayout {
        objectName: "evSpacingBlock"
        Layout.fillWidth: true
        Layout.bottomMargin: HdrGeometry.dropDownList.bottomPadding
        visible: MergeParametersModelInputImages.evEditable
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: HdrGeometry.dropDownList.contentLeftPadding
            Layout.rightMargin: HdrGeometry.dropDownList.contentRightPadding
            Layout.preferredHeight: Geometry.filterList.defaultElementHeight
            spacing: HdrGeometry.dropDownList.horizontalSpacing

            SvgImage {
                source: "qrc:/multi_app/res/images/thumbnail-warning-icon.svg"
                Layout.preferredWidth: HdrGeometry.mergeWarningList.iconWidth
                Layout.preferredHeight: HdrGeometry.mergeWarningList.iconHeight
                Layout.alignment: Qt.AlignCenter
            }
            // Whole where the row allows: the box next to it gives way first.
            LabelWithTooltip {
                objectName: "evSpacingLabel"
                Layout.fillWidth: true
                Layout.minimumWidth: Math.ceil(implicitWidth)
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Constants.colorWhite
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
                elide: Text.ElideRight
                text: qsTr("EV Spacing")
            }
            VelDropDownSectionList {
                objectName: "evSpacingCombobox"
                Layout.preferredWidth: Geometry.slidersSection.sliderWidth
                Layout.minimumWidth: implicitWidth
                model: MergeParametersProxyModelHDRLumoEVSpacing
                currentIndex: MergeParametersProxyModelHDRLumoEVSpacing.sourceModel.selectedIndex
                tooltipHintText: qsTr("Select the EV spacing between each images in the series")
                // Hovering previews no spacing: only a click picks one.
                onActivated: (i, value, viaHover) => { if (!viaHover) MergeParametersControl.setEVSpacingValue(i) }
            }
            VelTooltipCheckBox {
                id: evSpacingHelp
            }
        }
        VelTooltipSection {
            Layout.fillWidth: true
            visible: evSpacingHelp.checked
            closeButtonVisible: false
            color: Constants.colorTransparent
            textLeftMargin: Geometry.sectionSwitch.aboutTextLeftPadding
            mainText: qsTr("You can set an EV spacing of choose manually for each picture in the filmstrip")
            onClicked: evSpacingHelp.checked = false
        }
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.rightMargin: Geometry.rightSideBar.separatorPadding
    }

    ListView {
        id: warningsList

        readonly property real __rightMargin: HdrGeometry.mergeWarningList.listRightMargin
                                              + (warningsScroll.visible ? warningsScroll.width : 0)

        objectName: "warningsList"
        Layout.fillWidth: true
        Layout.leftMargin: HdrGeometry.sectionSwitch.leftPadding
        Layout.rightMargin: HdrGeometry.sectionSwitch.rightPadding
        Layout.preferredHeight: Math.min(contentHeight + topMargin + bottomMargin,
                                         HdrGeometry.mergeWarningList.listMaximumHeight)
        visible: count > 0
        clip: true
        topMargin: HdrGeometry.mergeWarningList.listTopMargin
        bottomMargin: HdrGeometry.mergeWarningList.listBottomMargin
        rightMargin: __rightMargin
        spacing: 8
        model: MergeParametersModelInputImages.warnings

        delegate: Row {
            required property string modelData
            width: warningsList.width - warningsList.__rightMargin
            spacing: HdrGeometry.dropDownList.horizontalSpacing
            SvgImage {
                id: warningIcon
                y: HdrGeometry.mergeWarningList.iconTopMargin
                width: HdrGeometry.mergeWarningList.iconWidth
                height: HdrGeometry.mergeWarningList.iconHeight
                source: "qrc:/multi_app/res/images/thumbnail-warning-icon.svg"
            }
            Text {
                width: parent.width - warningIcon.width - parent.spacing
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: Constants.colorLightGrey
                font.pixelSize: HdrGeometry.mergeWarningList.labelFontSize
                font.family: Fonts.defaultFontName
                text: modelData
            }
        }

        ScrollBar.vertical: VelScrollBar {
            id: warningsScroll
            objectName: warningsList.objectName + "Scroll"
            visible: warningsList.contentHeight > warningsList.height
        }
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.rightMargin: Geometry.rightSideBar.separatorPadding
        visible: warningsList.visible
    }

    VelMergeRightPanelComponent {
        objectName: "alignmentButton"
        Layout.fillWidth: true
        model: MergeParametersModelHDRLumoAlignmentActive
        sectionSwitch.sectionEffectChecked: MergeParametersModelHDRLumoAlignmentActive.correctionEnabled
        sectionSwitch.tooltip: qsTr("Turn alignment on or off. Image will be recalculated.")
        sectionSwitch.labelText: qsTr("Alignment Correction")
        sectionSwitch.aboutTooltipText: qsTr("Aligns image details automatically, useful for image series shot without a tripod.")
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.rightMargin: Geometry.rightSideBar.separatorPadding
    }

    VelMergeRightPanelComponent {
        objectName: "ghostReduction"
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        model: MergeParametersModelAntiGhostingStrength
        sectionSwitch.sectionEffectChecked: MergeParametersModelAntiGhostingStrength.correctionEnabled
        sectionSwitch.tooltip: qsTr("Turn Ghost Reduction on or off. Image will be recalculated.")
        sectionSwitch.labelText: qsTr("Ghost Reduction")
        sectionSwitch.aboutTooltipText: qsTr("Removes image artifacts created by merging images together in which objects moved between exposures. Reference image can be selected from the filmstrip.")
        sliders.sliderToolTipText: qsTr("Ghost Reduction Strength")
    }

    VelHorizontalLine {
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
        Layout.rightMargin: Geometry.rightSideBar.separatorPadding
    }

    VelMergeRightPanelComponent {
        objectName: "chromaticAberration"
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        model: MergeParametersModelChromaticAberration
        sectionSwitch.sectionEffectChecked: MergeParametersModelChromaticAberration.correctionEnabled
        sectionSwitch.tooltip: qsTr("Turn chromatic aberration reduction on or off.")
        sectionSwitch.labelText: qsTr("Chromatic Aberration")
        sectionSwitch.aboutTooltipText: qsTr("Chromatic aberrations are artifacts that appear as color fringes around image objects. Use the two sliders below to reduce any visible artifacts.")
        sectionSwitch.previewCheckbox: Component {
            VelPreviewCheckbox {
                enabled: MergeParametersModelChromaticAberration.correctionEnabled
                checked: MergeParametersControl.chromaticPreviewEnabled
                onClicked: MergeParametersControl.setChromaticPreviewEnabled(checked)
            }
        }
    }

    VelHorizontalLine {
        Layout.fillWidth: true
    }
}
