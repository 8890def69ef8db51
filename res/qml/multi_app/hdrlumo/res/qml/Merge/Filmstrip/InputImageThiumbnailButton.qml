import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import multi_app

// One bracket's thumbnail: a white frame while hovered, an amber frame and
// a ghost sign while it is the reference of ghost reduction. The frames hug
// the painted picture. Lives in a row of the input images model.
Button {
    id: root

    property bool antiGhostingEnabled: true
    property bool isAntiGhostingReference: false
    readonly property bool __referenceShown: antiGhostingEnabled && isAntiGhostingReference
    readonly property real __paintedWidth: picture.paintedWidth > 0 ? picture.paintedWidth : width
    readonly property real __paintedHeight: picture.paintedHeight > 0 ? picture.paintedHeight : height

    width: HdrGeometry.filmstrip.imageWidth
    height: HdrGeometry.filmstrip.imageHeight
    padding: Constants.zeroSpacing
    verticalPadding: Constants.zeroSpacing
    horizontalPadding: Constants.zeroSpacing
    hoverEnabled: true
    background: null

    contentItem: VelImage {
        id: picture
        objectName: "thumbnailImage"
        sourceSize: Qt.size(HdrGeometry.filmstrip.imageWidth, HdrGeometry.filmstrip.imageHeight)
        fillMode: Image.PreserveAspectFit
        imageProviderPath: "image://mergeInputImageThumbnail/"
        imageSource: index + "/" + inputIndex
        Component.onCompleted: refresh()
    }

    Rectangle {
        objectName: "referenceFrame"
        anchors.centerIn: picture
        width: root.__paintedWidth + HdrGeometry.filmstrip.antiGhostingtTwoBorderWidth
        height: root.__paintedHeight + HdrGeometry.filmstrip.antiGhostingtTwoBorderWidth
        color: Constants.colorTransparent
        border.width: HdrGeometry.filmstrip.antiGhostingtBorderWidth
        border.color: HdrConstants.antiGhostingHighlightColor
        visible: root.__referenceShown
    }

    Rectangle {
        objectName: "hoverFrame"
        anchors.centerIn: picture
        width: root.__paintedWidth + HdrGeometry.filmstrip.highlightTwoBordersWidth
        height: root.__paintedHeight + HdrGeometry.filmstrip.highlightTwoBordersWidth
        color: Constants.colorTransparent
        border.width: HdrGeometry.filmstrip.highlightBorderWidth
        border.color: root.pressed && root.antiGhostingEnabled && !root.__referenceShown
                      ? HdrConstants.filmstripPressedHighlightColor : HdrConstants.filmstripHighlightColor
        visible: root.hovered
    }

    SvgImage {
        objectName: "ghostSign"
        source: "qrc:/multi_app/res/images/Icon-Ghost.svg"
        width: HdrGeometry.antiGhostingtIcon.width
        height: HdrGeometry.antiGhostingtIcon.height
        x: HdrGeometry.filmstrip.imageWidth - width
        y: (HdrGeometry.filmstrip.imageHeight - root.__paintedHeight) / 2
        visible: root.__referenceShown
    }
}
