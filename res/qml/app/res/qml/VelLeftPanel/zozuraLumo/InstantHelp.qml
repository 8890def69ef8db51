import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import InstantHelpID 1.0
import app
import velControls

// The help box at the foot of the panel: the title and text of the element
// under the pointer. A long text slides up once after a while; the cross
// closes the box for good, until the menu opens it again.
InstantHelpHover {
    id: root

    // Only web pages open from the help text.
    function openLink(link) {
        if (/^https:\/\/[^\s]+$/i.test(String(link)))
            Qt.openUrlExternally(link)
        else
            console.warn("Instant help: not opening " + link)
    }

    // The height the panel may squeeze the box to in a short window: the
    // rule, the header and two lines of the text, which scrolls.
    readonly property real leastHeight: Geometry.horizontalLineHeight + 2 * Geometry.instantHelp.spacing
                                        + Geometry.instantHelp.topMargin + headerRow.implicitHeight
                                        + 2 * Math.ceil(textMetrics.lineSpacing)

    hoverId: InstantHelpID.InstantHelp
    implicitHeight: Geometry.instantHelp.height
    implicitWidth: Geometry.leftSideBar.width

    FontMetrics {
        id: textMetrics
        font: label.font
    }

    ColumnLayout {
        objectName: "instantHelp"
        anchors.fill: parent
        spacing: Geometry.instantHelp.spacing

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Geometry.horizontalLineHeight
            color: Constants.colorVelYellow
        }

        RowLayout {
            id: headerRow
            spacing: 0
            Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
            Layout.rightMargin: Geometry.sectionSwitch.rightPadding + Geometry.instantHelp.crossButtonRightMarginOffset
            Layout.topMargin: Geometry.instantHelp.topMargin
            Layout.fillWidth: true

            SvgImage {
                objectName: "instantHelpHeaderIcon"
                Layout.preferredWidth: Geometry.sectionSwitch.arrowButtonSize
                Layout.preferredHeight: Geometry.sectionSwitch.arrowButtonSize
                Layout.alignment: Qt.AlignVCenter
                source: "qrc:/app/res/images/general-small-icons-icon-question-mark.svg"
            }
            Label {
                id: title
                objectName: "instantHelpHeaderText"
                Layout.fillWidth: true
                Layout.leftMargin: Geometry.instantHelp.headerSpacing
                Layout.alignment: Qt.AlignVCenter
                color: Constants.colorVelYellow
                font.pixelSize: Geometry.bottomPanel.fontSize
                font.family: Fonts.defaultFontName
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: InstantHelpController.header
            }
            AbstractButton {
                objectName: "instantHelpButtonCross"
                Layout.preferredWidth: Geometry.sectionSwitch.arrowButtonSize
                Layout.preferredHeight: Geometry.sectionSwitch.arrowButtonSize
                Layout.leftMargin: Geometry.instantHelp.crossButtonLeftMargin
                Layout.alignment: Qt.AlignVCenter
                contentItem: SvgImage {
                    source: "qrc:/app/res/images/general-small-icons-close.svg"
                }
                onClicked: InstantHelpController.show = false
            }
        }

        Item {
            id: scrollWindow
            objectName: "instantHelpScroll"
            clip: true
            // The room the header leaves; a height worked out from the
            // header's place would move the header again in the same polish.
            Layout.fillHeight: true
            Layout.preferredWidth: Geometry.instantHelp.labelWidth
            Layout.leftMargin: Geometry.instantHelp.labelLeftMargin
            Layout.rightMargin: Geometry.sectionSwitch.rightPadding

            Timer {
                id: timer
                objectName: "instantHelpScrollTimer"
                interval: Constants.instantHelpLabelScroll_ms
                repeat: false
                onTriggered: label.y += label.height - label.implicitHeight
            }

            Label {
                id: label
                objectName: "instantHelpScrollLabel"
                width: scrollWindow.width
                height: scrollWindow.height
                color: Constants.colorLightGrey
                font.pixelSize: Geometry.defaultToolTipFontSize
                font.family: Fonts.defaultFontName
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                text: InstantHelpController.message

                Behavior on y {
                    PropertyAnimation {}
                }

                onTextChanged: {
                    y = 0
                    if (implicitHeight > height)
                        timer.restart()
                    else
                        timer.stop()
                }
                onLinkActivated: (link) => root.openLink(link)
                onHoveredLinkChanged: root.changeCursor(hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor)
            }
        }
    }
}
