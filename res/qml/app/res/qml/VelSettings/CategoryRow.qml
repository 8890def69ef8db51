import QtQuick
import app
import velControls

// One category of the settings list: a check box that shows or hides it.
VelCheckBox {
    id: root

    required property var model
    required property string tagName
    required property bool isHidden

    objectName: "categoryRow-" + tagName
    text: tagName
    textColor: Constants.colorWhite
    font.family: Fonts.defaultFontName
    font.pixelSize: Geometry.categorySection.fontSize
    checked: !isHidden
    onToggled: root.model.isHidden = !checked
}
