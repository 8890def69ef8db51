import QtQuick
import app
import velControls

// The antenna of a point: a connector, the diameter slider at its end and
// the parameter list hanging from there. It turns left near the preview's
// right edge, and the list grows upwards near its bottom edge.
Item {
    id: root

    property var localAdjustmentsController
    property var slidersModel
    property real antennaOriginX: 0
    property real antennaOriginY: 0
    property bool antennaSlidersVisible: false
    property real previewZoneHight: 0
    property real previewZoneWidth: 0
    property alias radius: radiusSlider.value
    property alias radiusMinValue: radiusSlider.from
    property alias zoomController: radiusSlider.zoomController
    property alias radiusSliderPressed: radiusSlider.pressed
    readonly property bool verticalMirroring: root.parent.y + antennaOriginY + antennaLoader.height > previewZoneHight

    signal radiusEditStarted()
    signal radiusValueModified(real newValue)
    signal radiusEditEnded()

    LayoutMirroring.enabled: root.parent.x + antennaOriginX + antennaConnector.width
                             + Math.max(radiusSlider.width, antennaLoader.width) > previewZoneWidth
    LayoutMirroring.childrenInherit: true

    VelAntennaLine {
        id: antennaConnector
        length: Geometry.antenna.controlPointConnectroLength
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    VelAntennaHorizontalSlider {
        id: radiusSlider
        objectName: root.objectName + "_VelControlPointHorizontalSlider"
        anchors.left: antennaConnector.right
        anchors.verticalCenter: antennaConnector.verticalCenter
        useDarkHandle: true
        onValueModified: newValue => root.radiusValueModified(newValue)
        onEditEnded: root.radiusEditEnded()
        onEditStarted: root.radiusEditStarted()
    }

    Loader {
        id: antennaLoader
        objectName: "antennaLoader"
        anchors.top: antennaConnector.verticalCenter
        anchors.topMargin: root.verticalMirroring ? -height : 0
        anchors.left: antennaConnector.right
        // Made only while shown: every point on the preview has an antenna,
        // and each list of sliders would follow every change of the model.
        // It stays made while the diameter is dragged.
        active: root.visible && (root.antennaSlidersVisible || root.radiusSliderPressed)
        sourceComponent: VelAntennaSliders {
            id: antennaSliders
            objectName: "antennaSliders"
            visible: root.antennaSlidersVisible
            verticalMirroring: root.verticalMirroring
            model: root.slidersModel
            localAdjustmentsController: root.localAdjustmentsController

            Binding {
                target: radiusSlider
                property: "visible"
                value: !antennaSliders.itemPressed
            }
        }
    }
}
