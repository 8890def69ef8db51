import QtQuick
import QtQuick.Controls.Basic
import QtTest
import velControls

// The check box, the eliding label and the tool tip: the object names that
// automation reads, and when a tool tip shows. That a tip stays hidden is
// checked once a tip bound to the same hover has come up after the delay.
TestCase {
    id: test
    name: "ToolTipsAndLabels"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Component {
        id: checkBoxComponent
        VelCheckBox { text: "Show the mask" }
    }
    Component {
        id: labelComponent
        LabelWithTooltip { font.pixelSize: 12 }
    }
    Component {
        id: toolTipComponent
        VelToolTip {}
    }
    // Opens after the same delay, on the same hover, as the tip under test.
    Component {
        id: sentinelComponent
        VelToolTip { text: "sentinel" }
    }

    // The tip made for the item, or null while none is: a tip is made the
    // first time it is to show.
    function toolTipOf(item) {
        for (let i = 0; i < item.data.length; ++i) {
            const part = item.data[i]
            if (part instanceof ToolTip)
                return part
            if (part.toolTip instanceof ToolTip)
                return part.toolTip
        }
        return null
    }

    function tipOpened(item) {
        const tip = toolTipOf(item)
        return tip !== null && tip.opened
    }

    function tipVisible(item) {
        const tip = toolTipOf(item)
        return tip !== null && tip.visible
    }

    function hoverUntilTheDelayPassed(item) {
        const sentinel = createTemporaryObject(sentinelComponent, item)
        mouseMove(item, item.width / 2, item.height / 2)
        sentinel.visible = Qt.binding(() => item.hovered)
        tryCompare(sentinel, "opened", true, 5000)
    }

    function test_check_box_names_its_text_after_itself_data() {
        return [
            { tag: "named", objectName: "maskCheckBox", textName: "maskCheckBoxText" },
            { tag: "unnamed", objectName: "", textName: "Text" },
        ]
    }

    function test_check_box_names_its_text_after_itself(data) {
        const box = createTemporaryObject(checkBoxComponent, test, { objectName: data.objectName })
        compare(box.contentItem.objectName, data.textName)
        compare(box.contentItem.leftPadding, 16)
        compare(box.contentItem.color, Qt.color("#979797"))
        compare(box.indicator.width, 14)
        compare(box.indicator.height, 14)
        compare(box.indicator.source.toString(), "qrc:/velControls/res/images/icon-check-unchecked.svg")
        box.checked = true
        compare(box.indicator.source.toString(), "qrc:/velControls/res/images/icon-check-checked.svg")
    }

    function test_check_box_shows_other_drawings_at_its_indicator_size() {
        const box = createTemporaryObject(checkBoxComponent, test, {
            sourceChecked: "qrc:/velControls/res/images/icon-navbar-close-mac.svg",
            sourceUnchecked: "qrc:/velControls/res/images/icon-navbar-disabled-mac.svg",
            indicatorWidth: 24, indicatorHeight: 12 })
        compare(box.indicator.source.toString(), "qrc:/velControls/res/images/icon-navbar-disabled-mac.svg")
        compare(box.indicator.width, 24)
        compare(box.indicator.height, 12)
        tryCompare(box.indicator, "status", Image.Ready)
        compare(box.indicator.sourceSize, Qt.size(24, 12))
    }

    function test_check_box_tip_only_with_a_text() {
        const silent = createTemporaryObject(checkBoxComponent, test, { x: 10, y: 10 })
        hoverUntilTheDelayPassed(silent)
        verify(!tipOpened(silent))

        const explained = createTemporaryObject(checkBoxComponent, test, { x: 10, y: 60, tooltipText: "Shows the mask" })
        mouseMove(explained, 5, 5)
        tryCompare(toolTipOf(explained), "opened", true, 5000)
        compare(toolTipOf(explained).contentItem.objectName, "maskTooltipText")
        compare(toolTipOf(explained).delay, 1000)

        const noHover = createTemporaryObject(checkBoxComponent, test,
                                              { x: 10, y: 110, tooltipText: "Shows the mask", hoverEnabled: false })
        mouseMove(noHover, 5, 5)
        verify(!noHover.hovered)
        verify(!tipVisible(noHover))
    }

    function test_label_tip_when_elided_or_explained() {
        const fits = createTemporaryObject(labelComponent, test, { text: "Exposure", objectName: "exposure" })
        verify(findChild(fits, "exposureTooltipMA"))
        verify(!fits.truncated)
        hoverUntilTheDelayPassed(fits)
        verify(!tipOpened(fits))

        const narrow = createTemporaryObject(labelComponent, test, { y: 40, text: "Exposure compensation" })
        narrow.width = narrow.implicitWidth / 2
        verify(narrow.truncated)
        mouseMove(narrow, 2, 2)
        tryCompare(toolTipOf(narrow), "opened", true, 5000)
        compare(toolTipOf(narrow).text, "Exposure compensation")

        const explained = createTemporaryObject(labelComponent, test,
                                                { y: 80, text: "EV", tooltipText: "Exposure value" })
        verify(!explained.truncated)
        mouseMove(explained, 2, 2)
        tryCompare(toolTipOf(explained), "opened", true, 5000)

        const off = createTemporaryObject(labelComponent, test,
                                          { y: 120, text: "EV", tooltipText: "Exposure value", enableMouseArea: false })
        mouseMove(off, 2, 2)
        verify(!off.hovered)
        verify(!tipVisible(off))
    }

    Component {
        id: deferredHolderComponent
        Rectangle {
            width: 120
            height: 30
            readonly property alias hovered: hover.hovered
            HoverHandler { id: hover }
            VelDeferredToolTip { text: "Shows the whole name"; shown: hover.hovered }
        }
    }
    Component {
        id: laidOutComponent
        Row {
            Rectangle { width: 20; height: 10 }
            VelDeferredToolTip { text: "Tip"; shown: true }
            Rectangle { objectName: "second"; width: 20; height: 10 }
        }
    }

    // A deferred tip is made on the first hover, over the item it is declared
    // in; it waits for the delay as a tip made up front does, goes when the
    // pointer leaves and is the same tip on the next hover.
    function test_deferred_tip_is_made_on_the_first_hover_and_kept() {
        const holder = createTemporaryObject(deferredHolderComponent, test, { x: 10, y: 150 })
        compare(toolTipOf(holder), null, "no tip before the first hover")
        mouseMove(holder, 5, 5)
        verify(holder.hovered)
        const tip = toolTipOf(holder)
        verify(tip !== null)
        verify(!tip.opened, "it waits for its delay")
        compare(tip.parent, holder)
        compare(tip.delay, 1000)
        tryCompare(tip, "opened", true, 5000)
        compare(tip.text, "Shows the whole name")
        compare(tip.contentItem.objectName, "nameTooltipText")
        compare(tip.font.pixelSize, 10)
        compare(tip.x, (holder.width - tip.implicitWidth) / 2)

        mouseMove(test, test.width - 2, test.height - 2)
        tryCompare(tip, "visible", false, 5000)
        mouseMove(holder, 5, 5)
        compare(toolTipOf(holder), tip, "made once")
        tryCompare(tip, "opened", true, 5000)
    }

    function test_deferred_tip_takes_no_room_in_a_row() {
        const row = createTemporaryObject(laidOutComponent, test)
        compare(findChild(row, "second").x, 20)
    }

    function test_tool_tip_names_its_text_by_the_last_word_data() {
        return [
            { tag: "phrase", text: "Apply the Preset", name: "PresetTooltipText" },
            { tag: "one word", text: "Reset", name: "ResetTooltipText" },
            { tag: "empty", text: "", name: "TooltipText" },
        ]
    }

    function test_tool_tip_names_its_text_by_the_last_word(data) {
        const tip = createTemporaryObject(toolTipComponent, test, { text: data.text })
        compare(tip.contentItem.objectName, data.name)
        compare(tip.font.pixelSize, 10)
        compare(tip.font.family, Constants.defaultFontName)
        compare(tip.delay, 1000)
        compare(tip.label, tip.contentItem)
    }

    function test_tool_tip_width_limit_is_taken_once() {
        const longText = "The effect is applied to the whole image unless a local adjustment limits it to a part"
        const limited = createTemporaryObject(toolTipComponent, test, { maxWidth: 200, text: longText })
        compare(limited.contentWidth, 200)
        limited.open()
        tryCompare(limited, "opened", true)
        verify(limited.contentItem.lineCount > 1)
        limited.text = "Short"
        compare(limited.contentWidth, 200)

        const brief = createTemporaryObject(toolTipComponent, test, { maxWidth: 200, text: "Short" })
        compare(brief.contentWidth, brief.contentItem.implicitWidth)
        verify(brief.contentWidth < 200)
    }

    Component {
        id: scrolledList
        Flickable {
            width: 100
            height: 100
            contentHeight: 2000
            ScrollBar.vertical: VelScrollBar {}
        }
    }

    function test_scroll_bar_handle() {
        const list = createTemporaryObject(scrolledList, test)
        const bar = list.ScrollBar.vertical
        const handle = findChild(bar, "scrollHandle")
        verify(handle)
        compare(handle.implicitWidth, 6)
        compare(handle.radius, 3)
        compare(handle.color, Qt.color("#414141"))
        // Content twenty times taller: a tenth of the bar, not a twentieth.
        compare(bar.size, 0.05)
        tryVerify(() => Math.abs(handle.height - bar.height * 0.1) < 1)
    }
}
