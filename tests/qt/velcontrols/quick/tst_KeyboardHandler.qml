import QtQuick
import QtTest
import velControls

// The slider keys: the new value of each key, limited to the range, and
// which keys are taken; a key that is not taken reaches the items behind.
TestCase {
    id: test
    name: "KeyboardHandler"
    when: windowShown
    visible: true
    width: 100
    height: 100

    function press(key, value, modifiers = Qt.NoModifier, step = undefined, to = 100, from = 0) {
        const event = { key: key, modifiers: modifiers, accepted: false }
        const result = step === undefined ? KeyboardHandler.sliderKeysToValueChange(event, value, to, from)
                                          : KeyboardHandler.sliderKeysToValueChange(event, value, to, from, step)
        return { value: result, accepted: event.accepted }
    }

    function test_keys_data() {
        return [
            { tag: "Right", key: Qt.Key_Right, value: 50, expected: 51 },
            { tag: "Shift+Right", key: Qt.Key_Right, value: 50, modifiers: Qt.ShiftModifier, expected: 60 },
            { tag: "Left", key: Qt.Key_Left, value: 50, expected: 49 },
            { tag: "Shift+Left", key: Qt.Key_Left, value: 50, modifiers: Qt.ShiftModifier, expected: 40 },
            { tag: "Control+Right is Right", key: Qt.Key_Right, value: 50, modifiers: Qt.ControlModifier, expected: 51 },
            { tag: "Page Up", key: Qt.Key_PageUp, value: 50, expected: 70 },
            { tag: "Shift+Page Up", key: Qt.Key_PageUp, value: 50, modifiers: Qt.ShiftModifier, expected: 70 },
            { tag: "Page Down", key: Qt.Key_PageDown, value: 50, expected: 30 },
            { tag: "Home", key: Qt.Key_Home, value: 50, expected: 0 },
            { tag: "End", key: Qt.Key_End, value: 50, expected: 100 },
            { tag: "Shift+Right stops at the end", key: Qt.Key_Right, value: 95, modifiers: Qt.ShiftModifier, expected: 100 },
            { tag: "Page Down stops at the start", key: Qt.Key_PageDown, value: 3, expected: 0 },
            { tag: "End at the end", key: Qt.Key_End, value: 100, expected: 100 },
            { tag: "Right at the end", key: Qt.Key_Right, value: 100, expected: 100 },
            { tag: "step 0.5 Right", key: Qt.Key_Right, value: 50, step: 0.5, expected: 50.5 },
            { tag: "step 0.5 Shift+Right", key: Qt.Key_Right, value: 50, step: 0.5, modifiers: Qt.ShiftModifier, expected: 55 },
            { tag: "step 0.5 Page Up", key: Qt.Key_PageUp, value: 50, step: 0.5, expected: 60 },
            { tag: "upside-down range gives from", key: Qt.Key_Right, value: 50, to: 0, from: 100, expected: 100 },
            { tag: "upside-down range, Home", key: Qt.Key_Home, value: 50, to: 0, from: 100, expected: 100 },
        ]
    }

    function test_keys(data) {
        const result = press(data.key, data.value, data.modifiers === undefined ? Qt.NoModifier : data.modifiers,
                             data.step, data.to === undefined ? 100 : data.to, data.from === undefined ? 0 : data.from)
        compare(result.value, data.expected)
        verify(result.accepted)
    }

    function test_other_keys_are_not_taken_data() {
        return [
            { tag: "Up", key: Qt.Key_Up },
            { tag: "Down", key: Qt.Key_Down },
            { tag: "Space", key: Qt.Key_Space },
            { tag: "A", key: Qt.Key_A },
        ]
    }

    function test_other_keys_are_not_taken(data) {
        const result = press(data.key, 50)
        compare(result.value, undefined)
        verify(!result.accepted)
    }

    // A slider that uses the handler as the views do: what it does not take goes on to its parent.
    Item {
        id: parentItem
        property var reached: []
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Shift)
                reached.push(event.key)
        }

        Item {
            id: slider
            property real value: 50
            focus: true
            Keys.onPressed: (event) => {
                const next = KeyboardHandler.sliderKeysToValueChange(event, value, 100, 0)
                if (next !== undefined)
                    value = next
            }
        }
    }

    function test_a_slider_takes_its_keys_and_passes_the_others() {
        slider.forceActiveFocus()
        parentItem.reached = []
        keyClick(Qt.Key_PageUp)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Left, Qt.ShiftModifier)
        compare(slider.value, 60)
        compare(parentItem.reached, [Qt.Key_Up])
    }
}
