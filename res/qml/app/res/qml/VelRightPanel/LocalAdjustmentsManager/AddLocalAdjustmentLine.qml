import QtQuick
import QtQuick.Controls.Basic
import ui.controlPoint 3.14
import app
import velControls

// One button per kind the controller may add; the kind that the next click
// on the image adds is highlighted.
Rectangle {
    id: root

    required property bool relatedFilterActive
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    // Only macOS keyboards call the key Option.
    readonly property string altModifierString: Qt.platform.os === "osx" || Qt.platform.os === "macos" ? "Option" : "Alt"
    readonly property bool isNLaAddingSupported: localAdjustmentsController.isNeutralLaAddingSupported()
    readonly property string icons: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/"

    // Icon, hovered icon, objectName and tooltip of an adding button.
    function buttonOf(kind) {
        switch (Number(kind)) {
        case LATypes.PositivePoint:
            return { icon: "Icon-ControlPoint.svg", hover: "Icon-ControlPoint-Hover.svg", name: "AddCP",
                     tip: qsTr("Add Control Point (%1)").arg(Shortcuts.enableAddingCPs.nativeText) }
        case LATypes.NeutralPoint:
            return { icon: "Icon-NeutralPoint.svg", hover: "Icon-NeutralPoint-Hover.svg", name: "AddNCP",
                     tip: qsTr("Add Neutral Control Point") }
        case LATypes.NegativePoint:
            return { icon: "Icon-NeutralPoint.svg", hover: "Icon-NeutralPoint-Hover.svg", name: "AddNegativeCP",
                     tip: "" }
        case LATypes.PositiveLine:
        case LATypes.AxialLine:
            return { icon: "Icon-ControlLine.svg", hover: "Icon-ControlLine-Hover.svg", name: "AddLP",
                     tip: root.isNLaAddingSupported
                          ? qsTr("Add Control Line (hold %1 to add neutral)").arg(root.altModifierString)
                          : qsTr("Add Control Line (%1)").arg(Shortcuts.enableAddingCLs.nativeText) }
        case LATypes.NeutralLine:
            return { icon: "Icon-NeutralLine.svg", hover: "Icon-NeutralLine-Hover.svg", name: "AddNLP",
                     tip: qsTr("Add Neutral Control Line") }
        case LATypes.EllipticalPoint:
            return { icon: "Icon-Ellipse-ControlPoint.svg", hover: "Icon-Ellipse-ControlPoint-Hover.svg",
                     name: "AddEllipseCP",
                     tip: root.isNLaAddingSupported
                          ? qsTr("Add Control Point (hold %1 to add neutral)").arg(root.altModifierString)
                          : qsTr("Add Control Point") }
        case LATypes.PositivePolygon:
            return { icon: "icon-polygon-shape.svg", hover: "icon-polygon-shape-hover.svg", name: "AddCPolygon",
                     tip: root.isNLaAddingSupported
                          ? qsTr("Add Control Polygon (hold %1 to add neutral)").arg(root.altModifierString)
                          : qsTr("Add Control Polygon") }
        case LATypes.LuminosityMask:
            return { icon: "luminosity-mask.svg", hover: "luminosity-mask.svg", name: "AddLumask",
                     tip: root.isNLaAddingSupported
                          ? qsTr("Add Luminosity Mask (hold %1 to add neutral)").arg(root.altModifierString)
                          : qsTr("Add Luminosity Mask") }
        }
        return { icon: "", hover: "", name: "", tip: "" }
    }

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    color: Constants.colorDarkGrey2
    radius: Geometry.localAdjustmentsManager.addControlPointButtonRadius
    border.width: Geometry.localAdjustmentsManager.addControlPointButtonBorderWidth
    border.color: Constants.colorMediumGrey

    Row {
        spacing: Constants.zeroSpacing

        Repeater {
            id: kinds
            model: root.localAdjustmentsController.supportedTypes

            Row {
                id: entry

                required property var modelData
                required property int index
                readonly property var look: root.buttonOf(modelData)
                readonly property bool chosen: root.relatedFilterActive
                                               && root.localAdjustmentsController.addingLocalAdjustment == modelData

                Rectangle {
                    visible: entry.index > 0
                    width: Geometry.localAdjustmentsManager.addControlPointButtonBorderWidth
                    height: Geometry.localAdjustmentsManager.addControlPointButtonHeight
                    color: Constants.colorMediumGrey
                }

                SvgImage {
                    objectName: entry.look.name + "Background"
                    width: Geometry.localAdjustmentsManager.addControlPointButtonWidth
                    height: Geometry.localAdjustmentsManager.addControlPointButtonHeight
                    source: !entry.chosen ? ""
                          : kinds.count === 1 ? "qrc:/app/res/images/buttons/background-button-tools-hover.svg"
                          : entry.index === 0 ? root.icons + "ButtonLeft-Hover.svg"
                          : entry.index === kinds.count - 1 ? root.icons + "ButtonRight-Hover.svg"
                          : root.icons + "ButtonCenter-Hover.svg"

                    VelButton {
                        id: button
                        objectName: entry.look.name
                        anchors.fill: parent
                        hoverEnabled: true
                        state: ""
                        background: Item {}
                        icon.source: entry.look.icon === "" ? ""
                                   : root.icons + (button.hovered ? entry.look.hover : entry.look.icon)
                        icon.width: Geometry.localAdjustmentsManager.addControlPointButtonIconSize
                        icon.height: Geometry.localAdjustmentsManager.addControlPointButtonIconSize

                        VelDeferredToolTip {
                            text: entry.look.tip
                            shown: button.hovered && text !== ""
                        }

                        onClicked: {
                            root.localAdjustmentsController.deselectAllLocalAdjustments()
                            root.localAdjustmentsController.addingLocalAdjustment = entry.modelData
                        }
                    }
                }
            }
        }
    }
}
