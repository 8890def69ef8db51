// Section headers: their open/closed state per application across runs,
// their layout states, the expand-all box told first, the sub-section that
// stores only clicks, and the header's parts that take or pass the click.
#include "PanelsScene.h"

#include <QCoreApplication>
#include <QTest>
#include <QtMessageHandler>
#include <string_view>
#include <vector>

namespace widgets_test {
namespace {

// Warnings of QML while a test runs.
struct WarningLog {
    // Installing returns the handler in place before, which is kept for passing messages on and
    // for the destructor to put back. One log can be active at a time, since the handler finds it
    // through a single static pointer.
    WarningLog() { previous = qInstallMessageHandler(&WarningLog::handle); current = this; }
    ~WarningLog() { qInstallMessageHandler(previous); current = nullptr; }
    // Static, because Qt takes a plain function as its handler. It keeps warnings that mention a
    // .qml file and passes every message on, so the normal output stays complete.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current && type == QtWarningMsg && text.contains(QLatin1String(".qml")))
            current->lines.push_back(text);
        if (current && current->previous)
            current->previous(type, context, text);
    }
    std::vector<QString> lines;
    QtMessageHandler previous = nullptr;
    static inline WarningLog* current = nullptr;
};

class SectionsTest : public PanelsFixture {
protected:
    // Puts the declarations into a column 300 wide and activates the window, so that clicks and
    // hovers reach them. One string may hold several items.
    QQuickWindow* header(const QByteArray& declaration)
    {
        QQuickWindow* shown = scene("Column { width: 300\n" + declaration + "\n}", 320, 200);
        EXPECT_TRUE(activate(shown));
        return shown;
    }
    bool checked(const char* name) { return item(QString::fromLatin1(name))->property("checked").toBool(); }
};

// Sets no checked value of its own, so its state comes from the store or, with nothing stored,
// from the default, which is open.
const QByteArray kLoupe = R"(VelPanelSectionSwitch { objectName: "loupeSwitch"; width: 300; text: "Loupe" })";

TEST_F(SectionsTest, ClosedSectionStartsClosedInTheNextRunOfTheSameApplicationOnly)
{
    QQuickWindow* shown = header(kLoupe);
    ASSERT_TRUE(checked("loupeSwitch"));
    click(shown, item("sectionText"));
    EXPECT_FALSE(checked("loupeSwitch"));
    // Taken while the first display name is in force; after a restart under another name the same
    // call gives another key.
    const QString key = sectionKey("loupeSwitch");
    const auto stored = storedSettings();
    ASSERT_TRUE(stored->contains(key)) << key.toStdString();
    EXPECT_FALSE(stored->value(key).toBool());

    // Controller and engine are new after this, so the closed state can only come from the
    // settings file.
    restart();
    header(kLoupe);
    EXPECT_FALSE(checked("loupeSwitch")) << "same application, next run";

    restart(QStringLiteral("Other App"));
    header(kLoupe);
    EXPECT_TRUE(checked("loupeSwitch")) << "another application keeps its own state";
    // The key now starts with Other App. Showing the header alone must not have written an entry
    // for it.
    EXPECT_FALSE(storedSettings()->contains(sectionKey("loupeSwitch")));
}

// The store says closed while each header asks for open, so the resulting checked value tells
// which of the two won.
TEST_F(SectionsTest, StateGivesHeightFontAndRestoring)
{
    store->setValue(sectionKey("stored"), false);
    struct Case {
        const char* state;
        qreal height;
        int pixelSize;
        bool restored; // takes the stored state over the view's checked
    };
    const Case cases[] = {
        {"rightPanel", 30, 11, true},
        {"baseRightPanel", 30, 11, false},
        {"leftPanel", 40, 12, true},
    };
    for (const Case& c : cases) {
        header(QByteArray("VelPanelSectionSwitch { objectName: \"stored\"; checked: true; state: \"") + c.state +
               "\" }");
        QQuickItem* shown = item("stored");
        EXPECT_EQ(shown->implicitHeight(), c.height) << c.state;
        EXPECT_EQ(shown->property("font").value<QFont>().pixelSize(), c.pixelSize) << c.state;
        // A restoring state ends up closed like the store, the other keeps its own true; hence the
        // negation.
        EXPECT_EQ(shown->property("checked").toBool(), !c.restored) << c.state;
        // The header goes first, so it cannot write any more; then the entry is set again, and
        // each case starts from a stored false whatever the header before it wrote.
        window.reset();
        store->setValue(sectionKey("stored"), false);
    }
}

TEST_F(SectionsTest, RightPanelTellsTheExpandAllBoxBeforeStoring)
{
    // The box records what the store held when it was told.
    header(R"(
        QtObject {
            id: expandAllCheckBox
            objectName: "expandAll"
            property var seen: []
            function updateCurrentState() { seen = seen.concat([Settings.getSectionCheckedState("loupeSwitch", true)]) }
        }
        VelPanelSectionSwitch { objectName: "loupeSwitch"; text: "Loupe" }
        VelPanelSectionSwitch { objectName: "filterSwitch"; state: "baseRightPanel"; text: "Filter" })");
    // A plain QtObject is no visual item, so it is searched among the window's object children.
    QObject* box = window->findChild<QObject*>("expandAll");
    // Forgets any calls made while the scene was being built, so the list holds those caused by
    // the change below.
    box->setProperty("seen", QVariantList{});
    item("loupeSwitch")->setProperty("checked", false);
    // The box reads the store inside its callback. Had the new state been written already, it
    // would have seen false.
    EXPECT_EQ(box->property("seen").toList(), QVariantList{true}) << "told before the new state is stored";
    EXPECT_FALSE(storedSettings()->value(sectionKey("loupeSwitch")).toBool());
    item("filterSwitch")->setProperty("checked", false);
    EXPECT_EQ(box->property("seen").toList().size(), 1) << "a filter header does not tell the box";
    // The fallback is true, so false can only come from an entry that was really stored.
    EXPECT_FALSE(storedSettings()->value(sectionKey("filterSwitch"), true).toBool()) << "but stores its state";
}

TEST_F(SectionsTest, WithoutExpandAllBoxNothingIsWarned)
{
    // Installed before the scene is built, so warnings during loading count as well as those from
    // the two changes.
    WarningLog log;
    header(kLoupe);
    item("loupeSwitch")->setProperty("checked", false);
    item("loupeSwitch")->setProperty("checked", true);
    // The message is evaluated only when the check fails, and then the list has a first line to
    // show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().toStdString();
}

TEST_F(SectionsTest, SubSectionStoresOnlyClicks)
{
    QQuickWindow* shown = header(R"(VelPanelSubSectionSwitch { objectName: "toningSwitch"; width: 300; text: "Toning"; defaultChecked: false })");
    QQuickItem* sub = item("toningSwitch");
    EXPECT_EQ(sub->implicitHeight(), 24);
    EXPECT_FALSE(sub->property("checked").toBool());
    sub->setProperty("checked", true);
    EXPECT_FALSE(storedSettings()->contains(sectionKey("toningSwitch"))) << "a change by code is not stored";
    // Back to unchecked, so that the click turns it on and the stored value, true, differs from
    // the default.
    sub->setProperty("checked", false);
    click(shown, item("sectionText"));
    EXPECT_TRUE(sub->property("checked").toBool());
    EXPECT_TRUE(storedSettings()->value(sectionKey("toningSwitch")).toBool());
}

TEST_F(SectionsTest, PartsTakeTheirClicksOrPassThemToTheHeader)
{
    QQuickWindow* shown = header(R"(
        VelPanelSectionSwitch {
            objectName: "header"; width: 300; text: "Global Adjustments"
            showCheckbox: true; showRemoveButton: true; showResetButton: true
            property int enables: 0
            property int removes: 0
            property int resets: 0
            onEnableClicked: enables++
            onRemoveClicked: removes++
            onResetClicked: resets++
        })");
    QQuickItem* head = item("header");
    struct Case {
        const char* part;
        bool removeEnabled;
        const char* counter; // the signal's count that rises, if any
        bool toggles;        // the click reaches the header
    };
    // All cases run on one header, and its state and counts carry over from case to case; each is
    // therefore judged by its change. The disabled remove button lets its click through, so the
    // header toggles as it does for a click on its title.
    const Case cases[] = {
        {"commonSectionEffectToggle", true, "enables", false},
        {"removeButton", true, "removes", false},
        {"removeButton", false, nullptr, true},
        {"resetButton", true, "resets", false},
        {"sectionText", true, nullptr, true},
    };
    for (const Case& c : cases) {
        head->setProperty("enableRemoveButton", c.removeEnabled);
        const bool before = head->property("checked").toBool();
        const int enables = head->property("enables").toInt();
        const int removes = head->property("removes").toInt();
        const int resets = head->property("resets").toInt();
        click(shown, item(QString::fromLatin1(c.part)));
        const std::string label = std::string(c.part) + (c.removeEnabled ? "" : " disabled");
        // Gives 1 for the counter this case names and 0 for the others, so a click that raises a
        // second signal fails too. The string_view compares text, where two char pointers would
        // compare addresses; a case without a counter is caught first.
        const auto rise = [&](const char* name) { return c.counter && std::string_view(c.counter) == name ? 1 : 0; };
        EXPECT_EQ(head->property("checked").toBool(), c.toggles ? !before : before) << label;
        EXPECT_EQ(head->property("enables").toInt() - enables, rise("enables")) << label;
        EXPECT_EQ(head->property("removes").toInt() - removes, rise("removes")) << label;
        EXPECT_EQ(head->property("resets").toInt() - resets, rise("resets")) << label;
    }
    // It was clicked in the first case and is still checked: the click sends the signal and leaves
    // the value alone.
    EXPECT_TRUE(item("commonSectionEffectToggle")->property("checked").toBool()) << "only its owner changes it";
    head->setProperty("enableRemoveButton", false);
    EXPECT_DOUBLE_EQ(item("removeButton")->opacity(), 0.4) << "a disabled remove icon is dimmed";
}

TEST_F(SectionsTest, PartsRelayTheirHoverToTheHeader)
{
    QQuickWindow* shown = header(R"(
        VelPanelSectionSwitch {
            objectName: "header"; width: 300; text: "Global Adjustments"; showResetButton: true
            property var seen: []
            onHoveredChanged: seen = seen.concat([resetButtonHovered])
        })");
    QQuickItem* head = item("header");
    // Hovers the title first, so the header is already hovered when the pointer moves on to the
    // reset button. The list is then cleared, and what it gathers comes from that move.
    hover(shown, centreOf(item("sectionText")));
    head->setProperty("seen", QVariantList{});
    // The header's hovered signal has to fire again although the pointer never left it, and by
    // then the reset button's hover must already be readable.
    hover(shown, centreOf(item("resetButton")));
    EXPECT_TRUE(head->property("seen").toList().contains(true)) << "the reset button's hover reaches the header";
    EXPECT_TRUE(head->property("resetButtonHovered").toBool());
    head->setProperty("seen", QVariantList{});
    hover(shown, centreOf(item("sectionText")));
    EXPECT_FALSE(head->property("seen").toList().isEmpty()) << "leaving it too";
    EXPECT_FALSE(head->property("resetButtonHovered").toBool());
}

TEST_F(SectionsTest, EffectMaskToggleWritesTheOverlayOfLocalAdjustments)
{
    // The controller behind the overlay is watched directly, so the test sees what the toggle
    // writes and not just how it looks.
    QObject* adjustments = contextObject("FilterParametersControl")->property("localAdjustmentsController").value<QObject*>();
    ASSERT_NE(adjustments, nullptr);
    adjustments->setProperty("effectOverlayEnabled", false);
    QQuickWindow* shown = header(R"(
        VelPanelSectionSwitch {
            objectName: "header"; width: 300; text: "Filter"; showEffectOverlayCheckbox: true
        })");
    QQuickItem* head = item("header");
    // The row's display-mode box carries no name: found by its type.
    QQuickItem* toggle = findByQmlType(head, "DisplayModeCheckBox");
    struct Case {
        bool highlighted;
        bool overlayBefore;
        bool overlayAfter;
    };
    // The box shows checked only when the header is highlighted and the overlay is on. In the last
    // case the overlay is on but the box shows unchecked; the click switches it on, which leaves
    // the overlay true.
    const Case cases[] = {
        {true, false, true},
        {true, true, false},
        {false, true, true}, // not highlighted: shows unchecked, so a click switches it on
    };
    for (const Case& c : cases) {
        head->setProperty("highlighted", c.highlighted);
        adjustments->setProperty("effectOverlayEnabled", c.overlayBefore);
        // Lets the box take in both new values before its checked state is read and the click is
        // made.
        QCoreApplication::processEvents();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->property("checked").toBool(), c.highlighted && c.overlayBefore);
        // Read just before the click, to show that the section neither opens nor closes with it.
        const bool open = head->property("checked").toBool();
        click(shown, toggle);
        EXPECT_EQ(adjustments->property("effectOverlayEnabled").toBool(), c.overlayAfter) << c.highlighted;
        EXPECT_EQ(head->property("checked").toBool(), open) << "the toggle takes its click";
    }
}

