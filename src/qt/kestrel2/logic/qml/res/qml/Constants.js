.pragma library

// Colours, sizes, durations and counts of the palette's views.

var colorBlack20PercentTransparent = "#CC000000"
var colorTransparent = "transparent"
var colorVelYellow = "#E0A11A"
var colorLightGrey = "#979797"
var colorLightGrey2 = "#dfdfe0"
var colorMediumGrey = "#414141"
var colorMediumGrey2a = "#282828"
var colorDarkGrey2 = "#1B1B1B"
var colorBlack = "#232323"
var colorWhite = "#ffffff"
var colorEerieBlack = "#1b1b1b"
var colorEerieBlackTransparent = "#1b1b1b00"
var psButtonGrey = "#e1e1e1"
var scrollBarShadowColor = "#80000000"
var colorDropDownListBackground = "#2a2a2a"
var colorMediumGrey3 = "#323232"
var colorGreyish = "#adadad"
var colorGreyishBrown = "#474747"
var colorAlmostBlack = "#050609"
var colorBlue = "#065ecb"
var colorBrown = "#6F551F"
var colorPsHeaderGradientStart = "#c5c4c5"
var colorPsHeaderGradientStop = "#afafae"
var colorKestrelBgArray = "#272727"
var colorTomato = "#e0521a"
var colorPinkishGrey = "#bdbdbd"
var dropShadowColor = "#80000000"

var fontEerieBlack = "MavenProRegular"
var fontRoboto = "Roboto"

var fontPixelSize = 14
var rndButtonSize = 32
var rndButtonImageSize = 18
var rndButtonHoveredBorderWidth = 2
var velButtonDefaultWidth = 80
var velButtonDefaultHeight = 24
var velButtonRadius = 4
var velButtonScalePressedValue = 0.9
var velButtonScaleReleasedValue = 1
var velButtonScaleAnimationDuration = 300
var dropShadowSamples = 10
var dropShadowRadius = 5.0
var dropShadowVerticalOffset = 2
var scrollBarWidth = 6
var scrollBarShadowBlur = 4
var scrollBarShadowSpread = 0
var scrollBarShadowY = 2
var smallRoundedButtonRadius = 3
var enabledOpacityLevel = 1.0
var disabledOpacityValue = 0.4
var onHoverTimeoutForPopup = 1000
var brushToolButtonsCount = 4
var brushPsButtonsCounts = 2
var maxMetaPresetIconsCount = 5
