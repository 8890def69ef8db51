// Colours, times, opacities, stacking levels and counts of the shared views.
// The basic controls' constants are repeated under their own names, so that
// a view importing both modules finds every value here.
.pragma library
.import velControls 254.0 as VelControls

// The basic controls' values.
const colorBlack = VelControls.Constants.colorBlack
const colorWhite = VelControls.Constants.colorWhite
const colorLightGrey = VelControls.Constants.colorLightGrey
const colorLightGray3 = VelControls.Constants.colorLightGray3
const colorLightGray4 = VelControls.Constants.colorLightGray4
const colorMediumGrey = VelControls.Constants.colorMediumGrey
const colorMediumGrey4 = VelControls.Constants.colorMediumGrey4
const colorEerieBlack = VelControls.Constants.colorEerieBlack
const colorTransparent = VelControls.Constants.colorTransparent
const colorFilterRed = VelControls.Constants.colorFilterRed
const colorMediumGray5 = VelControls.Constants.colorMediumGray5
const defaultFontName = VelControls.Constants.defaultFontName
const fontPixelSize = VelControls.Constants.fontPixelSize
const defaultCheckBoxSize = VelControls.Constants.defaultCheckBoxSize
const defaultCheckboxTextPadding = VelControls.Constants.defaultCheckboxTextPadding
const scrollBarWidth = VelControls.Constants.scrollBarWidth
const scrollBarShadowBlur = VelControls.Constants.scrollBarShadowBlur
const scrollBarShadowColor = VelControls.Constants.scrollBarShadowColor
const scrollBarShadowSpread = VelControls.Constants.scrollBarShadowSpread
const scrollBarShadowY = VelControls.Constants.scrollBarShadowY
const defaultToolTipFontSize = VelControls.Constants.defaultToolTipFontSize
const toolTipVisibleDelay_ms = VelControls.Constants.toolTipVisibleDelay_ms
const velButtonScalePressedValue = VelControls.Constants.velButtonScalePressedValue
const velButtonScaleReleasedValue = VelControls.Constants.velButtonScaleReleasedValue
const velButtonScaleAnimationDuration = VelControls.Constants.velButtonScaleAnimationDuration
const sliderDefaultMovementStep = VelControls.Constants.sliderDefaultMovementStep
const sliderWithShiftMovementSteps = VelControls.Constants.sliderWithShiftMovementSteps
const sliderWithPgUpPgDonwMovementSteps = VelControls.Constants.sliderWithPgUpPgDonwMovementSteps
const multisamplingLevel = VelControls.Constants.multisamplingLevel
const velButton = VelControls.Constants.velButton
const velButtonSelective = VelControls.Constants.velButtonSelective
const velPopup = VelControls.Constants.velPopup
const velBackground = VelControls.Constants.velBackground

// Colours.
const colorFullBlack = "#000000"
const colorBlack20PercentTransparent = "#CC000000"
const colorWhite20PercentTransparent = "#CCffffff"
const colorWhite50PercentTransparent = "#80ffffff"
const colorVelYellow = "#E0A11A"
const colorVelYellow60alpha = "#99E0A11A"
const colorVelDarkYellow = "#bd8305"
const colorSunYellow = "#ffcf2e"
const colorBrown = "#6F551F"
const colorCharcoalGrey = "#454546"
const colorDarkGrey2 = "#1B1B1B"
const colorDarkGrey3 = "#08090d"
const colorDisabledFamilyButton = "#565656"
const colorDropDownListBackground = "#2a2a2a"
const colorFamilyButton = "#353535"
const colorGreyishBrown = "#474747"
const colorGunmetal = "#24292f"
const colorCloseButton = "#57606a"
const colorLightGray5 = "#4f4f4f"
const colorLightGray6 = "#CBCBCB"
const colorLightGrey50alpha = "#80979797"
const colorMediumGrey2a = "#282828"
const colorMediumGrey2c = "#232323"
const colorMediumGrey3 = "#323232"
const colorMediumGray6 = "#38393A"
const colorRed30alpha = "#4bff0000"
const colorRed40alpha = "#66ff0000"
const colorGreen40alpha = "#6600ff00"
const colorCyan40alpha = "#66417ffe"
const colorLightGreen = "#dafbe1"
const colorLightRed = "#fbdada"
const colorLightYellow = "#fff9db"
const colorVividGreen = "#4ac26b"
const colorVividRed = "#e06a65"
const colorVividYellow = "#f0c419"
const colorFilterBlue = "#7f8eee"
const colorFilterCyan = "#5ec4d4"
const colorFilterDeepBlue = "#4150c8"
const colorFilterDeepRed = "#9c2f35"
const colorFilterGreen = "#72c278"
const colorFilterNeutral = "#6e6e6e"
const colorFilterOrange = "#ff9446"
const colorFilterYellow = "#f3c45a"
const colorHistogramRed = "#ffe33c34"
const colorHistogramGreen = "#ff47de37"
const colorHistogramBlue = "#ff3f42e4"
const colorHistogramLuminance = "#ffd2d2d2"
const colorHistogramButtonOverlay = "#55676767"
const colorNavigatorCursorShadow = "#66000000"
const menuBarColorBlack = "#CC1b1b1c"
const menuBarMenuColorBlue = "#CC035cc1"
const menuBarSeparatorColor = "#44979797"
const showPanelSwitchBorderColor = "#3a3a3a"
const emptyCPListBorderColor = "#38393a"
const defaultAntennaLabelBackgroundColor = "#efefef"
const dropShadowColor = "#80000000"
const dropShadowRadius = 5.0
const dropShadowSamples = 10
const dropShadowVerticalOffset = 2

