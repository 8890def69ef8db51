// Colours of the shared views: the basic controls' under their own names,
// and the views' own.
.pragma library
.import velControls 254.0 as VelControls

const colorWhite = VelControls.Constants.colorWhite
const colorLightGrey = VelControls.Constants.colorLightGrey
const colorVelYellow = "#E0A11A"
const colorDisabledFamilyButton = "#565656"
