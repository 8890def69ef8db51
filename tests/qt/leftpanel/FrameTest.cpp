// The frame of each application's left panel: its sections in order, the
// one open section that comes back at the next start, and the panel held
// still while a polygon is being drawn; the strip under the preview between
// the panels at the default and the smallest window.

#include "LeftPanelFixture.h"

#include "controlPoint/PolygonGeometryController.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>
#include <vector>

namespace leftpanel_test {
namespace {

// One accordion section as the test looks for it: the object name of its block, the object name of
// its header, and the text the header displays.
struct Section {
    const char* block;
    const char* header;
    const char* title;
};

// One application's expected panel. The order of the sections is part of the expectation, and the
// first of them is the one that must be open. The name ends up in the test's name and in failure
// messages.
struct PanelCase {
    Type type;
    const char* name;
    std::vector<Section> sections;
};

// GoogleTest finds this overload through the parameter's namespace and prints the application's
// name where it would otherwise dump the struct's bytes.
void PrintTo(const PanelCase& param, std::ostream* out)
{
    *out << param.name;
}

// The sections that several applications share word for word. An application that only titles a
// section differently repeats the object names with its own title in the table below.
const Section kPresets{"regularPresetsAccordion", "presetsSectionSwitch", "PRESETS"};
const Section kFilters{"filters", "filtersSectionSwitch", "FILTERS"};
const Section kLastEdits{"lastEditPresetsAccordion", "lastEditSectionSwitch", "LAST EDITS"};
const Section kHistory{"historyScrollViewAccordion", "historySectionSwitch", "HISTORY"};

// GoogleTest sets the parameter before it constructs the fixture, so the base can already be built
// for the application under test.
class PanelTest : public LeftPanelFixture, public testing::WithParamInterface<PanelCase> {
protected:
    PanelTest() : LeftPanelFixture(GetParam().type) {}
};

// Compares the list's child items with the table one by one, then checks how the open section's
// height is made up and that its state was stored without a click.
TEST_P(PanelTest, ShowsItsSectionsInOrderWithThePresetsOpenAtFirstStart)
{
    QQuickItem* shown = showPanel();
    ASSERT_NE(shown, nullptr);
    QQuickItem* list = inPanel(QStringLiteral("accordionList"));
    ASSERT_NE(list, nullptr);
    const QList<QQuickItem*> sections = list->childItems();
    // The counts must agree before the loop indexes both lists with the same number; an additional
    // or absent section stops the test here.
    ASSERT_EQ(sections.size(), static_cast<qsizetype>(GetParam().sections.size()));
    for (std::size_t i = 0; i < GetParam().sections.size(); ++i) {
        const Section& expected = GetParam().sections[i];
        QQuickItem* section = sections[static_cast<qsizetype>(i)];
        EXPECT_EQ(section->objectName(), QString::fromLatin1(expected.block));
        // The header is reached through the block's own property, not by a search, so a header
        // attached to the wrong block is noticed.
        auto* header = section->property("switcher").value<QQuickItem*>();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->objectName(), QString::fromLatin1(expected.header));
        EXPECT_EQ(header->property("text").toString(), QString::fromLatin1(expected.title));
        // For Tamber this means PRESETS checked and LAST EDITS unchecked.
        EXPECT_EQ(header->property("checked").toBool(), i == 0) << expected.header;
    }
    // The open section takes what the headers leave; the others only their header.
    QQuickItem* presets = sections.first();
    EXPECT_GT(presets->height(), presets->implicitHeight());
    // The implicit height is what a section takes when closed, and contentHeight is the room for
    // the open one. With 30 and 400 pixels the presets must be 430 high, give or take half a pixel
    // for fractional layout.
    EXPECT_NEAR(presets->height() - presets->implicitHeight(), list->property("contentHeight").toReal(), 0.5);
    // The key is the application's full name, a slash and the header's object name. A missing key
    // would read as false, so this also shows that the value was written.
    EXPECT_TRUE(storedSettings()->value(QStringLiteral("%1/presetsSectionSwitch")
                                            .arg(ui::common::ApplicationConfiguration::instance().appFullName()))
                    .toBool());
    EXPECT_GT(inPanel(QStringLiteral("Categories"))->height(), 0);
    EXPECT_NE(inPanel(QStringLiteral("vel4-aboutButton")), nullptr);
}

// DuvuroLumo has no filters section, and Tamber has neither filters nor history. The last argument
// turns the application's name into the test's suffix, which must be unique and made of characters
// allowed in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Applications, PanelTest,
    testing::Values(
        PanelCase{Type::ColorLumo, "ColorLumo", {kPresets, kFilters, kLastEdits, kHistory}},
        PanelCase{Type::DuvuroLumo, "DuvuroLumo", {kPresets, kLastEdits, kHistory}},
        PanelCase{Type::ZozuraLumo,
                  "ZozuraLumo",
                  {{"regularPresetsAccordion", "presetsSectionSwitch", "CAMERAS"},
                   {"filters", "filtersSectionSwitch", "CAMERA KIT"},
                   kLastEdits,
                   kHistory}},
        PanelCase{Type::Tamber, "Tamber", {kPresets, kLastEdits}}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// ColorLumo is used because its panel has all four sections, so one can be opened while others
// close.
class AccordionTest : public LeftPanelFixture {
protected:
    AccordionTest() : LeftPanelFixture(Type::ColorLumo) {}

    // Reads a header's open state from the stored settings, not from the panel; a key that was not
    // written counts as closed.
    bool stored(const char* header)
    {
        return storedSettings()
            ->value(QStringLiteral("%1/%2")
                        .arg(ui::common::ApplicationConfiguration::instance().appFullName(),
                             QString::fromLatin1(header)))
            .toBool();
    }
    // Changes the stored state behind the panel's back. The panel on screen is not asked to
    // follow; the tests reload it to see the effect.
    void storeOpen(const char* header, bool open)
    {
        store->setValue(QStringLiteral("%1/%2")
                             .arg(ui::common::ApplicationConfiguration::instance().appFullName(),
                                  QString::fromLatin1(header)),
                         open);
    }
};

TEST_F(AccordionTest, TheSectionLeftOpenReopensAndOfTwoStoredOpenTheLastWins)
{
    ASSERT_NE(showPanel(), nullptr);
    click(inPanel(QStringLiteral("historySectionSwitch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionOpen(QStringLiteral("historySectionSwitch")); }));
    // Not waited for: once the history header is checked, the presets header must already be
    // unchecked.
    EXPECT_FALSE(sectionOpen(QStringLiteral("presetsSectionSwitch")));
    // Clicking the open header leaves it open.
    clickHeader(QStringLiteral("historySectionSwitch"));
    EXPECT_TRUE(sectionOpen(QStringLiteral("historySectionSwitch")));
    EXPECT_TRUE(settled());

    // From here on the open section can only come from the settings, since the reload discards the
    // old panel's items.
    ASSERT_NE(reloadPanel(), nullptr);
    EXPECT_TRUE(sectionOpen(QStringLiteral("historySectionSwitch")));
    EXPECT_FALSE(sectionOpen(QStringLiteral("presetsSectionSwitch")));
    EXPECT_FALSE(stored("presetsSectionSwitch"));
    EXPECT_TRUE(stored("historySectionSwitch"));

    // Two sections are stored as open and the history, left open above, as closed. The last edits
    // stand below the filters in the list, so they are the ones to win.
    storeOpen("filtersSectionSwitch", true);
    storeOpen("lastEditSectionSwitch", true);
    storeOpen("historySectionSwitch", false);
    ASSERT_NE(reloadPanel(), nullptr);
    // The last edits are hidden while there are none, and still the open one.
    EXPECT_TRUE(sectionOpen(QStringLiteral("lastEditSectionSwitch")));
    EXPECT_FALSE(sectionOpen(QStringLiteral("filtersSectionSwitch")));
    EXPECT_FALSE(sectionOpen(QStringLiteral("presetsSectionSwitch")));
    // Loading also tidies the store: the section that lost is written back as closed, so the
    // conflict is not met again at the next start.
    EXPECT_FALSE(stored("filtersSectionSwitch"));
}

// Each section animates its own height while one flag on the list speaks for them all. The flag
// must hold until the last animation ends, because settled() relies on it.
TEST_F(AccordionTest, TwoSectionsSwappingLeaveTheAnimationFlagDownOnceBothAreDone)
{
    ASSERT_NE(showPanel(), nullptr);
    QQuickItem* list = inPanel(QStringLiteral("accordionList"));
    click(inPanel(QStringLiteral("filtersSectionSwitch")));
    // Read straight after the click, without a wait: a flag raised late would let settled() return
    // before the movement began.
    EXPECT_TRUE(list->property("isAnimationRunning").toBool());
    // Straight on from code, as a search opens a section, while both still
    // move: the third starts while the others run, and ends after them.
    inPanel(QStringLiteral("historySectionSwitch"))->setProperty("checked", true);
    EXPECT_TRUE(list->property("isAnimationRunning").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("isAnimationRunning").toBool(); }));
    QQuickItem* history = inPanel(QStringLiteral("historyScrollViewAccordion"));
    // These two were closed one after the other, the filters while still growing. Both must come
    // to rest at exactly the header's height, not at some height in between.
    for (const char* closed : {"regularPresetsAccordion", "filters"}) {
        QQuickItem* section = inPanel(QString::fromLatin1(closed));
        EXPECT_EQ(section->height(), section->implicitHeight()) << closed;
    }
    // The whole of the free room has gone to the history, although it was opened in the middle of
    // another swap.
    EXPECT_NEAR(history->height(), history->implicitHeight() + list->property("contentHeight").toReal(), 0.5);
}

TEST_F(AccordionTest, AnUnfinishedPolygonHoldsThePanelStill)
{
    ASSERT_NE(showPanel(), nullptr);
    auto* polygons = polygonController();
    ASSERT_NE(polygons, nullptr);
    EXPECT_TRUE(panel()->isEnabled());
    // The controller is told of an unfinished polygon directly; nothing is drawn in the preview.
    // The panel must be disabled at once, before another event can reach it.
    polygons->markIncompletePolygonPresent();
    EXPECT_FALSE(panel()->isEnabled());
    // Qt Quick delivers no mouse events to a disabled item or its children, so the press goes out
    // but the header does not change.
    click(inPanel(QStringLiteral("historySectionSwitch")));
    EXPECT_FALSE(sectionOpen(QStringLiteral("historySectionSwitch")));
    // The mark was set by hand and no polygon was begun, so this update clears it and the panel
    // takes input again.
    polygons->updateIncompletePolygonPresent();
    EXPECT_TRUE(panel()->isEnabled());
}

// The photograph is far wider than high, so the preview's width limits its size. One limited by
// height would not grow when the panel folds, and the test could not tell whether it was fitted
// again.
TEST_F(AccordionTest, AFoldedPanelGivesThePreviewItsRoomAndThePhotographIsFittedAgain)
{
    ASSERT_NE(showPanel(), nullptr);
    // As wide as the preview lets it be.
    ASSERT_TRUE(waitForFinalPicture([&] { open(photo("1600x300")); }));
    QQuickItem* preview = section();
    ASSERT_NE(preview, nullptr);
    QQuickItem* strip = inPanel(QStringLiteral("showPanelSwitch"));
    ASSERT_NE(strip, nullptr);
    // The panel as laid out: its blocks and its strip beside them.
    EXPECT_EQ(panel()->width(), panel()->implicitWidth());
    // The preview starts exactly where the panel ends, so whatever the panel gives up can go to
    // the preview.
    EXPECT_EQ(preview->mapToScene({0, 0}).x(), panel()->width());
    const qreal before = preview->width();
    const qreal pictured = outputImage()->width();
    // Folded, the panel keeps just its strip. A panel 300 pixels wide with a strip of 20 would
    // free 280.
    const qreal freed = panel()->width() - strip->width();
    click(strip);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->width() == before + freed; })) << preview->width();
    EXPECT_EQ(panel()->width(), strip->width());
    // The photograph need not use every freed pixel: with 280 freed it must be more than 224
    // wider. The image item is asked for again at each poll, as it may be absent for a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outputImage() && outputImage()->width() > pictured + freed * 0.8; }))
        << outputImage()->width() << " from " << pictured;
    // Unfolded, the preview and the photograph are as before.
    click(strip);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->width() == before; })) << preview->width();
    // The photograph may differ from its earlier width by less than a pixel after two fits, while
    // the preview above must match exactly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(outputImage()->width() - pictured) < 1; }))
        << outputImage()->width() << " for " << pictured;
}

