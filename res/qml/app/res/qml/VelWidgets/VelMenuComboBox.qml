import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import InstantHelpID 1.0
import app
import velControls

// An icon button that opens a short list of commands. Each model row gives
// its text, the function a click runs and, optionally, whether it is enabled
// and its help topic. The entries exist only while the list is open.
ComboBox {
    id: root

    property alias menuPopupY: menuPopup.y
    property int menuPopupXDefaultOffset: 0
    property alias menuPopupWidth: menuPopup.width
    property real menuPopupMaxShift: 0
    property string iconSource: Qt.resolvedUrl("qrc:/app/res/images/icons-toolbar/icon-toolbar-drop-down-arrows.svg")
    property string iconSourceHovered: Qt.resolvedUrl(
                                           "qrc:/app/res/images/icons-toolbar/icon-toolbar-dropdown-list-selected.svg")
    property bool menuMustBeOpenedAtRightOfIcon: false
    property real menuTextFontSize: Geometry.toolBar.comboBoxFontSize

    // The list's x for a list of that width: right of the icon, or left of
    // the reference offset, shifted by at most menuPopupMaxShift when set.
    function popupX(listWidth) {
        if (menuMustBeOpenedAtRightOfIcon)
            return arrowsIcon.width
        const shift = menuPopupMaxShift !== 0 ? Math.min(listWidth, menuPopupMaxShift) : listWidth
        return menuPopupXDefaultOffset - shift
    }

    hoverEnabled: true

    indicator: SvgImage {
        id: arrowsIcon
        objectName: "arrowsIcon"
        width: Geometry.toolBar.comboBoxArrowsSize
        height: Geometry.toolBar.comboBoxArrowsSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        source: menuPopup.visible || root.hovered ? root.iconSourceHovered : root.iconSource
    }

    background: Rectangle {
        color: Constants.colorTransparent
    }

    popup: Popup {
        id: menuPopup

        rightMargin: Geometry.scrollBarWidth
        topPadding: Geometry.menuComboBox.comboBoxVerticalPadding
        bottomPadding: Geometry.menuComboBox.comboBoxVerticalPadding
        leftPadding: Geometry.menuComboBox.comboBoxLeftPadding

        contentItem: ListView {
            id: listView

            interactive: false
            implicitHeight: contentHeight
            implicitWidth: {
                let widest = 0
                for (let i = 0; i < contentItem.children.length; ++i)
                    widest = Math.max(widest, contentItem.children[i].implicitWidth)
                return widest
            }
            model: menuPopup.visible ? root.delegateModel : null
        }

        background: VelDarkBackground {
            onWidthChanged: menuPopup.x = root.popupX(width)
        }

        // Also when a fixed width never changes.
        onAboutToShow: x = root.popupX(background.width)
    }

    delegate: ItemDelegate {
        id: myItemDelegate

        // The row's function, when it has one, decides.
        readonly property bool __rowEnabled: model.menuEnabled ? model.menuEnabled() : true

        implicitHeight: Geometry.toolBar.comboBoxElementHight
        implicitWidth: entryLabel.implicitWidth + leftPadding + rightPadding
        width: ListView.view ? Math.max(ListView.view.width, implicitWidth) : implicitWidth
        enabled: __rowEnabled
        hoverEnabled: true

        contentItem: RowLayout {
            anchors.fill: parent
            spacing: Constants.zeroSpacing

            Label {
                id: entryLabel
                objectName: String(model.itemText).replace(/ /g, "")
                text: model.itemText
                textFormat: Text.PlainText
                font.pixelSize: root.menuTextFontSize
                font.family: Fonts.defaultFontName
                Layout.alignment: Qt.AlignVCenter
                color: !myItemDelegate.enabled ? Constants.colorMediumGrey
                                               : myItemDelegate.hovered ? Constants.colorWhite
                                                                        : Constants.colorLightGrey
            }
        }

        background: Rectangle {
            color: Constants.colorTransparent
        }

        onClicked: {
            if (model.menuAction)
                model.menuAction(index)
        }

        onHoveredChanged: {
            if (!InstantHelpController.available)
                return
            if (hovered) {
                if (model.iHElementID !== undefined)
                    InstantHelpController.currentID = model.iHElementID
            } else {
                InstantHelpController.currentID = InstantHelpID.Invalid
            }
        }
    }
}
