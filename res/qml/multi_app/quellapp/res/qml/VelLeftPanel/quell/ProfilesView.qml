import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app
import velControls
import multi_app

// The profile list; pressing a row applies its profile. The list is as high
// as its rows: the left panel scrolls.
ListView {
    id: root

    property var fileNameHighlightPattern: undefined

    objectName: "profilesView"
    clip: true
    height: contentHeight
    implicitHeight: contentHeight
    interactive: false
    // Draws no highlight: the view's own would otherwise slide after the
    // current row, a frame at a time, whenever that row changes size.
    highlightFollowsCurrentItem: false
    model: ProfilesController.model

    ScrollBar.vertical: VelScrollBar {
        visible: root.contentHeight > root.height
    }

    delegate: Button {
        id: row

        required property int index
        required property string fileName
        required property string path
        required property bool isFavorite
        required property var categoryIds
        required property var model

        objectName: "profile_" + fileName
        width: root.width
        height: QuellGeometry.leftPanel.profileHeight
        // From the row's fixed height, not from `height`: the button's implicit
        // height, which `height` starts from, is made of its insets.
        topInset: QuellGeometry.leftPanel.profileHeight - Geometry.horizontalLineHeight
        leftInset: 0
        rightInset: QuellGeometry.leftPanel.listRightMargin
        bottomInset: 0
        topPadding: 0
        leftPadding: 0
        rightPadding: QuellGeometry.leftPanel.listRightMargin
        bottomPadding: Geometry.horizontalLineHeight
        hoverEnabled: true
        background: VelHorizontalLine {}
        onClicked: NoiseMeasureController.applyProfile(path)

        contentItem: RowLayout {
            spacing: QuellGeometry.leftPanel.profileSpacing

            FavoriteButton {
                Layout.leftMargin: QuellGeometry.leftPanel.favoriteLeftMargin
                Layout.preferredWidth: Geometry.previewSection.favoriteButtonSize
                Layout.preferredHeight: Geometry.previewSection.favoriteButtonSize
                checked: row.isFavorite
                onClicked: row.model.isFavorite = !row.isFavorite
            }
            LabelWithTooltipAndHighlight {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: row.hovered ? Constants.colorWhite : Constants.colorLightGrey
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.filterElement.fontSize
                verticalAlignment: Text.AlignVCenter
                text: row.fileName
                tooltipText: row.path
                highlightPattern: root.fileNameHighlightPattern
            }
            VelButtonWithPressAnimation {
                objectName: "removeProfile"
                Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
                Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
                visible: row.hovered
                defaultIconPath: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-remove.svg"
                hoveredIconPath: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-remove-hover.svg"
                tooltipText: qsTr("Click to delete this profile")
                onClicked: ProfilesController.removeProfile(row.index)
            }
            UpdateInclusionIntoCategoryKebabMenu {
                currentCategoriesIds: row.categoryIds
                onCurrentCategoriesIdsChanged: if (currentCategoriesIds !== row.categoryIds)
                                                   row.model.categoryIds = currentCategoriesIds
            }
        }
    }
}
