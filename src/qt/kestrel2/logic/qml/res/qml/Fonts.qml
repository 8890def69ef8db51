pragma Singleton
import QtQuick

// The palette's default font family.
QtObject {
    readonly property bool isWindows: Qt.platform.os === "windows"
    readonly property string defaultFontName: isWindows ? "Segoe UI" : "HelveticaNeue"
}
