import app
import QtQuick.Controls.Basic
import velControls

// The refresh arrow that resets a panel section; its owner shows it.
Button {
    objectName: "resetButton"
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    visible: false

    background: SvgImage {
        source: "qrc:/app/res/images/icon-refresh.svg"
    }
}
