import QtQuick
import app
import multi_app

// The exposure value of one bracket, stepped through the controller's list
// of allowed values: the spin box's value is an index into that list.
VelSpinBox {
    id: root

    readonly property var items: MergeParametersControl.predefinedEvs
    property string exposureValue: "0"
    readonly property int __index: __indexOf(exposureValue)

    // The entry of the value; a value past the list's ends is held at the
    // nearer end rather than taken for 0, the fallback of a value not listed.
    function __indexOf(ev) {
        const at = items.indexOf(ev)
        if (at >= 0 || items.length === 0)
            return at >= 0 ? at : 0
        const number = parseFloat(String(ev).replace(",", "."))
        if (number > 15)
            return items.length - 1
        if (number < -15)
            return 0
        return Math.max(0, items.indexOf("0"))
    }

    function setEV(ev) {
        MergeParametersControl.setEV(index, ev)
    }

    tooltipEnabled: true
    tooltipText: qsTr("Select exposure value")
    from: 0
    to: items.length - 1
    editable: true
    // Steps with the wheel as with the arrows and the arrow keys.
    wheelEnabled: true
    validator: RegularExpressionValidator { regularExpression: /\-?(\d{1,2})([.,]\d{1,2})?$/ }
    value: __index
    textFromValue: function(value, locale) { return root.items[value] !== undefined ? root.items[value] : "" }
    // Typed text never moves the spin box by itself: the controller parses it.
    // The text of the value just stepped to is that value, also before the
    // controller's answer has come back (the field reads it as it loses the focus).
    valueFromText: function(text, locale) {
        if (text === root.textFromValue(root.value, locale))
            return root.value
        return root.items.indexOf(root.exposureValue) >= 0 ? root.__index : root.value
    }

    onValueModified: setEV(items[value])
    onEditingFinished: (text) => setEV(text)
    // Only the user's steps and typing reach the controller: showing the
    // spin box changes no bracket's value.
}
