import QtQuick
import app
import multi_app

// The thin vertical divider of the line under the filmstrip.
Rectangle {
    color: Constants.colorMediumGrey
    width: HdrGeometry.separator.width
    anchors.top: parent ? parent.top : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.topMargin: HdrGeometry.separator.margins
    anchors.bottomMargin: HdrGeometry.separator.margins
}
