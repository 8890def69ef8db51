import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The current category's name with the buttons to its neighbours.
RowLayout {
    id: root

    readonly property ButtonGroup group: ButtonGroup {
        exclusive: true
        onCheckedButtonChanged: {
            if (checkedButton)
                root.checkedIndexChanged(checkedButton.indexInModel)
        }
    }
    property string currentName: ""

    signal previous
    signal next
    signal checkedIndexChanged(int row)

    LabelWithTooltip {
        id: label
        objectName: "categoriesNavigatorName"
        Layout.preferredWidth: Geometry.categorySection.sectionWidth - 3 * Geometry.categoriesManagement.btnSize
        text: root.currentName
        color: Constants.colorVelYellow
        font.pixelSize: Geometry.fontPixelSize
        font.family: Fonts.defaultFontName
        verticalAlignment: Text.AlignVCenter
        tooltipVisible: hovered && truncated
    }

    Item {
        Layout.fillWidth: true
    }

    VelSvgButton {
        objectName: "categoriesPrevious"
        Layout.preferredWidth: Geometry.categoriesManagement.btnSize
        Layout.preferredHeight: Geometry.categoriesManagement.btnSize
        backgroundImageInitial: "qrc:/app/res/images/buttons/icon-arrow-left-circle-fill.svg"
        backgroundImageHovered: "qrc:/app/res/images/buttons/icon-arrow-left-circle-fill-selected.svg"
        onClicked: root.previous()
    }

    VelSvgButton {
        objectName: "categoriesNext"
        Layout.preferredWidth: Geometry.categoriesManagement.btnSize
        Layout.preferredHeight: Geometry.categoriesManagement.btnSize
        backgroundImageInitial: "qrc:/app/res/images/buttons/icon-arrow-right-circle-fill.svg"
        backgroundImageHovered: "qrc:/app/res/images/buttons/icon-arrow-right-circle-fill-selected.svg"
        onClicked: root.next()
    }
}
