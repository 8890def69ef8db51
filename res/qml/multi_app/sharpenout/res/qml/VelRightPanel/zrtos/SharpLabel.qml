import QtQuick
import QtQuick.Layouts
import app
import velControls

// The name before a drop-down of the sharpening sections.
LabelWithTooltip {
    Layout.leftMargin: Geometry.slidersSection.leftMargin
    Layout.preferredWidth: Geometry.dropDownSectionList.labelWidth
    Layout.alignment: Qt.AlignVCenter
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    color: Constants.colorWhite
    font.pixelSize: Geometry.slidersSection.textPixelSize
    font.family: Fonts.defaultFontName
    elide: Text.ElideRight
    tooltipText: text
}
