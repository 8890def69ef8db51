// Colours, sizes, font sizes and times of the basic controls. Other modules
// read them by these names, slips included ("Grey" beside "Gray",
// sliderWithPgUpPgDonwMovementSteps, textInputLegtPadding, disaledOpacity).
.pragma library
.import PlatformInfo 1.0 as Platform

const colorBlack = "#232323"
const colorWhite = "#ffffff"
const colorLightGrey = "#979797"
const colorLightGray3 = "#a8a4a5"
const colorLightGray4 = "#d4d4d4"
const colorMediumGrey = "#414141"
const colorMediumGrey4 = "#313132"
const colorEerieBlack = "#1b1b1b"
const colorTransparent = "transparent"
const colorFilterRed = "#c95757"
const colorMediumGray5 = "#949595"
// Both families are missing on Linux: the start-up maps them onto the font it ships.
const defaultFontName = Platform.PlatformInfo.os === "windows" ? "Segoe UI" : "HelveticaNeue"
const fontPixelSize = 14
const defaultCheckBoxSize = 14
const defaultCheckboxTextPadding = 16
const scrollBarWidth = 6
const scrollBarShadowBlur = 4
const scrollBarShadowColor = "#80000000"
const scrollBarShadowSpread = 0
const scrollBarShadowY = 2
const defaultToolTipFontSize = 10
const toolTipVisibleDelay_ms = 1000
const velButtonScalePressedValue = 0.9
const velButtonScaleReleasedValue = 1
const velButtonScaleAnimationDuration = 300
const sliderDefaultMovementStep = 1
const sliderWithShiftMovementSteps = 10
const sliderWithPgUpPgDonwMovementSteps = 20
const multisamplingLevel = 8

const velButton = {
    defaultWidth: 80,
    defaultHeight: 24,
    radius: 4,
    toolButtonSize: 18,
    toolsFontSize: 11
}

const velButtonSelective = {
    height: 18,
    leftMargin: 9,
    font: 9
}

const velPopup = {
    height: 120,
    width: 420,
    checkBoxHeight: 14,
    checkBoxWidth: 14,
    showAgainTextFontSize: 10,
    checkboxTextFontSize: 12,
    headerHeight: 22,
    titleIconSize: 14,
    titleBarLogoSpacing: 5,
    titleBarButtonsSpacing: 8,
    titleBarFontSize: 11,
    titleBarButtonSize: 12,
    titleBarCloseButtonOffset: 7,
    buttonsSpacing: 20,
    textTopMargin: 17,
    subjectBodySpacing: 5,
    textBottomMargin: 24,
    textSideMargin: 20,
    subjectFontSize: 15,
    messageFontSize: 12,
    buttonsMargin: 20,
    buttonsFontSize: 11,
    inputFrameHeight: 24,
    inputSectionHeight: 40,
    inputFrameRadius: 3,
    textInputLegtPadding: 9,
    textInputPixelSize: 11,
    contentSpacing: 8,
    logoTopMargin: 20,
    logoLeftMargin: 20,
    logoSize: 32,
    disaledOpacity: 0.5
}

const velDoubleRangeSliders = {
    width: 174,
    height: 42,
    handle: {
        height: 11,
        width: 9,
        lineWidth: 1,
        margin: -8
    },
    background: {
        height: 18,
        radius: 3,
        borderWidth: 1,
        opacity: 0.8
    },
    blackout: {
        lineWidth: 1,
        color: "#99000000",
        dashPattern: [1, 2]
    }
}

const velBackground = {
    opacity: 0.2,
    radius: 4,
    border: {
        width: 1
    }
}
