import app
import velControls

// The question-mark button that opens and closes an explanation panel.
VelCheckBox {
    id: root

    objectName: "tooltipCheckbox"
    checked: false
    implicitWidth: Geometry.tooltipSection.buttonSize
    implicitHeight: Geometry.tooltipSection.buttonSize

    indicator: SvgImage {
        x: 0
        y: 0
        width: Geometry.defaultCheckBoxSize
        height: Geometry.defaultCheckBoxSize
        source: root.hovered ? "qrc:/app/res/images/Icon-QuestionMark-white.svg"
                             : root.checked ? "qrc:/app/res/images/Icon-QuestionMark-yellow.svg"
                                            : "qrc:/app/res/images/Icon-QuestionMark-grey.svg"
    }
}
