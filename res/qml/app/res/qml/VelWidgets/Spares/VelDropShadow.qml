import app
import Qt5Compat.GraphicalEffects

// The drop shadow of the shared views.
DropShadow {
    verticalOffset: Constants.dropShadowVerticalOffset
    radius: Constants.dropShadowRadius
    samples: Constants.dropShadowSamples
    color: Constants.dropShadowColor
}
