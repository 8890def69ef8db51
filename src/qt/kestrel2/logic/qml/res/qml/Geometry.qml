pragma Singleton
import QtQuick

// Every layout measure of the palette's views, in pixels, by view.
QtObject {
    readonly property QtObject kestrel: QtObject {
        readonly property real toolIcon: 14
        readonly property real toolIconLeftMargin: 8
        readonly property real bottomPanelHeight: 28
        readonly property real width: 227
        readonly property real miniWidth: 52
        readonly property real contentWidth: 217
        readonly property real miniHeight: 252
        readonly property real headerHeight: 24
        readonly property real closeButtonSize: 8
        readonly property real titleIconSize: 9
        readonly property real transparentListEndHeight: 16
        readonly property real titleBarFontSize: 9
        readonly property real titleBarLogoSpacing: 4
        readonly property real titleBarButtonsSpacing: 3
        readonly property real sectionSpacing: 1
        readonly property real filtersButtonRadius: 3
        readonly property real filtersButtonBorderWidth: 1
    }
    readonly property QtObject kestrelDelegate: QtObject {
        readonly property real itemMinimizedHeight: 42
        readonly property real itemWidth: 221
        readonly property real itemSideMargin: 2
        readonly property real itemRightMargin: 1
        readonly property real shortButtonWidth: 90
        readonly property real metaPresetButtonWidth: 126
        readonly property real metaPresetIconsHeight: 14
        readonly property real metaPresetIconWidth: 14
        readonly property real secondLabel2LinesHeight: 24
        readonly property real brushButtonsTopMargin: 5
        readonly property real itemIconSize: 28
        readonly property real itemIconTopMargin: 7
        readonly property real itemIconLeftMargin: 9
        readonly property real labelFontSize: 13
        readonly property real descriptionFontSize: 10
        readonly property real tooltipFontSize: 9
        readonly property real labelTopMargin: 7
        readonly property real checkboxWidth: 10
        readonly property real checkboxHeight: 42
        readonly property real itemGridColumnSpacing: 8
        readonly property real itemGridRowSpacing: 4
        readonly property real favoritesRowTopSpacing: 6
        readonly property real filtersGridVerticalSpacing: 10
        readonly property real favoritesRowBottomSpacing: 7
        readonly property real itemGridLeftMargin: 12
        readonly property real psButtonsBottomMargin: 20
        readonly property real brushToolLeftMargin: 22
        readonly property real brushToolTopMiniMargin: 11
        readonly property real brushRadioButtonBlockSpacing: 14
        readonly property real brushButtonsLeftSpacing: 45
        readonly property real brushButtonsLeftMiniSpacing: 10
        readonly property real brushButtonsLeftMiniMargin: 12
        readonly property real brushToolIconSize: 20
        readonly property real brushToolMiniRowSpacing: 7
        readonly property real favoritesButtonRowHeight: 11
        readonly property real favoritesSplitterWidth: 1
        readonly property real lastEditIconLeftMargin: 6
        readonly property real questionIconSize: 12
        readonly property real questionIconLeftMargin: 14
        readonly property real closeHelpButtonSize: 8
        readonly property real closeHelpButtonRightMargin: 3
        readonly property real helpTextLeftMargin: 40
        readonly property real helpTextTopMargin: 6
        readonly property real helpTextBottomMargin: 10
        readonly property real helpTextWidth: 151
        readonly property real helpButtonLeftMargin: 4
        readonly property real helpButtonTopMargin: 2
        readonly property real helpButtonSize: 10
        readonly property real checkboxIconSize: 8
        readonly property real twoLinesTextImplicitWidth: 165
    }
    readonly property QtObject inAppMessage: QtObject {
        readonly property real textMargin: 10
        readonly property real mailIconWidth: 22
        readonly property real mailIconHeight: 22
        readonly property real mailIconSideMargin: 7
        readonly property real indicatorWidth: 4
        readonly property real indicatorWidthMini: 2
        readonly property real indicatorLeftMargin: 2
        readonly property real sideMargin: 3
        readonly property real captionFontSize: 10
        readonly property real messageFontSize: 9
        readonly property real minimizedHeight: 41
        readonly property real mailIconMiniLeftMargin: 7
        readonly property real mailIconMiniRightMargin: 13
    }
    readonly property QtObject splashScreen: QtObject {
        readonly property real aboutWindowWidth: 417
        readonly property real aboutWindowHeight: 482
        readonly property real aboutWindowText1Height: 21
        readonly property real aboutWindowText1Y: 203
        readonly property real aboutWindowText1FontSize: 18
        readonly property real aboutWindowText2FontSize: 37
        readonly property real aboutWindowText2Height: 44
        readonly property real aboutWindowText2RSize: 22
        readonly property real aboutWindowText7Y: 376
        readonly property real aboutWindowText7X: 95
        readonly property real aboutWindowText7FontSize: 11
        readonly property real aboutWindowText7Width: 228
        readonly property real acknowledgmentsLinkY: 405
        readonly property real aboutWindowText2SideMargin: 36
    }
    readonly property QtObject closeWarning: QtObject {
        readonly property real width: 320
        readonly property real margin: 16
    }
    readonly property QtObject psButton: QtObject {
        readonly property real fontSize: 9
        readonly property real height: 18
        readonly property real width: 49
        readonly property real miniWidth: 32
    }
    readonly property QtObject kestrelBrushRadiobutton: QtObject {
        readonly property real buttonSize: 28
        readonly property real iconSize: 13
    }
    readonly property QtObject velButton: QtObject {
        readonly property real kestrelHeight: 18
        readonly property real kestrelFont: 9
        readonly property real kestrelLeftMargin: 9
    }
    readonly property QtObject kestrelSettings: QtObject {
        readonly property real width: 500
        readonly property real height: 397
        readonly property real headerHeight: 26
        readonly property real headerSideMargin: 25
        readonly property real headerTopMargin: 17
        readonly property real lineHeight: 1
        readonly property real bottomMargin: 63
        readonly property real buttonsBottomMargin: 17
        readonly property real buttonsSpacing: 15
        readonly property real buttonsRowWidth: 191
        readonly property real buttonHeight: 26
        readonly property real buttonWidth: 88
        readonly property real buttonFontSize: 12
        readonly property real labelFontSize: 12
        readonly property real lineTopMargin: 4
        readonly property real headingFontSize: 13
        readonly property real gridRowSpacing: 23
        readonly property real gridtopMargin: 18
        readonly property real gridBottomMargin: 163
        readonly property real b1TopMargin: 19
        readonly property real b1Height: 25
        readonly property real checkboxSize: 14
        readonly property real filtersHeaderTopMargin: 20
    }
    readonly property QtObject psCombobox: QtObject {
        readonly property real buttonFontSize: 12
        readonly property real iconSize: 14
        readonly property real labelLeftMargin: 17
        readonly property real borderWidth: 1
        readonly property real delegateHeight: 19
        readonly property real fontSize: 12
    }
    readonly property QtObject labeledCombobox: QtObject {
        readonly property real labelHeight: 22
        readonly property real width: 227
        readonly property real comboboxLeftMargin: 223
        readonly property real labelWidth: 180
        readonly property real labelFontSize: 12
    }
    readonly property QtObject progressBar: QtObject {
        readonly property real height: 8
        readonly property real innerHeight: 6
        readonly property real borderSize: 1
    }
    readonly property QtObject progressBarWindow: QtObject {
        readonly property real height: 55
        readonly property real width: 214
        readonly property real progressBarWidth: 167
        readonly property real progressBarMargin: 13
        readonly property real borderSize: 1
        readonly property real textWidth: 194
        readonly property real textHeight: 15
        readonly property real textTopMargin: 8
        readonly property real textFontSize: 11
    }
}
