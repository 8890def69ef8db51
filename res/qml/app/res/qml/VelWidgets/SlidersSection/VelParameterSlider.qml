import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import EventFilter 1.0
import QEvent 1.0

// The editor row of one numeric parameter: name, slider and value field. It
// calls no controller; its owner forwards the five signals. An edit is
// framed by createHistoryCommand and storeHistoryCommand, with any number of
// changeValue between them.
Item {
    id: root

    property int sliderIndex: 0
    property real sliderValue: 0
    property real sliderDefaultValue: 0
    property real sliderMinValue: 0
    property real sliderMaxValue: 0
    property var sliderNeutralValue: undefined
    property string sliderToolTipText: "%1"
    property var sliderColored: undefined
    property var sliderLabelLeft: undefined
    property var sliderLabelRight: undefined
    property bool sliderValuesDiverges: false
    property var sliderBackgroundImage: ""
    property bool isStepSlider: false
    property Component stepSliderComponent: null
    property bool hideEditField: false
    property real unitsMultiplifier: 1
    property alias sliderName: nameLabel.text
    property alias labelWidth: nameSection.width
    property alias sliderWidth: sliderLoader.width
    property alias sliderUnits: valueField.unitsText
    property alias sliderDecimalFormat: valueField.decimalFormat
    readonly property alias slider: sliderLoader.item
    readonly property alias valueField: valueField

    property bool __valueUpdatedByKeyboard: false
    property bool __lettingGo: false

    signal elemActivated()
    signal changeValue(real value)
    signal createHistoryCommand(real value)
    signal storeHistoryCommand(bool forceStore)
    signal sliderInteracted(bool interacted)

    function setValueAndActivateRootObject(value) {
        root.__focusRoot()
        root.changeValue(value)
    }

    // Makes the row the list's current one, then gives the row the focus.
    // Making it current passes the focus through the row and back, and the
    // handlers of that focus change set the state: so it comes before the
    // state, never from within the state's own changes.
    function __focusRoot() {
        root.elemActivated()
        root.state = "rootObjectFocused"
    }

    function emitStoreHistoryCommand(forceStore = false) {
        root.storeHistoryCommand(forceStore)
    }

    // The object names drop every blank and line break of the name.
    function __compactName() {
        return root.sliderName.replace(/[ \r\n]/g, "")
    }

    // The highlight starts at the neutral value, else at the minimum for a
    // default at an end, else in the middle.
    function __highlightStart() {
        if (root.sliderNeutralValue !== undefined)
            return root.sliderNeutralValue
        if (root.sliderDefaultValue === root.sliderMinValue || root.sliderDefaultValue === root.sliderMaxValue)
            return root.sliderMinValue
        return (root.sliderMinValue + root.sliderMaxValue) / 2
    }

    // The release after a double-click reset was swallowed, so the slider
    // still holds the pointer: it lets go without that counting as an edit.
    function __letGo() {
        const slider = sliderLoader.item
        if (!slider || !slider.pressed)
            return
        root.__lettingGo = true
        slider.enabled = false
        slider.enabled = true
        root.__lettingGo = false
    }

    function __shownValue() {
        return Utils.roundUpValue(valueField.adjustedToUnitsValue, root.sliderDecimalFormat)
    }

    height: implicitHeight
    implicitHeight: nameLabel.implicitHeight + Geometry.slider.parameterTextMargins

    Keys.onTabPressed: event => event.accepted = true
    Keys.onPressed: event => {
        if (valueField.activeFocus)
            return
        const value = KeyboardHandler.sliderKeysToValueChange(event, root.sliderValue, root.sliderMaxValue,
                                                              root.sliderMinValue)
        if (value === undefined || !event.accepted)
            return
        if (!event.isAutoRepeat)
            root.createHistoryCommand(root.sliderValue)
        root.changeValue(value)
        root.__valueUpdatedByKeyboard = true
    }
    Keys.onReleased: event => {
        if (event.isAutoRepeat || event.key === Qt.Key_Shift || !root.__valueUpdatedByKeyboard)
            return
        root.emitStoreHistoryCommand()
        root.__valueUpdatedByKeyboard = false
    }

    onActiveFocusChanged: {
        if (activeFocus && !valueField.readOnly)
            valueField.forceActiveFocus()
        else if (!activeFocus)
            focusLeftCheck.restart()
    }

    // Whether the focus left the row is known once it has settled: the row's
    // own states move it within the row, and the state must not be set from
    // within the changes of the state being applied.
    Timer {
        id: focusLeftCheck

        interval: 0
        onTriggered: {
            if (!root.activeFocus && !valueField.activeFocus)
                root.state = "noFocus"
        }
    }

    Row {
        anchors.fill: parent
        spacing: Geometry.slidersSection.verticalSpacing

        RowLayout {
            id: nameSection

            width: Geometry.slidersSection.labelWidth
            height: parent.height
            layoutDirection: Qt.RightToLeft
            spacing: Geometry.slidersSection.verticalSpacing

            Loader {
                active: !!root.sliderColored
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Geometry.slidersSection.labelPadding
                sourceComponent: RoundButton {
                    objectName: "colorSwatch"
                    width: Geometry.smallRoundedButton.width
                    height: Geometry.smallRoundedButton.height
                    radius: Geometry.smallRoundedButton.radius
                    background: Rectangle {
                        radius: Geometry.smallRoundedButton.radius
                        border.width: Geometry.colorPicker.buttonBorderWidth
                        border.color: Constants.colorMediumGrey
                        color: root.sliderColored ? root.sliderColored : Constants.colorTransparent
                    }
                }
            }

            LabelWithTooltip {
                id: nameLabel

                objectName: "paramName" + root.sliderIndex
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Constants.colorWhite
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                enableMouseArea: false
                tooltipText: text
                tooltipVisible: nameHover.containsMouse && nameLabel.truncated

                MouseArea {
                    id: nameHover

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        if (sliderLoader.item)
                            sliderLoader.item.forceActiveFocus()
                        root.__focusRoot()
                    }
                }
            }
        }

        Row {
            spacing: Constants.zeroSpacing
            height: parent.height
            anchors.verticalCenter: parent.verticalCenter

            EventFilter {
                id: eventFilter

                property bool doubleClick: false

                width: sliderLoader.width
                height: parent.height
                clickableAreaScale: Constants.sliderHandleClickableAreaScale
                filterEvents: [QEvent.MouseButtonDblClick]
                skipEvents: [QEvent.MouseMove]

                onEventDetected: {
                    doubleClick = true
                    root.setValueAndActivateRootObject(root.sliderDefaultValue)
                    handleNextClickForMs(Constants.doubleClickSecondDelay_ms)
                    root.emitStoreHistoryCommand(true)
                }

                Loader {
                    id: sliderLoader

                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.slidersSection.sliderWidth
                    sourceComponent: root.isStepSlider ? root.stepSliderComponent : commonSlider
                    onLoaded: {
                        item.objectName = Qt.binding(() => root.__compactName() + "_Slider")
                        // A text without a place for the name (%1, %2, ...) is the whole tool tip.
                        item.sliderTooltip = Qt.binding(
                                    () => /%[1-9]/.test(root.sliderToolTipText)
                                          ? root.sliderToolTipText.arg(nameLabel.text.replace(/\r?\n/, " "))
                                          : root.sliderToolTipText)
                        item.sliderTooltipEnable = true
                        if (root.isStepSlider)
                            item.currentStep = Qt.binding(() => root.sliderValue)
                        // Double-clicks count only on and around the handle.
                        eventFilter.addTrackElement(item.handle)
                    }
                }

                // The labels of the range's ends, made only for a row that has them.
                Loader {
                    active: !!root.sliderLabelLeft
                    anchors.bottom: sliderLoader.top
                    anchors.left: sliderLoader.left
                    sourceComponent: LabelWithTooltip {
                        text: root.sliderLabelLeft ? root.sliderLabelLeft : ""
                        width: Math.min(sliderLoader.width / 2, implicitWidth)
                        leftPadding: Geometry.slidersSection.labelPadding
                        bottomPadding: -Geometry.slidersSection.labelPadding
                        color: Constants.colorLightGrey
                        font.pixelSize: Geometry.slidersTextInput.valueFontSize
                    }
                }

                Loader {
                    active: !!root.sliderLabelRight
                    anchors.bottom: sliderLoader.top
                    anchors.right: sliderLoader.right
                    sourceComponent: LabelWithTooltip {
                        objectName: "sliderLabelRight"
                        text: root.sliderLabelRight ? root.sliderLabelRight : ""
                        width: Math.min(sliderLoader.width / 2, implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        rightPadding: Geometry.slidersSection.labelPadding
                        bottomPadding: root.isStepSlider ? 0 : -Geometry.slidersSection.labelPadding
                        color: Constants.colorLightGrey
                        font.pixelSize: Geometry.slidersTextInput.valueFontSize
                    }
                }
            }

            VelParameterTextInput {
                id: valueField

                property real oldValue: 0
                property real bufferValue: 0
                readonly property real adjustedToUnitsValue: root.sliderValue * root.unitsMultiplifier

                // Shows the limit in display units and applies it.
                function resetValue(value) {
                    setText(String(Utils.roundUpValue(value * root.unitsMultiplifier, root.sliderDecimalFormat)))
                    root.changeValue(value)
                }

                objectName: root.__compactName() + "_Label"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.hideEditField
                selectionColor: Constants.colorMediumGray5
                // While editing, the field keeps what the user types.
                Binding on text {
                    when: root.state !== "textEditFocused"
                    value: root.__shownValue()
                    restoreMode: Binding.RestoreNone
                }

                onElemActivated: {
                    // Making the row the current one passes the focus through
                    // the row and back to the field: that second activation
                    // belongs to the edit opened already.
                    if (root.state === "textEditFocused")
                        return
                    root.elemActivated()
                    root.state = "textEditFocused"
                    oldValue = root.__shownValue()
                    bufferValue = root.sliderValue
                    root.createHistoryCommand(oldValue)
                }
                onNewValuePrinted: newValue => {
                    if (root.state !== "textEditFocused")
                        return
                    // The range is checked in slider units.
                    const value = newValue / root.unitsMultiplifier
                    bufferValue = value
                    if (newValue === Number(root.__shownValue()))
                        return
                    const typed = valueField.text
                    if (typed.length > 1 && newValue === 0) {
                        valueField.undo()
                        return
                    }
                    if (value > root.sliderMaxValue
                            || (typed.length >= Constants.filterParametersTextInputMaxLength
                                && value < root.sliderMinValue)) {
                        resetValue(value > root.sliderMaxValue ? root.sliderMaxValue : root.sliderMinValue)
                        return
                    }
                    const minimumText = String(root.sliderMinValue * root.unitsMultiplifier)
                    if (typed.length >= minimumText.length || value >= root.sliderMinValue)
                        root.changeValue(value)
                }
                onEditingFinished: focus => {
                    if (root.state !== "textEditFocused")
                        return
                    if (focus)
                        root.__focusRoot()
                    else
                        root.state = "noFocus"
                    if (root.sliderValue < root.sliderMinValue || bufferValue < root.sliderMinValue)
                        resetValue(root.sliderMinValue)
                    // Every edit opened is closed, a reset to the minimum
                    // included; the controller drops one that changed nothing.
                    root.emitStoreHistoryCommand()
                }
            }
        }
    }

    Component {
        id: commonSlider

        VelSlider {
            from: root.sliderMinValue
            to: root.sliderMaxValue
            value: root.sliderValue
            backgroundImage: root.sliderBackgroundImage ? root.sliderBackgroundImage : ""
            valuesDiverges: root.sliderValuesDiverges
            startValue: root.__highlightStart()
            inFocus: root.activeFocus

            onMoved: root.setValueAndActivateRootObject(value)
            onActiveFocusChanged: {
                if (activeFocus) {
                    // Again from the start: the slider took the focus from the row.
                    root.elemActivated()
                    root.state = ""
                    root.state = "rootObjectFocused"
                }
            }
            onPressedChanged: {
                root.sliderInteracted(hovered || pressed)
                if (root.__lettingGo)
                    return
                if (pressed && !storeTimer.running)
                    root.createHistoryCommand(value)
                else
                    storeTimer.restart()
            }
            onHoveredChanged: root.sliderInteracted(hovered || pressed)
        }
    }

    Timer {
        id: storeTimer

        interval: Constants.doubleClickSecondDelay_ms
        onTriggered: {
            if (eventFilter.doubleClick) {
                eventFilter.doubleClick = false
                root.__letGo()
                return
            }
            root.emitStoreHistoryCommand()
            root.__focusRoot()
        }
    }

    states: [
        State {
            name: "noFocus"
            PropertyChanges {
                valueField.focus: false
                valueField.readOnly: true
                root.focus: false
                sliderLoader.focus: false
            }
        },
        State {
            name: "rootObjectFocused"
            PropertyChanges {
                valueField.focus: false
                valueField.readOnly: true
                root.focus: true
                sliderLoader.focus: false
            }
        },
        State {
            name: "textEditFocused"
            PropertyChanges {
                valueField.focus: true
                valueField.readOnly: false
                root.focus: false
                sliderLoader.focus: false
            }
        }
    ]
}
