import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// One category tile: its star, its name and its menu.
AbstractButton {
    id: root

    property int categoryId
    property int indexInModel
    property alias currentCategoryId: options.currentCategoryId
    property alias name: categoryName.text
    property alias favorite: favoriteStar.checked

    signal favoriteClicked

    checkable: false
    hoverEnabled: true

    background: Rectangle {
        id: background
        objectName: "categoryBackground"
        anchors.fill: parent
        radius: Geometry.categorySection.radius
        color: root.checked ? Constants.colorMediumGrey3 : Constants.colorBlack
        border.width: 1
        border.color: root.checked ? Constants.colorVelYellow
                                   : (root.hovered ? Constants.colorWhite : Constants.colorTransparent)
    }

    contentItem: RowLayout {
        spacing: 0

        FavoriteButton {
            id: favoriteStar
            objectName: "favoriteButton"
            Layout.leftMargin: Geometry.categorySection.rowSpacing
            Layout.preferredWidth: Geometry.categorySection.smallIconSize
            Layout.preferredHeight: Geometry.categorySection.smallIconSize
            Layout.alignment: Qt.AlignVCenter
            checkable: false
            onClicked: root.favoriteClicked()
        }

        LabelWithTooltip {
            id: categoryName
            objectName: "categoryName"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: Geometry.categorySection.textPadding
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.categorySection.fontSize
            font.family: Fonts.defaultFontName
            font.bold: root.checked
            color: Constants.colorWhite
            enableMouseArea: false
            tooltipVisible: root.hovered && truncated
        }

        CategoriesKebabMenu {
            id: options
            objectName: "optionsButton"
            Layout.rightMargin: Geometry.categorySection.rowSpacing
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Geometry.categorySection.iconSize
            Layout.preferredHeight: Geometry.categorySection.iconSize
        }
    }
}
