import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls
import PreviewZoneMode 1.0

// The movable line of the split compare mode: the input shows left of it
// (above it), the output right of it (below it). Its place is a proportion
// of the image, kept through resizing and back in the middle on each change
// of orientation.
Item {
    id: root
    objectName: "splitSeparator"

    readonly property alias handlePressed: handleArea.pressed
    property real positionProportion: Constants.defaultSplitViewSeparatorPositionProportion
    property var previewZoneController

    readonly property string rotateImage: rotateButton.hovered
        ? "qrc:/app/res/images/imagePreview/Button-ComparisonRotateHover.svg"
        : "qrc:/app/res/images/imagePreview/Button-ComparisonRotate.svg"

    onXChanged: if (handleArea.drag.active && state === "vertical" && parent && parent.width > 0)
                    positionProportion = x / parent.width
    onYChanged: if (handleArea.drag.active && state === "horizontal" && parent && parent.height > 0)
                    positionProportion = y / parent.height

    Rectangle {
        anchors.fill: parent
        color: Constants.colorFullBlack
        opacity: Constants.splitViewSeparatorOpacity
    }

    GridLayout {
        id: grid
        objectName: "splitViewSeparatorGrid"
        anchors.centerIn: parent
        rowSpacing: Geometry.splitViewSeparator.comparisonButtonsSpacing
        columnSpacing: Geometry.splitViewSeparator.comparisonButtonsSpacing

        SvgImage {
            id: handle
            objectName: "separatorHandle"
            MouseArea {
                id: handleArea
                anchors.fill: parent
                hoverEnabled: true
                drag.target: root
                drag.axis: root.state === "horizontal" ? Drag.YAxis : Drag.XAxis
                drag.minimumX: 0
                drag.maximumX: root.parent ? root.parent.width - Geometry.splitViewSeparator.verticalStateWidth : 0
                drag.minimumY: 0
                drag.maximumY: root.parent ? root.parent.height - Geometry.splitViewSeparator.horizontalStateHeight : 0
            }
        }

        Button {
            id: rotateButton
            objectName: "rotateButton"
            Layout.preferredWidth: Geometry.splitViewSeparator.buttonComparisonRotateWidth
            Layout.preferredHeight: Geometry.splitViewSeparator.buttonComparisonRotateWidth
            text: ""
            padding: 0
            background: SvgImage {
                width: Geometry.splitViewSeparator.buttonComparisonRotateWidth
                height: Geometry.splitViewSeparator.buttonComparisonRotateWidth
                source: root.rotateImage
            }
            onClicked: root.previewZoneController.mode =
                       root.previewZoneController.mode === PreviewZoneMode.SPLIT_VERTICAL
                       ? PreviewZoneMode.SPLIT_HORIZONTAL : PreviewZoneMode.SPLIT_VERTICAL
        }
    }

    states: [
        State {
            name: "vertical"
            when: root.previewZoneController && root.previewZoneController.mode === PreviewZoneMode.SPLIT_VERTICAL
            PropertyChanges {
                root.width: Geometry.splitViewSeparator.verticalStateWidth
                root.height: root.parent ? root.parent.height : 0
                root.y: 0
                root.x: root.parent ? root.parent.width * root.positionProportion : 0
                handle.source: handleArea.containsMouse
                               ? "qrc:/app/res/images/imagePreview/Button-ComparisonMoveHover-Vertical.svg"
                               : "qrc:/app/res/images/imagePreview/Button-ComparisonMove-Vertical.svg"
                handle.Layout.preferredWidth: Geometry.splitViewSeparator.buttonComparisonMoveVerticalWidth
                handle.Layout.preferredHeight: Geometry.splitViewSeparator.buttonComparisonMoveVerticalHeight
                grid.flow: GridLayout.TopToBottom
                grid.rows: 2
            }
        },
        State {
            name: "horizontal"
            when: root.previewZoneController && root.previewZoneController.mode === PreviewZoneMode.SPLIT_HORIZONTAL
            PropertyChanges {
                root.height: Geometry.splitViewSeparator.horizontalStateHeight
                root.width: root.parent ? root.parent.width : 0
                root.x: 0
                root.y: root.parent ? root.parent.height * root.positionProportion : 0
                handle.source: handleArea.containsMouse
                               ? "qrc:/app/res/images/imagePreview/Button-ComparisonMoveHover-Horizontal.svg"
                               : "qrc:/app/res/images/imagePreview/Button-ComparisonMove-Horizontal.svg"
                handle.Layout.preferredWidth: Geometry.splitViewSeparator.buttonComparisonMoveHorizontalWidth
                handle.Layout.preferredHeight: Geometry.splitViewSeparator.buttonComparisonMoveHorizontalHeight
                grid.flow: GridLayout.LeftToRight
                grid.columns: 2
            }
        }
    ]
    transitions: Transition {
        ScriptAction { script: root.positionProportion = Constants.defaultSplitViewSeparatorPositionProportion }
    }
}
