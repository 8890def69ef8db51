import QtQuick
import QtQuick.Layouts
import QtTest
import velControls

// The text button's ten styles: the drawings for normal, hovered and
// pressed, the text's colour and size; the width its text needs, measured
// with the font's own metrics; eliding in a narrow layout; the keyboard
// focus a click takes.
TestCase {
    id: test
    name: "VelButton"
    when: windowShown
    visible: true
    width: 400
    height: 200

    readonly property string images: "qrc:/velControls/res/images/buttons/"

    Component {
        id: buttonComponent
        // Hover effects are the platform's choice; a mouse has them.
        VelButton { text: "OK"; hoverEnabled: true }
    }

    FontMetrics {
        id: metrics
        font.family: Constants.defaultFontName
        font.pixelSize: 14
    }

    function make(properties) {
        return createTemporaryObject(buttonComponent, test, properties)
    }
    function label(button) { return findChild(button, "MergeSettingsButton") }
    function family(name) {
        return [images + "background-" + name + "-default.svg", images + "background-" + name + "-hover.svg",
                images + "background-" + name + "-on-click.svg"]
    }

    function test_styles_data() {
        const dark = Qt.color("#1b1b1b")
        const disabled = images + "background-button-main-disabled.svg"
        return [
            { tag: "main", pictures: family("button-main"), color: dark, size: 14, height: 24 },
            { tag: "main-disabled", pictures: [disabled, disabled, disabled], color: dark, size: 14, height: 24 },
            { tag: "main-resizable", pictures: family("button-main"), color: dark, size: 14, height: 24 },
            { tag: "secondary-resizable", pictures: family("button-secondary"), color: dark, size: 14, height: 24 },
            { tag: "secondary", pictures: family("button-secondary"), color: dark, size: 14, height: 24 },
            { tag: "tools", pictures: family("button-tools"), color: Qt.color("#979797"), size: 11, height: 24 },
            { tag: "outline", pictures: family("button-outline"), color: dark, size: 14, height: 24 },
            { tag: "outline-resizable", pictures: family("button-outline"), color: dark, size: 14, height: 24 },
            { tag: "grey", pictures: family("button-grey"), color: dark, size: 14, height: 24 },
            { tag: "selective", pictures: family("kestrel-tool-button"), color: Qt.color("white"), size: 9, height: 18 },
        ]
    }

    function test_styles(data) {
        const button = make({ state: data.tag, x: 20, y: 20 })
        const background = findChild(button, "vel4-button-background")
        verify(background)
        compare(background.source.toString(), data.pictures[0], "normal")
        mouseMove(button, button.width / 2, button.height / 2)
        tryCompare(button, "hovered", true)
        compare(background.source.toString(), data.pictures[1], "hovered")
        mousePress(button, button.width / 2, button.height / 2)
        compare(background.source.toString(), data.pictures[2], "pressed")
        mouseRelease(button, button.width / 2, button.height / 2)
        mouseMove(test, 390, 190)
        tryCompare(button, "hovered", false)
        // Toggled on shows the pressed drawing too.
        button.checkable = true
        button.checked = true
        compare(background.source.toString(), data.pictures[2], "checked")

        compare(label(button).color, data.color)
        compare(label(button).font.pixelSize, data.size)
        compare(label(button).font.family, Constants.defaultFontName)
        compare(button.height, data.height)
    }

    function test_the_style_overrides_the_font_size() {
        const tools = make({ state: "tools", fontSize: 20 })
        compare(label(tools).font.pixelSize, 11)
        const main = make({ fontSize: 20 })
        compare(label(main).font.pixelSize, 20)
        main.font.pixelSize = 30
        main.font.family = "Serif"
        compare(label(main).font.pixelSize, 20)
        compare(label(main).font.family, Constants.defaultFontName)
    }

    function test_the_required_width_follows_the_text() {
        const button = make({ text: "OK" })
        compare(button.width, 80)
        compare(button.height, 24)
        compare(label(button).objectName, "MergeSettingsButton")
        fuzzyCompare(button.maxRequredWidth, metrics.advanceWidth("OK") + 18, 1)
        button.text = "Close without saving"
        fuzzyCompare(button.maxRequredWidth, metrics.advanceWidth("Close without saving") + 18, 1)
    }

    // Neither family the constants name is installed: both are drawn with the font the build ships.
    FontMetrics {
        id: shipped
        font.family: "DejaVu Sans"
        font.pixelSize: 14
    }

    function test_the_controls_font_is_the_shipped_one() {
        const sample = "Do not show again 0123"
        compare(metrics.advanceWidth(sample), shipped.advanceWidth(sample))
        compare(metrics.height, shipped.height)
    }

    function test_the_borders_of_the_background() {
        const button = make({ width: 120, height: 24 })
        const background = findChild(button, "vel4-button-background")
        compare(background.border.left, 4)
        compare(background.border.right, 4)
        fuzzyCompare(background.border.top, 1, 0.5) // a tenth of half the height
        compare(background.horizontalTileMode, BorderImage.Stretch)
        compare(background.verticalTileMode, BorderImage.Stretch)
    }

    Component {
        id: narrowLayout
        RowLayout {
            width: 50
            height: 24
            property alias button: inLayout
            VelButton {
                id: inLayout
                state: "main-resizable"
                text: "Merge the photographs"
                Layout.preferredWidth: implicitWidth
                Layout.maximumWidth: 50
            }
        }
    }

    function test_a_narrow_resizable_button_elides_and_explains() {
        const layout = createTemporaryObject(narrowLayout, test, { x: 10, y: 100 })
        const button = layout.button
        compare(button.implicitWidth, button.maxRequredWidth)
        tryCompare(button, "width", 50)
        const text = label(button)
        compare(text.width, 41)
        verify(text.truncated)
        mouseMove(text, text.width / 2, text.height / 2)
        tryCompare(text, "tooltipVisible", true, 3000)
        compare(text.tooltipText, "Merge the photographs")
    }

    function test_icon_and_text_are_centred_together() {
        const button = make({ width: 160, height: 24, text: "Open", iconTextSpacing: 4 })
        button.icon.source = "qrc:/velControls/res/images/icon-check-checked.svg"
        button.icon.height = 14
        const text = label(button)
        const row = text.parent
        const icon = row.children[0]
        tryCompare(icon, "status", Image.Ready)
        compare(icon.height, 14)
        compare(icon.width, 14)
        tryCompare(text, "x", icon.width + 4)
        const rowCentre = row.mapToItem(button, row.width / 2, 0).x
        fuzzyCompare(rowCentre, button.leftPadding + button.availableWidth / 2, 1)
        // Without an icon the text alone is centred.
        button.icon.source = ""
        compare(icon.visible, false)
        tryCompare(text, "x", 0)
    }

    Component {
        id: fieldAndButton
        Item {
            width: 300
            height: 80
            property alias field: field
            property alias button: pressMe
            TextInput { id: field; width: 100; height: 20; text: "draft"; focus: true }
            VelButton { id: pressMe; y: 40; text: "Apply" }
        }
    }

    function test_a_click_takes_the_focus_from_a_text_being_edited() {
        const scene = createTemporaryObject(fieldAndButton, test)
        scene.field.forceActiveFocus()
        verify(scene.field.activeFocus)
        const clicked = signalSpy.createObject(test, { target: scene.button, signalName: "clicked" })
        mouseClick(scene.button)
        compare(clicked.count, 1)
        verify(!scene.field.activeFocus)
        verify(scene.button.activeFocus)
    }

    function test_main_disabled_still_clicks() {
        const button = make({ state: "main-disabled" })
        const clicked = signalSpy.createObject(test, { target: button, signalName: "clicked" })
        mouseClick(button)
        compare(clicked.count, 1)
        button.enabled = false
        mouseClick(button)
        compare(clicked.count, 1)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
