import QtQuick
import QtQuick.Shapes
import velControls

// The shading of the range slider's track: the unselected parts dark, the
// ramps fading into the plateau, dotted lines at the plateau's ends.
Shape {
    id: shape

    required property double first
    required property double second
    required property double third
    required property double fourth
    required property color blackoutColor
    required property color middleFillerColor

    // A stop's place along the bottom edge from first to fourth; a plateau
    // without width has its stops at the start.
    function stopPosition(value) {
        const span = fourth - first
        return span > 0 ? (value - first) / span : 0
    }

    layer.enabled: true
    layer.smooth: true
    layer.samples: Constants.multisamplingLevel
    antialiasing: true

    ShapePath {
        objectName: "leftBlackoutPath"
        fillColor: shape.blackoutColor
        strokeColor: "transparent"
        startX: 0
        startY: 0
        PathLine { x: shape.second * shape.width; y: 0 }
        PathLine { x: shape.first * shape.width; y: shape.height }
        PathLine { x: 0; y: shape.first !== 0 ? shape.height : shape.height / 2 }
        PathLine { x: 0; y: 0 }
    }

    ShapePath {
        objectName: "plateauPath"
        strokeColor: "transparent"
        startX: shape.second * shape.width
        startY: 0
        fillGradient: LinearGradient {
            x1: shape.first * shape.width
            y1: shape.height
            x2: shape.fourth * shape.width
            y2: shape.height
            GradientStop {
                position: 0
                color: shape.first < shape.second ? shape.blackoutColor : shape.middleFillerColor
            }
            GradientStop { position: shape.stopPosition(shape.second); color: shape.middleFillerColor }
            GradientStop { position: shape.stopPosition(shape.third); color: shape.middleFillerColor }
            GradientStop {
                position: 1
                color: shape.third < shape.fourth ? shape.blackoutColor : shape.middleFillerColor
            }
        }
        PathLine { x: shape.third * shape.width; y: 0 }
        PathLine { x: shape.fourth * shape.width; y: shape.height }
        PathLine { x: shape.first * shape.width; y: shape.height }
        PathLine { x: shape.second * shape.width; y: 0 }
    }

    ShapePath {
        objectName: "rightBlackoutPath"
        fillColor: shape.blackoutColor
        strokeColor: "transparent"
        startX: shape.third * shape.width
        startY: 0
        PathLine { x: shape.width; y: 0 }
        PathLine { x: shape.width; y: shape.fourth === 1 ? shape.height / 2 : shape.height }
        PathLine { x: shape.fourth * shape.width; y: shape.height }
        PathLine { x: shape.third * shape.width; y: 0 }
    }

    VelDottedLineShapePath {
        startX: shape.second * shape.width
        finishX: shape.second * shape.width
        finishY: shape.height
    }

    VelDottedLineShapePath {
        startX: shape.third * shape.width
        finishX: shape.third * shape.width
        finishY: shape.height
    }
}
