import app
import QtQuick
import QtQuick.Layouts
import InstantHelpID 1.0
import SimpleHoverHandler 1.0

// A hover area that makes its topic the instant-help panel's; leaving it
// clears the topic only while the topic is still its own.
SimpleHoverHandler {
    id: root

    property int hoverId: InstantHelpID.Invalid

    objectName: (parent ? parent.objectName : "") + "InstantHelp"
    visible: InstantHelpController.available

    onHoverEnter: InstantHelpController.currentID = hoverId
    onHoverLeave: {
        if (InstantHelpController.currentID === hoverId)
            InstantHelpController.currentID = InstantHelpID.Invalid
    }
}
