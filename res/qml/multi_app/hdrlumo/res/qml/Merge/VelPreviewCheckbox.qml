import QtQuick
import velControls

// The eye toggle of the chromatic-aberration preview.
VelCheckBox {
    id: root

    objectName: "previewCheckbox"
    checked: false
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    text: ""

    indicator: SvgImage {
        width: 20
        height: 20
        source: root.hovered ? "qrc:/multi_app/res/images/icon-toolbar-preview-hover.svg"
              : root.checked ? "qrc:/multi_app/res/images/icon-toolbar-preview-enabled.svg"
              : "qrc:/multi_app/res/images/icon-toolbar-preview-disabled.svg"
    }
}
