import QtQuick
import app

// The small value field of a parameter row. It applies nothing itself: it
// reports the start of an edit, every acceptable number typed and the end of
// the edit, and the row decides.
FocusScope {
    id: root

    property alias text: input.text
    property alias unitsText: unitsLabel.text
    property alias readOnly: input.readOnly
    property alias selectionColor: input.selectionColor
    property bool hovered: false
    property bool decimalFormat: false
    readonly property var undo: input.undo
    property string lastAcceptableText: ""

    signal elemActivated()
    signal newValuePrinted(real newValue)
    signal editingFinished(bool focus)

    // Replaces the text by editing operations, so that the owner's binding on
    // the text stays in force.
    function setText(text) {
        input.remove(0, input.length)
        input.insert(0, text)
    }

    width: Geometry.slidersTextInput.width
    height: Geometry.slidersTextInput.height

    Keys.onEscapePressed: {
        input.undo()
        root.editingFinished(true)
    }

    onActiveFocusChanged: {
        if (!activeFocus && !input.acceptableInput) {
            input.remove(0, input.length)
            input.insert(0, root.lastAcceptableText)
        }
    }

    Rectangle {
        id: background

        anchors.fill: parent
        radius: Geometry.slidersTextInput.rectRadius
        color: root.hovered || !input.readOnly ? Constants.colorDarkGrey2 : Constants.colorTransparent

        VelTextInput {
            id: input

            objectName: "textInput"
            anchors.left: parent.left
            anchors.top: parent.top
            height: parent.height
            width: root.unitsText !== "" ? parent.width - Geometry.slidersTextInput.preferredLabelWidth : parent.width
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: root.unitsText !== "" ? TextInput.AlignRight : TextInput.AlignHCenter
            focus: true
            readOnly: true
            selectionColor: Constants.colorDarkGrey2
            maximumLength: Constants.filterParametersTextInputMaxLength
            validator: RegularExpressionValidator {
                regularExpression: root.decimalFormat ? Constants.sliderParametersValidatorDecimal
                                                      : Constants.sliderParametersValidatorInt
            }
            activeFocusOnTab: false
            KeyNavigation.tab: input
            font.pixelSize: Geometry.slidersTextInput.valueFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorWhite

            onTextChanged: {
                if (acceptableInput) {
                    root.lastAcceptableText = text
                    if (activeFocus)
                        root.newValuePrinted(Number(text))
                }
            }
            onActiveFocusChanged: {
                if (activeFocus && readOnly) {
                    root.elemActivated()
                    readOnly = false
                    // After the press has placed the cursor, so the first
                    // keystroke replaces the whole text.
                    Qt.callLater(selectAll)
                } else if (!activeFocus && !readOnly) {
                    root.editingFinished(false)
                }
            }
            onAccepted: root.editingFinished(true)

            HoverHandler {
                onHoveredChanged: root.hovered = hovered
            }
        }

        Text {
            id: unitsLabel

            objectName: "_UnitsLabel"
            anchors.left: input.right
            anchors.leftMargin: Geometry.slidersTextInput.unitsMargin
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Geometry.slidersTextInput.valueFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorWhite
        }
    }

    Connections {
        target: typeof GlobalEventNotifier !== "undefined" ? GlobalEventNotifier : null
        function onMouseClickDetected() {
            if (!input.readOnly && !root.hovered)
                root.editingFinished(false)
        }
    }
}
