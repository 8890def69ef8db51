import QtQuick
import PresetsValidator 1.0
import app
import velControls

// The name of a user's preset, renamed in place: a click edits it, Enter or
// leaving the field renames it once when it changed, Escape gives the
// stored name back and renames nothing.
Item {
    id: root

    property alias tooltipText: nameDisplay.tooltipText
    // The stored name.
    property string text: ""
    property color textColor: Constants.colorWhite
    property alias highlightPattern: nameDisplay.highlightPattern
    readonly property bool editing: nameInput.cursorVisible

    signal renamePreset(string newName)

    property string __sentName: ""

    function __restore() {
        nameInput.text = root.text
        nameInput.deselect()
    }

    function __commit() {
        if (!nameInput.acceptableInput) {
            __restore()
            return
        }
        const name = nameInput.displayText
        if (name === root.text || name === __sentName)
            return
        __sentName = name
        renamePreset(name)
    }

    onTextChanged: {
        if (!nameInput.activeFocus)
            nameInput.text = text
    }
    Component.onCompleted: nameInput.text = text

    Rectangle {
        objectName: "presetNameBackground"
        anchors.centerIn: parent
        width: root.width
        height: Geometry.previewSection.textHeight
        radius: Geometry.previewSection.rectRadius
        color: hover.hovered || root.editing ? Constants.colorDarkGrey2 : Constants.colorTransparent
        border.width: Geometry.previewSection.borderWidth
        border.color: root.editing && !nameInput.acceptableInput ? Constants.colorRed30alpha
                                                                  : Constants.colorTransparent
    }

    LabelWithTooltipAndHighlight {
        id: nameDisplay
        objectName: "presetNameDisplay"
        x: nameInput.x
        y: nameInput.y
        width: nameInput.width
        height: nameInput.height
        visible: !root.editing
        font: nameInput.font
        color: root.textColor
        text: nameInput.text
        verticalAlignment: Text.AlignVCenter
        tooltipVisible: hover.hovered && !root.editing
        enableMouseArea: false
    }

    VelTextInput {
        id: nameInput
        objectName: "presetNameInput"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.previewSection.nameSideMargin
        anchors.rightMargin: Geometry.previewSection.nameSideMargin
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        activeFocusOnPress: true
        maximumLength: Constants.customPresetNameMaxLength
        clip: true
        font.pixelSize: Geometry.previewSection.fontSize
        font.family: Fonts.defaultFontName
        selectionColor: Constants.colorMediumGray5
        color: root.editing ? root.textColor : Constants.colorTransparent
        validator: PresetsValidator {
            presetsController: PresetsController
            // The stored name: the preset may keep its own name in another case.
            selfCheckName: root.text.toLocaleLowerCase()
        }

        HoverHandler {
            id: hover
        }

        onActiveFocusChanged: {
            if (activeFocus) {
                root.__sentName = ""
                selectAll()
            } else {
                root.__commit()
            }
        }
        onAccepted: root.__commit()
        // A refused name is kept for the person to mend, and its Return goes
        // no further: the preset's item would take it as a choice of the
        // preset and apply it.
        Keys.onReturnPressed: (event) => { event.accepted = !acceptableInput }
        Keys.onEnterPressed: (event) => { event.accepted = !acceptableInput }
        Keys.onEscapePressed: {
            root.__restore()
            root.forceActiveFocus()
        }
    }
}
