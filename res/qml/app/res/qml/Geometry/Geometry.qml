pragma Singleton
import QtQuick
import PlatformInfo 1.0 as Platform
import velControls 254.0 as VelControls

// Sizes of the shared views, in pixels, grouped by the view that uses them.
// Values that the basic controls define are taken from their constants.
QtObject {
    id: root

    readonly property real bottomPanelHeight: 34
    readonly property real defaultBorderWidth: 1
    readonly property real defaultCheckBoxSize: VelControls.Constants.defaultCheckBoxSize
    readonly property real defaultCheckboxTextPadding: VelControls.Constants.defaultCheckboxTextPadding
    readonly property real defaultMargin: 8
    readonly property real defaultPanelSwitchLeftPadding: 11
    readonly property real defaultSpacing: 5
    readonly property real defaultToolTipFontSize: VelControls.Constants.defaultToolTipFontSize
    readonly property real fontPixelSize: VelControls.Constants.fontPixelSize
    readonly property real horizontalLineHeight: 2
    readonly property real scrollBarWidth: VelControls.Constants.scrollBarWidth
    // What a row that reaches the right edge of a scrolled panel leaves free
    // for the scroll bar drawn over it: the bar's whole width, its handle
    // and its padding on either side.
    readonly property real scrollBarRoom: scrollBarWidth + 2 * 2
    readonly property real showPanelSwitchBorderWidth: 1
    readonly property real showPanelSwitchIconSize: 14
    // The side panel's strip, its icon and its border line: what a made
    // panel adds to its blocks' width.
    readonly property real showPanelSwitchWidth: showPanelSwitchIconSize + showPanelSwitchBorderWidth

    readonly property QtObject aboutWindow: QtObject {
        readonly property real btn1EditFontSize: 12
    }

    readonly property QtObject antenna: QtObject {
        readonly property real controlPointConnectroLength: 20
        readonly property real defaultLineLength: 10
        readonly property real itemHeight: 16
        readonly property real labelBackgroundRadius: 10
        readonly property real labelHeight: 13
        readonly property real labelHorizontalPadding: 5
        readonly property real labelRightMargin: 10
        readonly property real labelTextSize: 10
    }

    readonly property QtObject apertureType: QtObject {
        readonly property real borderWidth: 1
        readonly property real buttonSize: 18
        readonly property real height: 40
        readonly property real imageSpacing: 4
        readonly property real labelRightMargin: 9
        readonly property real radius: 3
        readonly property real separatorWidth: 214
        readonly property real width: 67
    }

    readonly property QtObject artifactReductionItem: QtObject {
        readonly property real checkboxLeftMargin: 11
        readonly property real separatorRightMargin: 18
    }

    readonly property QtObject bottomPanel: QtObject {
        readonly property real checkBoxSize: 14
        readonly property real checkboxRightMargin: 16
        // What the file name keeps when the strip is short of room.
        readonly property real fileNameMinimumWidth: 96
        readonly property real fontSize: 12
        readonly property real padding: 9
        readonly property real separatorHeight: 12
        readonly property real separatorMainUIHeight: 4
        readonly property real separatorWidth: 1
        readonly property real spacing: 12
        // Below this room a summary (and the separator before it) is not
        // drawn: it would show an ellipsis or a bare separator.
        readonly property real summaryLeastWidth: 32
    }

    readonly property QtObject brushToolRadioButton: QtObject {
        readonly property real iconSize: 13
        readonly property real size: 28
    }

    readonly property QtObject busyIndicator: QtObject {
        readonly property real borderRadius: 6
        readonly property real borderSize: 1
        readonly property real height: 38
        readonly property real spinnerHeight: 21
        readonly property real spinnerWidth: 20
        readonly property real width: 38
    }

    readonly property QtObject categoriesManagement: QtObject {
        readonly property real btnSize: 16
    }

    readonly property QtObject categorySection: QtObject {
        readonly property real buttonMaxWidth: 130
        readonly property real buttonRadius: 12
        readonly property real buttonsSectionHeight: 19
        readonly property real buttonsSpacing: 6
        readonly property real categoryBlockHeight: 27
        readonly property real columnSpasing: 3
        readonly property real contentLeftMargin: 8
        readonly property real contentSpacing: 8
        readonly property real fontSize: 11
        readonly property real headerSectionHeight: 16
        readonly property real height: 23
        readonly property real iconSize: 14
        readonly property real leftMargin: 18
        readonly property real plusIconSize: 12
        readonly property real radius: 4
        readonly property real rowSpacing: 4
        readonly property real sectionWidth: 223
        readonly property real smallIconSize: 10
        readonly property real textPadding: 4
        readonly property real textSideMargin: 6
        readonly property real topMargin: 8
        readonly property real width: 101
    }

    readonly property QtObject colorFilter: QtObject {
        readonly property real height: 19
        readonly property real leftMargin: 48
        readonly property real spacing: 15
        readonly property real topMargin: 7
    }

    readonly property QtObject colorModeButtonGroup: QtObject {
        readonly property real groupHeight: 25
        readonly property real rgbButtonIconSize: 24
        readonly property real rgbButtonSize: 24
    }

    readonly property QtObject colorPicker: QtObject {
        readonly property real buttonBorderWidth: 1
        readonly property real dropperButtonMargin: 8
        readonly property real height: 24
        readonly property real widgetSpacing: 8
        readonly property real width: 215
    }

    readonly property QtObject colorPickerButton: QtObject {
        readonly property real height: 22
        readonly property real iconSize: 14
        readonly property real width: 30
    }

    readonly property QtObject controlLine: QtObject {
        readonly property real centerPointSize: 34
        readonly property real circleMargin: -12
        readonly property real directionArrowHeight: 40
        readonly property real directionArrowIndent: 50
        readonly property real directionArrowWidth: 7
        readonly property real largeOuterPointSize: 12
        readonly property real lineHeight: 320
        readonly property real lineMouseAreaWidth: 20
        readonly property real lineWidth: 2
        readonly property real outerIconOffset: 2
        readonly property real outerIconSize: 15
        readonly property real smallOuterPointSize: 10
    }

    readonly property QtObject controlPoint: QtObject {
        readonly property real centerDiameter: 27
        readonly property real circleMargin: -7
        readonly property real circleWidth: 1
        readonly property real circleWidthStock: 10
        readonly property real smallCenterDiameter: 17
    }

    readonly property QtObject controlPointParametersSection: QtObject {
        readonly property real bottomPadding: 10
        readonly property real collapseButtonHeight: 18
        readonly property real collapseButtonWidth: 50
        readonly property real colorPickerButtonSize: 18
        readonly property real colorPickerHeight: 28
        readonly property real headerHeight: 28
        readonly property real labelWidth: 188
        readonly property real leftMargin: 15
        readonly property real resetButtonSize: 14
        readonly property real resetRightPadding: 8
        readonly property real textPixelSize: 11
        readonly property real verticalSpacing: 6
    }

    readonly property QtObject controlPointSlider: QtObject {
        readonly property real handleHeight: 9
        readonly property real handleWidth: 15
        readonly property real height: 3
        readonly property real leftIndentWidth: 10
        readonly property real maxHeight: 12
        readonly property real pressedHeight: 8
        readonly property real pressedSliderExtraLeftMergin: -1.2
        readonly property real width: 80 + leftIndentWidth
    }

    readonly property QtObject displayModeCheckBox: QtObject {
        readonly property real borderWidth: 1
        readonly property real iconSize: 16
        readonly property real radius: 4
    }

    readonly property QtObject dropDownList: QtObject {
        readonly property real arrowSize: 14
        readonly property real borderWidth: 1
        readonly property real dropDownBottomPadding: 3
        readonly property real dropDownLeftPadding: 10
        readonly property real dropDownListFontSize: 11
        readonly property real dropDownShadowHeight: 25
        readonly property real dropDownTopPadding: 3
        readonly property real dropDownVerticalPadding: 3
        readonly property real height: 18
        readonly property real imageBorderWidth: 1
        readonly property real offsetToShowShadow: 30
        readonly property real pictureHeight: 12
        readonly property real pictureWidth: 40
        readonly property real popupLeftPadding: 5
        readonly property real radius: 3
        readonly property real rowIconLeftPadding: 5
        readonly property real singleDropDownWidth: 183
        readonly property real sliderHeight: 42
        readonly property real sliderRightOffset: 3
        readonly property real sliderWidth: 5
        readonly property real spacing: 4
        readonly property real width: 112
    }

    readonly property QtObject dropDownSectionList: QtObject {
        readonly property real contentLeftPadding: 6
        readonly property real elementWidth: 140
        readonly property real headerElementSpacing: 5
        readonly property real headerHeight: 25
        readonly property real headerTextLeftPadding: 5
        readonly property real height: 23
        readonly property real horizontalSpacing: 8
        readonly property real iconBorderWidth: 1
        readonly property real iconHeight: 12
        readonly property real iconLeftMargin: 5
        readonly property real iconWidth: 40
        readonly property real labelWidth: 84
        readonly property real listItemsHeight: 250
        readonly property real sectionSeparatorHorizontalPadding: 15
        readonly property real separatorHeight: 5
        readonly property real textLeftMargin: 15
    }

    readonly property QtObject edgeScroller: QtObject {
        readonly property real acceleratedMaxScrollSpeed: 3 * maxScrollSpeed
        readonly property real draggedHeaderHeight: 0
        readonly property real maxScrollAreasHeight: 64
        readonly property real maxScrollSpeed: Platform.PlatformInfo.os === "osx" ? 0.5 : 0.25
    }

    readonly property QtObject ellipticalPoint: QtObject {
        readonly property real handleOffset: handleSize / 2 + rotationAreaSize
        readonly property real handleSize: 14
        readonly property real rotationAreaSize: 10
    }

    readonly property QtObject expandAllCheckBox: QtObject {
        readonly property real leftMargin: 10
    }

    readonly property QtObject filmTypes: QtObject {
        readonly property real dropDownSideMargin: 40
        readonly property real presetsBottomMargin: 4
    }

    readonly property QtObject filterElement: QtObject {
        readonly property real fontSize: 11
    }

    readonly property QtObject filterList: QtObject {
        readonly property real defaultElementHeight: 24
    }

    readonly property QtObject filterParameter: QtObject {
        readonly property real burnEdgesPresetDropdownWidth: 106
        readonly property real dropdownLeftMargin: root.slidersSection.leftMargin
        readonly property real dropdownRightMargin: 41
        readonly property real grainDropdownLeftMargin: 41
        readonly property real grainTypeDropdownWidth: 173
        readonly property real toningPresetDropdownWidth: 78
        readonly property real vignettePresetDropdownWidth: 95
    }

    readonly property QtObject filterSectionHeader: QtObject {
        readonly property real height: 22
        readonly property real lockerIconMargin: 2
        readonly property real lockerIconSize: 8
    }

    readonly property QtObject filtersSection: QtObject {
        readonly property real leftMargin: 26
        readonly property real presetGridTopMargin: 10
    }

    readonly property QtObject finishingAdjustments: QtObject {
        readonly property real bokehSwitcherWidth: 100
        readonly property real burnEdgesSelectButtonHeight: 18
        readonly property real burnEdgesSelectButtonWidth: 39
        readonly property real burnEdgesSelectorMargin: 45
        readonly property real comboWidth: 70
        readonly property real fontSize: 10
        readonly property real labelWidth: 88
        readonly property real varyInputRightMargin: 40
        readonly property real varySectionHeight: 34
        readonly property real varySpacing1: 15
        readonly property real varySpacing2: 9
        readonly property real varyTextHeight: 18
        readonly property real varyTextWidth: 54
        readonly property real vignetteCenterBtnSpacing: 8
        readonly property real vignetteCenterRightMargin: 43
    }

    readonly property QtObject fmlyButton: QtObject {
        readonly property real borderWidth: 1
        readonly property real height: 27
        readonly property real maxTextLength: 5
        readonly property real rowSpacing: 1
        readonly property real width: 32
    }

    readonly property QtObject highlightsShadowsButtons: QtObject {
        readonly property real buttonSize: 10
    }

    readonly property QtObject histogramWidget: QtObject {
        readonly property real bottomButtonsMargin: 9
        readonly property real leftMargin: 32
        readonly property real rightMargin: 23
        readonly property real widgetHeight: 100
        readonly property real widgetWidth: 200
    }

    readonly property QtObject horizontalLine: QtObject {
        readonly property real selectedPointerCenterOffset: 2
        readonly property real selectedPointerRadius: 3
    }

    readonly property QtObject hsl: QtObject {
        readonly property real buttonRadius: 3
        readonly property real buttonSize: 14
        readonly property real indicatorSize: 3
        readonly property real indicatorSpacing: 1
        readonly property real leftMargin: 43
        readonly property real spacing: 7
        readonly property real widgetHeight: 24
    }

    readonly property QtObject imageSelectionWidget: QtObject {
        readonly property real arrowHeight: 18
        readonly property real arrowMargin: 6
        readonly property real arrowWidth: 18
        readonly property real borderWidth: 1
        readonly property real bottomMargin: 20
        readonly property real cornerRadius: 6
        readonly property real fontSize: 10
        readonly property real height: 30
        readonly property real width: 160
    }

    readonly property QtObject imageSelector: QtObject {
        readonly property real labelWidth: 150
        readonly property real leftMargin: 12
        readonly property real lineSpacing: 12
        readonly property real width: 204
    }

    readonly property QtObject imageSelectorButton: QtObject {
        readonly property real borderWidth: 1
        readonly property real imagePreviewSize: 40
        readonly property real plusImageSize: 18
    }

    readonly property QtObject inappview: QtObject {
        readonly property real height: 638
        readonly property real margins: 10
        readonly property real spacing: 1
        readonly property real width: 904
    }

    readonly property QtObject instantHelp: QtObject {
        readonly property real crossButtonLeftMargin: 6
        readonly property real crossButtonRightMarginOffset: 1
        readonly property real headerSpacing: 4
        readonly property real height: 132 + root.horizontalLineHeight
        readonly property real labelLeftMargin: root.sectionSwitch.contentLeftPadding + 18
        readonly property real labelWidth: 206
        readonly property real spacing: 5
        readonly property real topMargin: 10
    }

    readonly property QtObject itemsRangeSelector: QtObject {
        readonly property real fontSize: 11
        readonly property real horizontalSpacing: 4
        readonly property real itemBorderWidth: 1
        readonly property real itemRadius: 3
        readonly property real itemSize: 16
        readonly property real selectedMarkSize: 3
        readonly property real selectedMarkSpacing: 2
    }

    readonly property QtObject labeledItem: QtObject {
        readonly property real commentLeftPadding: 20
        readonly property real commentWidth: 300
        readonly property real labelFontSize: 12
        readonly property real labelHeight: 21
        readonly property real labelWidth: 227
    }

    readonly property QtObject leftSideBar: QtObject {
        readonly property real emptyFooterHeight: 18
        readonly property real fontSize: 11
        // The open section's room below which the footer gives way: its
        // filter row and most of its first row of pictures.
        readonly property real leastOpenSectionHeight: 154
        readonly property real letterSpacing: 2
        readonly property real width: 255
    }

    readonly property QtObject levelAndCurvesWidget: QtObject {
        readonly property real buttonGroupTopMargin: 6
        readonly property real curveLeftMargin: 20 - handleWidth / 2
        readonly property real curveRightMargin: 20
        readonly property real curveThickness: 3
        readonly property real gridHeight: 217
        readonly property real gridWidth: 216
        readonly property real handleWidth: 13
        readonly property real widgetHeight: 230
        readonly property real widgetWidth: 229
    }

    readonly property QtObject localAdjustmentGeometry: QtObject {
        readonly property real colorPickerSize: 21
    }

    readonly property QtObject localAdjustmentsManager: QtObject {
        readonly property real addControlPointButtonBorderWidth: 1
        readonly property real addControlPointButtonHeight: 22
        readonly property real addControlPointButtonIconSize: 14
        readonly property real addControlPointButtonRadius: 3
        readonly property real addControlPointButtonWidth: 30
        readonly property real alternativeMargin: 16
        readonly property real controlPointLineSpacing: 28
        readonly property real elemsHeight: 24
        readonly property real emptyListElemFontSize: 10
        readonly property real emptyListElemItemHeight: 34
        readonly property real emptyListElemRectBorderWidth: 1
        readonly property real emptyListElemRectHeight: 32
        readonly property real emptyListElemTextLeftPadding: 8
        readonly property real listElemHeight: 22
        readonly property real listElemItemsHeight: 14
        readonly property real listElemItemsWidth: 14
        readonly property real listElemLeftMarginInner: 8
        readonly property real listElemMargins: 14
        readonly property real listElemNamePixelSize: 12
        readonly property real listElemNameWidth: 110
        readonly property real listElemRadius: 3
        readonly property real listElemRightMargin: 9
        readonly property real listElemWidth: 223
        readonly property real listElemsSpacing: 1
        readonly property real luminosityTrapezoidHeight: 20
        readonly property real luminosityTrapezoidWidth: 223
        readonly property real mainColumnLayoutSpacing: 3
        readonly property real marginTop: 10
        readonly property real rightAlighnedRowLayoutSpacing: 10
    }

    readonly property QtObject luminance: QtObject {
        readonly property real fontSize: 10
        readonly property real listHeight: 19
        readonly property real listWidth: 180
        readonly property real spacing: 3
    }

    readonly property QtObject luminocityMask: QtObject {
        readonly property real verticalSpacing: 8
    }

    readonly property QtObject mainWindow: QtObject {
        readonly property real helpIconSize: 14
        readonly property real hostFooterButtonSpacing: 14
        readonly property real hostFooterHeight: 64
        readonly property real hostFooterSizeHandle: 14
        readonly property real leftMargin: 36
        readonly property real nondestructiveTextBottomMargin: 1
    }

    readonly property QtObject menuBar: QtObject {
        readonly property real borderWidth: 2
        readonly property real menuListFontSize: 12
        readonly property real menuListItemHeight: 19
        readonly property real menuListLeftPadding: 22
        readonly property real menuSeparatorHeight: 2
        readonly property real spaceBetweenTextAndShortcut: 8
    }

    readonly property QtObject menuComboBox: QtObject {
        readonly property real comboBoxLeftPadding: 16
        readonly property real comboBoxVerticalPadding: 6
    }

    readonly property QtObject modeSection: QtObject {
        readonly property real bulletSpace: 3
        readonly property real imageSize: 14
        // Between the longest row's text and the list's right border.
        readonly property real popupRightPadding: 10
        readonly property real spacing: 6
    }

    readonly property QtObject motionBlur: QtObject {
        readonly property real buttonSize: 22
        readonly property real labelPixelSize: 12
    }

    readonly property QtObject multilenseFilter: QtObject {
        readonly property real iconHeight: 36
        readonly property real iconWidth: 58
        readonly property real layoutIconsSpacing: 8
    }

    readonly property QtObject navigator: QtObject {
        readonly property real borderWidth: 2
        readonly property real dropAreaMargin: 30
        readonly property real radius: 5
    }

    readonly property QtObject notificationBox: QtObject {
        readonly property real anchorMargin: 4
        readonly property real borderRadius: 6
        readonly property real borderWidth: 1
        readonly property real fontSize: 12
        readonly property real height: 32
        readonly property real imageSize: 16
        readonly property real padding: 8
        readonly property real spacing: 4
    }

    readonly property QtObject presetsSection: QtObject {
        readonly property real noResultsNotificationVerticalSpacing: 15
    }

    readonly property QtObject previewBackground: QtObject {
        readonly property real rectHeight: 114
        readonly property real rectWidth: 296
        readonly property real textSideMargin: 15
        readonly property real tooltipPixelSize: 18
    }

    readonly property QtObject previewSection: QtObject {
        readonly property real borderWidth: 2
        readonly property real favoriteButtonLeftMargin: 4
        readonly property real favoriteButtonSize: 14
        readonly property real fontSize: 12
        readonly property real height: 166
        readonly property real nameSideMargin: 8
        readonly property real rectRadius: 5
        readonly property real selectionBorderSize: 3
        readonly property real textHeight: 18
        readonly property real textLeftPadding: 12
        readonly property real thumbnailHeight: 140
        readonly property real thumbnailLabelSpacing: 2
        readonly property real thumbnailPopupElementsSize: 14
        readonly property real thumbnailPopupElementsSpacing: 17
        readonly property real thumbnailPopupTopMargin: 6
        readonly property real thumbnailPopupWidth: 20
        readonly property real thumbnailPortraitMaxWidth: 90
        readonly property real thumbnailWidth: 198
        readonly property real thumbnailsLeftOffset: 20
        readonly property real thumbnailsSpacing: 26
        readonly property real tooltipThumbnailLabelLeftMargin: 18
    }

    readonly property QtObject previewTooltip: QtObject {
        readonly property real borderRadius: 6
        readonly property real fontPixelSize: 11
        readonly property real height: 22
        readonly property real sidePadding: 10
        readonly property real topMargin: 30
    }

    readonly property QtObject progressBar: QtObject {
        readonly property real borderSize: 1
        readonly property real height: 8
        readonly property real innerHeight: 6
    }

    readonly property QtObject progressBarWindow: QtObject {
        readonly property real borderRadius: 6
        readonly property real borderSize: 1
        readonly property real height: 55
        readonly property real progressBarMargin: 13
        readonly property real progressBarWidth: 167
        readonly property real textFontSize: 11
        readonly property real textHeight: 15
        readonly property real textTopMargin: 8
        readonly property real textWidth: 194
        readonly property real width: 214
    }

    readonly property QtObject psFileDialog: QtObject {
        readonly property real backgroundLeftMargin: 20
        readonly property real backgroundRadius: 3
        readonly property real backgroundWidth: 350
        readonly property real buttonsBottomMargin: 28
        readonly property real buttonsRightMargin: 20
        readonly property real buttonsTopMargin: 22
        readonly property real cautionSignHeight: 10
        readonly property real cautionSignWidth: 12
        readonly property real checkBoxLeftMargin: 33
        readonly property real checkBoxTopMargin: 7
        readonly property real delegateHeight: 16
        readonly property real delegateLeftMargin: 13
        readonly property real height: 433
        readonly property real messageFontSize: 12
        readonly property real messageLeftMargin: 26
        readonly property real messageRightMargin: 10
        readonly property real messageTopMargin: 17
        readonly property real spaceBetweenCautionSignAndText: 5
        readonly property real verticalSpacing: 8
        readonly property real width: 390
    }

    readonly property QtObject quickExportButton: QtObject {
        readonly property real height: 27
        readonly property real leftMargin: 18
        readonly property real width: 109
    }

    readonly property QtObject radioButton: QtObject {
        readonly property real horizontalSpacing: 14
        readonly property real iconSize: 12
        readonly property real internalSpacing: 5
        readonly property real leftPadding: 0
        readonly property real rightPadding: 0
        readonly property real textPixelSize: 11
        readonly property real topPadding: 0
    }

    readonly property QtObject radioButtonsList: QtObject {
        readonly property real horizontalSpacing: 26
        readonly property real verticalSpacing: 1
    }

    readonly property QtObject rangeSlider: QtObject {
        readonly property real scaleLineHeight: 15
    }

    readonly property QtObject rightSideBar: QtObject {
        readonly property real buttonSectionSizeMargin: 10
        readonly property real buttonSectionSpacing: 24
        readonly property real checkboxLabelTextPixelSize: 11
        readonly property real itemHeight: 100
        readonly property real itemMarginBottom: 8
        readonly property real itemMarginLeft: 32
        readonly property real itemMarginRight: 23
        readonly property real logoHeight: 40 - root.horizontalLineHeight / 2
        readonly property real saveButtonFontPixelSize: 11
        readonly property real saveButtonFrameHeight: 43
        readonly property real separatorPadding: 20
        readonly property real separatorWidth: 220
        readonly property real subHeaderVerticalPadding: 5
        readonly property real verticalSpacing: 11
        readonly property real width: 255
    }

    readonly property QtObject rndButton: QtObject {
        readonly property real hoveredBorderWidth: 2
        readonly property real imageSize: 18
        readonly property real size: 32
    }

    readonly property QtObject searchBlock: QtObject {
        readonly property real backgroundHeight: 84
        readonly property real borderWidth: 1
        readonly property real fontSize: 11
        readonly property real fontSizePlaceholder: 12
        readonly property real height: 30
        readonly property real horizontalMargin: 16
        readonly property real innerMargin: 8
        readonly property real padding: 0
        readonly property real radius: 4
    }

    readonly property QtObject sectionSwitch: QtObject {
        readonly property real aboutTextLeftPadding: 31
        readonly property real additionalElementSize: 14
        readonly property real arrowButtonSize: 14
        readonly property real contentLeftPadding: 15
        readonly property real contentRightPadding: 35
        readonly property real handleIconHeight: 10
        readonly property real handleIconWidth: 2
        readonly property real horizontalSpacing: 8
        readonly property real leftPanelFontPixelSize: 12
        readonly property real leftPanelHeight: 40
        readonly property real menuTextSize: 13
        readonly property real popupShiftY: 18
        readonly property real rightPadding: 18
        readonly property real rightPanelFontPixelSize: 11
        readonly property real rightPanelHeight: 30
        readonly property real textPixelSize: 10
        readonly property real textWidth: 39
    }

    readonly property QtObject selectorButtons: QtObject {
        readonly property QtObject buttonGeometry: root.smallRoundedButton
        readonly property real labelExtraWidth: 70
        readonly property real spacing: 8
    }

    readonly property QtObject settings: QtObject {
        readonly property real headerSideMargin: 25
        readonly property real okCancelBlockSeparetorHeight: 2
        readonly property real okCancelButtonsSpacing: 20
        readonly property real okCancelPrefferedButtonsHeight: 24
        readonly property real okCancelPrefferedButtonsWidth: 80
        readonly property real propertiesSpacing: 17
        readonly property real stackingTopShift: 10 - propertiesSpacing
    }

    readonly property QtObject sideBySideViewSeparator: QtObject {
        readonly property real buttonComparisonRotateWidth: 20
        readonly property real splitLineOffset: 1
        readonly property real splitLineRadius: 1
        readonly property real splitLineWidth: 1
    }

    readonly property QtObject slider: QtObject {
        readonly property real backgroundBorderWidth: 1
        readonly property real backgroundRadius: 3
        readonly property real defaultWidth: 112
        readonly property real largeScaleHeight: 8
        readonly property real parameterTextMargins: 9
        readonly property real scaleWidth: 1
        readonly property real smallScaleHeight: 3
    }

    readonly property QtObject sliderHandle: QtObject {
        readonly property real height: 11
        readonly property real width: 9
    }

    readonly property QtObject slidersSection: QtObject {
        readonly property real colorPickerlabelWidth: 48
        readonly property real labelHeight: 24
        readonly property real labelPadding: 5
        readonly property real labelWidth: 88
        readonly property real leftMargin: 6
        readonly property real separatorVerticalPadding: 5
        readonly property real sliderWidth: 122
        readonly property real textPixelSize: 12
        readonly property real verticalSpacing: 4
    }

    readonly property QtObject slidersTextInput: QtObject {
        readonly property real height: 14
        readonly property real preferredLabelWidth: 15
        readonly property real rectRadius: 5
        readonly property real unitsMargin: 2
        readonly property real valueFontSize: 10
        readonly property real width: 32
    }

    readonly property QtObject smallRoundedButton: QtObject {
        readonly property real height: 14
        readonly property real radius: 3
        readonly property real width: 14
    }

    readonly property QtObject splitViewSeparator: QtObject {
        readonly property real buttonComparisonMoveHorizontalHeight: 22
        readonly property real buttonComparisonMoveHorizontalWidth: 28
        readonly property real buttonComparisonMoveVerticalHeight: 30
        readonly property real buttonComparisonMoveVerticalWidth: 20
        readonly property real buttonComparisonRotateWidth: 20
        readonly property real comparisonButtonsSpacing: 8
        readonly property real horizontalStateHeight: 1
        readonly property real verticalStateWidth: 1
    }

    readonly property QtObject stepSlider: QtObject {
        readonly property real borderWidth: 1
        readonly property real circleBorderWidth: 1
        readonly property real handleWidth: 7
        readonly property real horizontalLineHeight: 2
        readonly property real stepSliderCircleWidth: 10
    }

    readonly property QtObject subImagePinButton: QtObject {
        readonly property real height: 14
        readonly property real margin: 8
        readonly property real width: 14
    }

    readonly property QtObject subImageSection: QtObject {
        readonly property real separatorMargin: 3
        readonly property real separatorOnDragMargin: 9
        readonly property real separatorWidth: 1
    }

    readonly property QtObject subSectionSwitch: QtObject {
        readonly property real arrowButtonSize: 6
        readonly property real fontPixelSize: 12
        readonly property real height: 24
        readonly property real labelMargin: 3.5
        readonly property real leftMargin: 22.5
        readonly property real rightMargin: 38
    }

    readonly property QtObject switchButtons: QtObject {
        readonly property real borderWidth: 1
        readonly property real defaultButtonHeight: 18
        readonly property real defaultButtonWidth: 39
        readonly property real iconSize: 14
        readonly property real spacing: 1
    }

    readonly property QtObject switchToApp: QtObject {
        readonly property real buttonHeight: 27
        readonly property real buttonWidth: 85
    }

    readonly property QtObject toolBar: QtObject {
        readonly property real comboBoxArrowsRightMargin: 8
        readonly property real comboBoxArrowsSize: 14
        readonly property real comboBoxBackgroundRadius: 4
        readonly property real comboBoxBottomPadding: 10
        readonly property real comboBoxBulletSize: 4
        readonly property real comboBoxElementHight: 21
        readonly property real comboBoxFontSize: 11
        readonly property real comboBoxIconSize: 14
        readonly property real comboBoxLabelLeftMargin: 8
        readonly property real comboBoxLabelVerticalCenterOffset: -1
        readonly property real comboBoxLeftPadding: 17
        readonly property real comboBoxPopupWidth: 132
        readonly property real comboBoxRightPadding: 30
        readonly property real comboBoxSeparatorHeight: 11
        readonly property real comboBoxSeparatorLineHeight: 1
        readonly property real comboBoxSeparatorWidth: 100
        readonly property real comboBoxTopPadding: 10
        readonly property real comboboxPopupWindowRadius: 4
        readonly property real comboboxPopupY: 1
        readonly property real comboboxTextLeftMargin: 8
        readonly property real fontSize: 15
        readonly property real height: 40
        readonly property real modeComboBoxHeight: 27
        readonly property real modeComboBoxWidth: 67
        readonly property real preferredSectionsMargin: 114
        readonly property real sectionInvisibleSize: 758
        readonly property real textFieldFontSize: 12
        readonly property real zoomComboBoxHeight: 27
        readonly property real zoomComboBoxWidth: 80
    }

    readonly property QtObject tooltipSection: QtObject {
        readonly property real buttonSize: 14
        readonly property real closeButtonLeftMargin: 7
        readonly property real leftMargin: 26
        readonly property real textFontSize: 10
        readonly property real textMargin: 3
        readonly property real textMarginTopBottom: 5
        readonly property real textWidth: 193
        readonly property real width: 254
    }

    readonly property QtObject vaqDecoration: QtObject {
        readonly property real bigHandleSize: 18
        readonly property real handleMouseAreaMargin: 5
        readonly property real handleMouseAreaMarginActive: 20
        readonly property real smallHandleSize: 14
    }

    readonly property QtObject velButton: QtObject {
        readonly property real defaultHeight: VelControls.Constants.velButton.defaultHeight
        readonly property real defaultWidth: VelControls.Constants.velButton.defaultWidth
        readonly property real toolButtonSize: VelControls.Constants.velButton.toolButtonSize
    }

    readonly property QtObject velCombobox: QtObject {
        readonly property real delegateHeight: 19
        readonly property real iconSize: 14
    }

    readonly property QtObject velPopup: QtObject {
        readonly property real checkboxTextFontSize: VelControls.Constants.velPopup.checkboxTextFontSize
        readonly property real inputFrameRadius: VelControls.Constants.velPopup.inputFrameRadius
        readonly property real textInputPixelSize: VelControls.Constants.velPopup.textInputPixelSize
    }

    readonly property QtObject velSpinBox: QtObject {
        readonly property real indicatorImplicitWidth: 12
    }
}
