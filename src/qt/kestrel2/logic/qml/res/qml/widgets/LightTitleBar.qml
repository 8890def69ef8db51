import QtQuick
import kestrel2.logic

// The light grey header of the preferences window, with its centred label.
// A rectangle's vertical gradient: every scene graph draws it, the software
// renderer of machines without OpenGL too.
Rectangle {
    property alias label: labelText.text

    height: Geometry.kestrelSettings.headerHeight
    gradient: Gradient {
        GradientStop { position: 0.0; color: Constants.colorPsHeaderGradientStart }
        GradientStop { position: 1.0; color: Constants.colorPsHeaderGradientStop }
    }

    Text {
        id: labelText
        anchors.centerIn: parent
        color: Constants.colorDropDownListBackground
        font.pixelSize: Geometry.kestrelSettings.headingFontSize
        font.family: Fonts.defaultFontName
    }
}
