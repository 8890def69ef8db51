pragma Singleton
import QtQuick
import velControls

// Turns a key press on a slider into its new value: Left and Right move one
// step (ten with Shift), Page Up and Page Down twenty, Home and End jump to
// the ends. Any other key gives undefined and travels on.
QtObject {
    function sliderKeysToValueChange(event, value, to, from, step = Constants.sliderDefaultMovementStep) {
        const shifted = (event.modifiers & Qt.ShiftModifier) ? Constants.sliderWithShiftMovementSteps : 1
        let result
        switch (event.key) {
        case Qt.Key_Right:
            result = value + shifted * step
            break
        case Qt.Key_Left:
            result = value - shifted * step
            break
        case Qt.Key_PageUp:
            result = value + Constants.sliderWithPgUpPgDonwMovementSteps * step
            break
        case Qt.Key_PageDown:
            result = value - Constants.sliderWithPgUpPgDonwMovementSteps * step
            break
        case Qt.Key_Home:
            result = from
            break
        case Qt.Key_End:
            result = to
            break
        default:
            return undefined
        }
        event.accepted = true
        // The lower end wins over a range given upside down.
        if (result > to)
            result = to
        if (result < from)
            result = from
        return result
    }
}
