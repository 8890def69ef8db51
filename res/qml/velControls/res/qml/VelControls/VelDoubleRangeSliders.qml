import QtQuick
import HandleModel
import velControls

// The four-handle range control: a trapezoid over a value range, from
// `first` up to `second`, level to `third`, down to `fourth`. It keeps no
// values of its own: every move is asked for through changeSliderValue and
// shows once the user writes the values back; storeHistoryCommand ends a
// gesture.
Item {
    id: root

    required property real from
    required property real to
    required property real first
    required property real second
    required property real third
    required property real fourth
    property alias handleIconIndices: handleModel.styles
    property alias valuesDiverge: handleModel.diverges
    property alias backgroundComponent: backgroundLoader.sourceComponent
    property color middleFillerColor: "transparent"

    signal storeHistoryCommand()
    signal changeSliderValue(real first, real second, real third, real fourth)

    // An empty range puts every value at its start.
    function absoluteToRelative(value) {
        return to === from ? 0 : (value - from) / (to - from)
    }
    function relativeToAbsolute(value) {
        return from + value * (to - from)
    }

    implicitWidth: Constants.velDoubleRangeSliders.width
    implicitHeight: Constants.velDoubleRangeSliders.height

    HandleModel {
        id: handleModel
        first: root.absoluteToRelative(root.first)
        second: root.absoluteToRelative(root.second)
        third: root.absoluteToRelative(root.third)
        fourth: root.absoluteToRelative(root.fourth)
        onChangeSliderValue: (a, b, c, d) => root.changeSliderValue(root.relativeToAbsolute(a),
                                                                    root.relativeToAbsolute(b),
                                                                    root.relativeToAbsolute(c),
                                                                    root.relativeToAbsolute(d))
    }

    Loader {
        id: backgroundLoader

        readonly property real trackWidth: width
        readonly property real trackHeight: height
        readonly property real handleHeight: Constants.velDoubleRangeSliders.handle.height
        readonly property real handleWidth: Constants.velDoubleRangeSliders.handle.width

        // A move request for a handle; the model limits it and proposes all four values.
        function request(row, value) {
            handleModel.setData(handleModel.index(row, 0), value, HandleModel.CurrentValueRole)
        }
        function valueToHandleX(value) {
            return trackWidth * value - handleWidth / 2
        }

        anchors.centerIn: parent
        sourceComponent: VelGradientBackground {
            width: Constants.velDoubleRangeSliders.width
            height: Constants.velDoubleRangeSliders.background.height
            z: -1
            from: Math.round(root.from)
            to: Math.round(root.to)
        }

        VelDoubleRangeBlackout {
            x: 1
            y: 1
            width: backgroundLoader.trackWidth - 2
            height: backgroundLoader.trackHeight - 2
            first: handleModel.first
            second: handleModel.second
            third: handleModel.third
            fourth: handleModel.fourth
            blackoutColor: Constants.velDoubleRangeSliders.blackout.color
            middleFillerColor: root.middleFillerColor
        }

        Repeater {
            id: mouseAreaCreator
            model: handleModel

            MouseArea {
                required property int index
                required property real currentValue
                required property real min
                required property real max
                required property bool corner
                required property bool firstPair
                property bool handleActive: false

                readonly property real span: corner || handleActive ? max - min
                                                                   : firstPair ? currentValue - min : max - currentValue

                x: firstPair ? 0 : backgroundLoader.trackWidth - width
                y: corner ? backgroundLoader.trackHeight / 2 : -backgroundLoader.handleHeight
                width: span * backgroundLoader.trackWidth
                height: backgroundLoader.trackHeight / 2 + backgroundLoader.handleHeight
                acceptedButtons: Qt.LeftButton

                onClicked: (mouse) => {
                    backgroundLoader.request(index, (x + mouse.x) / backgroundLoader.trackWidth)
                    root.storeHistoryCommand()
                    handleCreator.itemAt(index).forceActiveFocus()
                }
            }
        }

        Repeater {
            id: handleCreator
            model: handleModel

            VelSliderHandle {
                id: handle

                required property int index
                required property real currentValue
                required property real min
                required property real max
                required property bool corner
                required property bool diverges
                property real startPosition: 0
                property real lastDragPosition: 0

                model: handleModel
                valueDiverges: diverges
                width: backgroundLoader.handleWidth
                height: backgroundLoader.handleHeight
                y: corner ? backgroundLoader.trackHeight - Constants.velDoubleRangeSliders.handle.margin - height
                          : Constants.velDoubleRangeSliders.handle.margin
                mirrorVertically: corner

                // Still while dragged; the accepted value again afterwards.
                Binding on x {
                    when: !dragHandler.active
                    value: backgroundLoader.valueToHandleX(handle.currentValue)
                    restoreMode: Binding.RestoreNone
                }

                onActiveFocusChanged: mouseAreaCreator.itemAt(index).handleActive = activeFocus

                // Qt 6.4 has no active value on the drag axis: the handle's own x is the drag.
                onXChanged: {
                    if (!dragHandler.active)
                        return
                    lastDragPosition = x
                    backgroundLoader.request(index, (x + backgroundLoader.handleWidth / 2) / backgroundLoader.trackWidth)
                }

                Keys.onPressed: (event) => {
                    const value = KeyboardHandler.sliderKeysToValueChange(
                        event, root.relativeToAbsolute(handle.currentValue), root.to, root.from)
                    if (value === undefined)
                        return
                    backgroundLoader.request(index, root.absoluteToRelative(value))
                    root.storeHistoryCommand()
                }

                DragHandler {
                    id: dragHandler
                    dragThreshold: 0
                    yAxis.enabled: false
                    xAxis.minimum: backgroundLoader.valueToHandleX(handle.min)
                    xAxis.maximum: backgroundLoader.valueToHandleX(handle.max)
                    // Only another drag may take the pointer over.
                    grabPermissions: PointerHandler.CanTakeOverFromItems
                                     | PointerHandler.CanTakeOverFromHandlersOfDifferentType
                                     | PointerHandler.ApprovesTakeOverByHandlersOfSameType
                                     | PointerHandler.ApprovesCancellation
                    onActiveChanged: {
                        if (active) {
                            handle.startPosition = handle.x
                            handle.lastDragPosition = handle.x
                        } else if (handle.lastDragPosition !== handle.startPosition) {
                            root.storeHistoryCommand()
                            handle.forceActiveFocus()
                        }
                    }
                }
            }
        }
    }
}
