import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The display-mode drop-down: which rendering of the preview is shown. The
// rows and their effect are the display-mode controller's.
RowLayout {
    id: section

    property alias labelVisibility: label.visible

    Label {
        id: label
        text: qsTr("Mode")
        Layout.alignment: Qt.AlignVCenter
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.toolBar.fontSize
        font.family: Fonts.defaultFontName
    }

    ComboBox {
        id: box
        objectName: "modeButtonComboBox"

        readonly property var modes: DisplayModeController.model
        readonly property var current: modes ? modes.get(modes.currentIndex) : ({})

        model: modes
        currentIndex: modes ? modes.currentIndex : -1
        textRole: "modeName"
        implicitWidth: Geometry.toolBar.modeComboBoxWidth
        implicitHeight: Geometry.toolBar.modeComboBoxHeight
        Layout.preferredWidth: Geometry.toolBar.modeComboBoxWidth
        Layout.preferredHeight: Geometry.toolBar.modeComboBoxHeight
        rightPadding: 0
        background: Item {}

        indicator: SvgImage {
            width: Geometry.toolBar.comboBoxArrowsSize
            height: Geometry.toolBar.comboBoxArrowsSize
            anchors.verticalCenter: box.verticalCenter
            anchors.right: box.right
            anchors.rightMargin: Geometry.toolBar.comboBoxArrowsRightMargin
            source: box.popup.visible || box.hovered ? "qrc:/app/res/images/icons-toolbar/DropDownArrowsPressed.svg"
                                                     : "qrc:/app/res/images/icons-toolbar/DropDownArrowsActive.svg"
        }

        contentItem: VelEditableTextButtonWithIcon {
            id: modeButton
            objectName: "modeButton"
            checkable: false
            label.enabled: false
            labelText: box.current.labelText !== undefined ? box.current.labelText : ""
            // A row without a box icon shows its mode icon, larger (a plain
            // mode has neither and shows its short text). Bound, not a
            // state: the button's own states follow hover and focus.
            readonly property bool modeIconUsing: !box.current.comboBoxIcon
            icon.source: modeIconUsing ? (box.current.modeIcon !== undefined ? box.current.modeIcon : "")
                                       : box.current.comboBoxIcon
            icon.width: modeIconUsing ? Geometry.colorModeButtonGroup.rgbButtonIconSize : Geometry.toolBar.comboBoxIconSize
            icon.height: modeIconUsing ? Geometry.colorModeButtonGroup.rgbButtonIconSize : Geometry.toolBar.comboBoxIconSize
            icon.color: Constants.colorTransparent
            onPressed: box.popup.visible ? box.popup.close() : box.popup.open()

            VelToolTip {
                text: box.current.modeName !== undefined ? box.current.modeName : ""
                textFormat: Text.PlainText
                visible: modeButton.hovered && text !== ""
            }
        }

        popup: Popup {
            id: popup
            y: box.height + Geometry.toolBar.comboboxPopupY
            topPadding: Geometry.toolBar.comboBoxTopPadding
            bottomPadding: Geometry.toolBar.comboBoxBottomPadding
            leftPadding: Geometry.toolBar.comboBoxLeftPadding
            rightPadding: Geometry.modeSection.popupRightPadding
            width: Geometry.toolBar.comboBoxPopupWidth

            contentItem: ListView {
                interactive: false
                implicitHeight: contentHeight
                implicitWidth: contentItem.childrenRect.width
                model: box.delegateModel
                section.property: "subSection"
                section.criteria: ViewSection.FullString
                section.delegate: Item {
                    required property string section
                    objectName: "modeSeparator"
                    // The first group needs no line above it when its key is empty.
                    visible: !(section === "" && box.modes && box.modes.get(0).subSection === "")
                    width: Geometry.toolBar.comboBoxSeparatorWidth
                    height: visible ? Geometry.toolBar.comboBoxSeparatorHeight : 0
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: Geometry.toolBar.comboBoxSeparatorLineHeight
                        color: Constants.colorMediumGrey
                    }
                }
            }

            background: Rectangle {
                objectName: "modeMenuBackground"
                color: Constants.colorEerieBlack
                border.width: Geometry.defaultBorderWidth
                border.color: Constants.colorMediumGrey
                radius: Geometry.toolBar.comboboxPopupWindowRadius
            }
        }

        delegate: ItemDelegate {
            id: row

            required property int index
            required property int mode
            required property string modeName
            required property string modeIcon

            readonly property bool isCurrent: index === box.currentIndex

            padding: Constants.zeroSpacing
            hoverEnabled: true
            background: Item {}

            contentItem: Item {
                implicitHeight: Geometry.toolBar.comboBoxElementHight
                implicitWidth: rowContent.implicitWidth

                Rectangle {
                    width: Geometry.toolBar.comboBoxBulletSize
                    height: Geometry.toolBar.comboBoxBulletSize
                    radius: Geometry.toolBar.comboBoxBulletSize
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: rowContent.left
                    anchors.rightMargin: Geometry.modeSection.bulletSpace
                    color: row.isCurrent ? Constants.colorWhite : Constants.colorTransparent
                }

                RowLayout {
                    id: rowContent
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Geometry.modeSection.spacing

                    SvgImage {
                        visible: row.modeIcon !== ""
                        source: row.modeIcon
                        Layout.preferredWidth: Geometry.modeSection.imageSize
                        Layout.preferredHeight: Geometry.modeSection.imageSize
                    }
                    Label {
                        objectName: "modeName" + text
                        text: row.modeName
                        textFormat: Text.PlainText
                        Layout.leftMargin: row.modeIcon !== "" ? 0 : Geometry.modeSection.spacing
                        font.pixelSize: Geometry.toolBar.comboBoxFontSize
                        font.family: Fonts.defaultFontName
                        color: row.hovered || row.isCurrent ? Constants.colorWhite : Constants.colorLightGrey
                    }
                }
            }

            onClicked: DisplayModeController.setMode(mode)
            // The widest row fits with a margin on either side of its text.
            Component.onCompleted: popup.width = Math.max(popup.width, implicitContentWidth + popup.leftPadding
                                                                           + popup.rightPadding)
        }
    }
}