TEST_F(SectionsTest, TitlesShowMarkupAsText)
{
    // With Qt's automatic text format this title would come out bold with its tags gone; plain
    // text shows them as typed.
    header(R"(VelPanelSectionSwitch { objectName: "header"; width: 300; text: "<b>Mine</b>"; highlighted: true })");
    QQuickItem* title = item("sectionText");
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("<b>Mine</b>"));
    EXPECT_EQ(title->property("color").value<QColor>(), QColor("#ffffff")) << "highlighted: white";
}

// The whole title shows in a tip only while the header is hovered and its
// title is elided. A fitting title is checked once a tip bound to the same
// hover has come up after the same delay. Hover effects are on, as on a
// desktop with a mouse.
TEST_F(SectionsTest, ElidedTitleShowsWholeInATipWhileHovered)
{
    QQuickWindow* shown = header(R"(
        VelPanelSectionSwitch {
            objectName: "narrow"; width: 120; text: "Luminance Noise Detail"; hoverEnabled: true
        }
        VelPanelSectionSwitch {
            id: wide
            objectName: "wide"; width: 300; text: "Loupe"; hoverEnabled: true
            VelToolTip { text: "Sentinel tip"; visible: wide.hovered }
        })");
    // A tip's text item may not exist until the tip has come up, so a missing item counts as not
    // shown. The names looked up are the last word of the tip's text followed by TooltipText:
    // Detail, tip and Loupe.
    const auto shows = [&](const char* name) {
        QQuickItem* text = item(QString::fromLatin1(name));
        return text && text->isVisible();
    };
    // Searched under the narrow header, since both headers have a sectionText. The title must
    // really be cut off at 120 wide, or the wait for its tip would prove nothing.
    ASSERT_TRUE(item("narrow")->findChild<QQuickItem*>(QStringLiteral("sectionText"))->property("truncated").toBool());
    hover(shown, centreOf(item("narrow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("DetailTooltipText"); }, 5000)) << "elided and hovered";
    EXPECT_EQ(item("DetailTooltipText")->property("text").toString(), QStringLiteral("Luminance Noise Detail"));

    // Moving to the other header ends the first hover and starts the second, which both the
    // sentinel and a possible tip of the fitting title depend on.
    hover(shown, centreOf(item("wide")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows("DetailTooltipText"); }, 5000)) << "left";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("tipTooltipText"); }, 5000));
    EXPECT_FALSE(shows("LoupeTooltipText")) << "a title that fits has no tip";
}

}
} // namespace widgets_test
