.pragma library

// Colours and timings of the HDR application's own views. An eight-digit
// colour carries its alpha first.
var moveButtonBackground = "#cd272727"
var moveButtonHoveredBackground = "#cd373737"
var moveButtonPressedBackground = "#cd171717"
var filmstripHighlightColor = "#ffffff"
var filmstripPressedHighlightColor = "#bd8305"
var antiGhostingHighlightColor = "#e0a11a"
var moveAnimationDuration = 500
