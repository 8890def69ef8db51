import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// A caption bar of the right panel, with a lock icon before the caption.
Rectangle {
    id: root

    property alias text: caption.text
    property bool visibleIcon: true

    color: Constants.colorEerieBlack
    implicitHeight: Geometry.filterSectionHeader.height

    RowLayout {
        anchors.fill: parent

        SvgImage {
            Layout.preferredWidth: Geometry.filterSectionHeader.lockerIconSize
            Layout.preferredHeight: Geometry.filterSectionHeader.lockerIconSize
            Layout.margins: Geometry.filterSectionHeader.lockerIconMargin
            // Keeps its place while empty.
            source: root.visibleIcon ? "qrc:/app/res/images/rightPanel/icon-lock.svg" : ""
        }

        Label {
            id: caption
            objectName: "filterSectionHeaderText"
            Layout.fillWidth: true
            font.pixelSize: Geometry.sectionSwitch.rightPanelFontPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGray5
            verticalAlignment: Text.AlignVCenter
        }
    }
}
