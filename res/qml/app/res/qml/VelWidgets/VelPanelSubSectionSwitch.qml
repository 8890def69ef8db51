import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The header of a sub-section: chevron, title and a slot for one control.
// Its state is remembered under the objectName, but only the user's clicks
// change what is stored.
CheckBox {
    id: root

    property bool defaultChecked: true
    default property alias content: placeholder.children
    property alias placeHolderWidth: placeholder.width

    leftPadding: Geometry.subSectionSwitch.leftMargin
    implicitHeight: Geometry.subSectionSwitch.height
    background: null
    checked: Settings.getSectionCheckedState(objectName, defaultChecked)

    onClicked: Settings.setSectionCheckedState(objectName, checked)

    indicator: SvgImage {
        anchors.left: parent.left
        anchors.leftMargin: Geometry.subSectionSwitch.leftMargin
        anchors.verticalCenter: parent.verticalCenter
        width: Geometry.subSectionSwitch.arrowButtonSize
        height: Geometry.subSectionSwitch.arrowButtonSize
        source: root.checked ? "qrc:/app/res/images/icon-chevron-down-small.svg"
                             : "qrc:/app/res/images/icon-chevron-right-small.svg"
    }

    contentItem: Item {
        Label {
            id: title
            objectName: "sectionText"
            anchors.left: parent.left
            anchors.leftMargin: Geometry.subSectionSwitch.labelMargin + Geometry.subSectionSwitch.arrowButtonSize
            anchors.right: placeholder.left
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Geometry.subSectionSwitch.fontPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.text
            elide: Text.ElideRight

            VelDeferredToolTip {
                text: root.text
                fontPixelSize: title.font.pixelSize
                fontFamily: title.font.family
                shown: root.hovered && title.truncated
            }
        }

        Item {
            id: placeholder
            anchors.right: parent.right
            anchors.rightMargin: Geometry.subSectionSwitch.rightMargin
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
