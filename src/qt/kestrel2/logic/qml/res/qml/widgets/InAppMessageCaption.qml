import QtQuick
import InAppMessageDescription
import kestrel2.logic

// The message's caption, coloured by its importance.
Text {
    id: caption
    property int priorityLevel: ImportanceLevel.IMPORTANCE_MEDIUM

    font.pixelSize: Geometry.inAppMessage.captionFontSize
    font.family: Fonts.defaultFontName
    verticalAlignment: Text.AlignBottom
    wrapMode: Text.WordWrap
    textFormat: Text.RichText

    states: [
        State {
            name: "Low"
            when: caption.priorityLevel === ImportanceLevel.IMPORTANCE_LOW
            PropertyChanges { target: caption; color: Constants.colorWhite }
        },
        State {
            name: "Medium"
            when: caption.priorityLevel === ImportanceLevel.IMPORTANCE_MEDIUM
            PropertyChanges { target: caption; color: Constants.colorVelYellow }
        },
        State {
            name: "High"
            when: caption.priorityLevel === ImportanceLevel.IMPORTANCE_HIGH
            PropertyChanges { target: caption; color: Constants.colorTomato }
        }
    ]
}