// Opacities.
const enabledOpacityLevel = 1.0
const disabledOpacityValue = 0.4
const cpRadiusSelectedOpacity = 0.7
const cpRadiusNotSelectedOpacity = 0.4
const searchBackgroundOpacityInit = 0.0
const searchBackgroundOpacity = 0.04
const thumbnailPopupOpacity = 0.6
const luminosityTrapezoidOpacity = 0.8
const splitViewSeparatorOpacity = 0.1

// Times, in milliseconds.
const velListAnimationDuration = 500
const velAnimatedCollapserAnimationDuration = 600
const scrollDuration_ms = 1000
const presetsSearchDelay_ms = 500
const searchTransitionDuration = 80
const instantHelpLabelScroll_ms = 3000
const doubleClickSecondDelay_ms = 300
const previewResizeDelay = 300
const displayDelayTime = 200
const busyIndicatorRepeatTime = 2550
const progressBarRepeatTime = 1500
const progressBarBulletDelay = 200

// Stacking levels.
const notSelectedZLevel = 0
const notSelectedHoveredZLevel = 1
const initialZLevel = 1
const selectedZLevel = 2
const lowZLevel = 2
const selectedHoveredZLevel = 3
const mediumZLevel = 3
const mainSelectedZLevel = 4
const highZLevel = 4
const selectionOverlayLevel = 10
const navigatorWidgetZOrder = 100

// Counts, steps, ranges and proportions.
const zeroSpacing = 0
const wrongValue = -1
const startupIndex = -1
const progressBarBulletCount = 5
const progressAnimationVelocity = 200
const sliderScalesCount = 11
const sliderStepSizeForPercentValue = 1
const stepSliderDefaultStepCount = 4
const scrollAreaHeightRation = 1 / 3
const extraThumbnailsLoad = 4
const extraDynamicThumbnailsLoad = 0
const customPresetNameMaxLength = 100
const cpNameMaximumLength = 50
const categoriesColumns = 2
const expandedRows = 4
const visibleControlpointsCount = 10
const luminositySliderMinValue = 0
const luminositySliderMaxValue = 255
const settingsTextIntervalBetweenLines = 1.5
const filterParametersTextInputMaxLength = 5
const midtoneSliderDefaultMovementStep = 0.01
const sliderHandleClickableAreaScale = 1.4
const offsetForInnerSlider = 0.15
const widthPercentageOfParentSlider = 0.7
const multilensGridWidthPercentage = 0.75
const multilentsLayoutColumns = 3
const texturesColumnNum = 3
const texturesGridWidthPercentage = 0.7
const defaultSplitViewSeparatorPositionProportion = 0.5
const defaultMinRadius = 1
const defaultMaxRadius = 50
const apertureTypeMinVal = 0
const apertureTypeMaxVal = 10
const WhiteBalanceTemperatureMinValue = -100
const WhiteBalanceTemperatureMaxValue = 100
const WhiteBalanceTemperatureDefault = 0
const navigatorDragAndDropKey = "navigator-dnd"
const sliderParametersValidatorDecimal = /^[-]?[0-9]+(\.[0-9])?/
const sliderParametersValidatorInt = /^([-]?[1-9][0-9]*)|[0]/

// The palette of Qt's own file and folder dialogs, which it draws inside
// the dark windows: the windows' colours instead of its light default.
const dialogPalette = {
    "window": colorBlack,
    "windowText": colorWhite,
    "base": colorEerieBlack,
    "alternateBase": colorMediumGrey3,
    "text": colorWhite,
    "placeholderText": colorLightGrey,
    "button": colorMediumGrey,
    "buttonText": colorWhite,
    "brightText": colorWhite,
    "light": colorMediumGrey2a,
    "midlight": colorMediumGrey3,
    "mid": colorLightGray5,
    "dark": colorFullBlack,
    "shadow": colorFullBlack,
    "highlight": colorVelDarkYellow,
    "highlightedText": colorWhite,
    "toolTipBase": colorBlack,
    "toolTipText": colorWhite,
    "link": colorVelYellow,
    "linkVisited": colorVelDarkYellow
}
// What differs for the dialogs' disabled controls.
const dialogPaletteDisabled = {
    "windowText": colorLightGray5,
    "text": colorLightGray5,
    "buttonText": colorLightGray5,
    "button": colorMediumGrey3
}