// The main window with both panels beside the preview.
class BottomStripTest : public LeftPanelFixture {
protected:
    BottomStripTest() : LeftPanelFixture(Type::ColorLumo) {}
};

// The same window and photograph are measured at two sizes, the larger first, so the second pass
// also covers shrinking a window that is already laid out.
TEST_F(BottomStripTest, TheFileNameShowsItsStartBesideTheSwitchAtTheDefaultAndTheSmallestWindow)
{
    ASSERT_NE(showPanel(1280, 800), nullptr);
    open(photo("480x320", "jpeg"));
    // The expected name comes from the container behind the label, so a label showing something
    // else fails below.
    const QString name = contextObject("ImageContainer")->property("currentFileName").toString();
    // A name this long leaves characters after the first eight, so eliding it can be told from
    // showing it whole.
    ASSERT_GE(name.size(), 12) << name.toStdString();
    const QSize smallest(window()->minimumWidth(), window()->minimumHeight());
    // Pins the smallest size, so a change to the window's minimum shows up here and not as a
    // puzzling failure in the layout checks.
    ASSERT_EQ(smallest, QSize(800, 600));
    for (const QSize size : {QSize(1280, 800), smallest}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window()->resize(size);
        // A resize reaches the QML items later, and the layouts place their children when a frame
        // is made; measured earlier, the positions would be those of the previous size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("MainUI"))->width() == size.width(); }));
        ASSERT_TRUE(nextFrame());
        QQuickItem* label = item(QStringLiteral("BottomPanelFileName"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->property("text").toString(), name);
        ASSERT_TRUE(label->isVisible());
        // The text as its width elides it: at least the name's first eight
        // characters, and all of it where the strip has the room.
        const QFontMetricsF metrics(label->property("font").value<QFont>());
        // Qt returns the whole name when it fits, or its beginning followed by an ellipsis.
        // "holiday-beach.jpg" cut to "holiday-be…" passes, while "holida…" fails because the
        // eighth character is gone.
        const QString shown = metrics.elidedText(name, Qt::ElideRight, label->width());
        EXPECT_TRUE(shown.startsWith(name.left(8))) << "shown: \"" << shown.toStdString() << "\" in "
                                                    << label->width() << " px";
        // Checks the same demand against what the label really painted, independent of the
        // calculation above.
        EXPECT_GE(label->property("paintedWidth").toReal(), metrics.horizontalAdvance(name.left(8)));
        if (size.width() == 1280)
            EXPECT_FALSE(label->property("truncated").toBool());
        // Nothing lies over it, and the switch and its help link stay whole
        // at the strip's right end.
        QQuickItem* strip = item(QStringLiteral("BottomPanel"));
        QQuickItem* box = item(QStringLiteral("nonDestructiveEnable"));
        QQuickItem* help = item(QStringLiteral("nonDestructiveHelp"));
        ASSERT_TRUE(strip && box && help);
        // The items have different parents, so their edges are compared in scene coordinates. From
        // left to right the order must be name, switch, help link, end of strip.
        const qreal nameEnd = label->mapToScene({label->width(), 0}).x();
        EXPECT_GE(label->mapToScene({0, 0}).x(), strip->mapToScene({0, 0}).x());
        EXPECT_LE(nameEnd, box->mapToScene({0, 0}).x());
        QQuickItem* exif = item(QStringLiteral("BottomPanelSeparator"));
        // The separator may be missing or hidden; when it is visible, the name has to end before
        // it too.
        if (exif && exif->isVisible())
            EXPECT_LE(nameEnd, exif->mapToScene({0, 0}).x());
        EXPECT_LE(box->mapToScene({box->width(), 0}).x(), help->mapToScene({0, 0}).x());
        EXPECT_LE(help->mapToScene({help->width(), 0}).x(), strip->mapToScene({strip->width(), 0}).x());
    }
}

} // namespace
} // namespace leftpanel_test
