import QtQuick
import InAppMessageDescription
import kestrel2.logic

// The bar at the strip's left edge, coloured by the message's importance.
Rectangle {
    id: indicator
    property int priorityLevel: ImportanceLevel.IMPORTANCE_MEDIUM

    states: [
        State {
            name: "Low"
            when: indicator.priorityLevel === ImportanceLevel.IMPORTANCE_LOW
            PropertyChanges { target: indicator; color: Constants.colorWhite }
        },
        State {
            name: "Medium"
            when: indicator.priorityLevel === ImportanceLevel.IMPORTANCE_MEDIUM
            PropertyChanges { target: indicator; color: Constants.colorVelYellow }
        },
        State {
            name: "High"
            when: indicator.priorityLevel === ImportanceLevel.IMPORTANCE_HIGH
            PropertyChanges { target: indicator; color: Constants.colorTomato }
        }
    ]
}
