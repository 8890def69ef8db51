import QtQuick
import app

// The base of the stacked filters' section editors: a list over the
// section's items that takes the height of its content, so that the editors
// stack inside the panel's own scrolling area. Each editor brings its delegate.
ListView {
    id: root

    property int filterIndex: 0
    // The section's row in the filter model, not among the visible sections.
    property int sectionIndex: 0
    property alias elemsModel: root.model
    property string modelName: ""

    implicitHeight: contentHeight
    spacing: Geometry.slidersSection.verticalSpacing
    interactive: false
    keyNavigationEnabled: false
    // Draws no highlight: the view's own would otherwise slide after the
    // current row, a frame at a time, whenever that row changes size.
    highlightFollowsCurrentItem: false
}
