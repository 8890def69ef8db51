// The palette's sections as a user clicks them, in the real root view over
// the real controller, list model and host client against the test host:
// tiles and chevrons, filter, "Last Edit" and meta-preset buttons, the
// favourites tabs, the brush panel and the about card.
#include "LinkCatcher.h"
#include "PaletteEntries.h"
#include "PaletteFixture.h"
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"
#include "filters/MetaPresetList.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"

#include <testhost/PaletteHostServer.h>
#include <testsupport/QtMessageCapture.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace orv::vel3::rpc;
using namespace std::chrono_literals;
using palettetest::entry;
using palettetest::eventually;
using palettetest::lastCallFilter;
using wrappers::KestrelController;

namespace {

// The view gets this address as a context property, and the about card's test expects exactly it
// from the link.
constexpr const char* kAcknowledgments = "file:///opt/palette/acknowledgments.html";

// Builds a section on the heap and takes over the filter entries. The caller has to pass the
// result on to deleteSections(), as the fixture's destructor and the layout test do. The
// description is derived from the caption: "Quell" gives "About Quell".
FilterDescriptionList* section(const char* caption, int applicationId, std::vector<FilterDescription*> filters)
{
    auto* list = new FilterDescriptionList;
    list->caption = QString::fromUtf8(caption);
    list->description = QStringLiteral("About ") + list->caption;
    list->applicationId = applicationId;
    list->filters = std::move(filters);
    return list;
}

// Every item of the visual tree below the root that the condition picks,
// in the tree's order (list delegates have no object parent to search).
void collect(QQuickItem* root, const std::function<bool(QQuickItem*)>& condition, std::vector<QQuickItem*>& found)
{
    // A parent is visited before its children, and the search goes on below an item that was
    // picked. The first element of the result is therefore the first match from the top of the
    // tree.
    for (QQuickItem* item : root->childItems()) {
        if (condition(item))
            found.push_back(item);
        collect(item, condition, found);
    }
}
std::vector<QQuickItem*> itemsWhere(QQuickItem* root, const std::function<bool(QQuickItem*)>& condition)
{
    std::vector<QQuickItem*> found;
    // A null root gives an empty list, so nested lookups such as child(delegate(row), "tile")
    // yield null for a section that is not there instead of crashing.
    if (root)
        collect(root, condition, found);
    return found;
}

// The buttons below the root showing the text (a filter list's KestrelButton).
std::vector<QQuickItem*> buttonsNamed(QQuickItem* root, const QString& text)
{
    return itemsWhere(root, [&](QQuickItem* item) {
        // A labelText property tells the buttons from other items that show the same text. Hidden
        // buttons are found too, which the check of the "Quell 2" cell relies on.
        return item->property("labelText").isValid() && item->property("text").toString() == text;
    });
}

class PaletteSections : public ::testing::Test {
protected:
    // The values are indices into sections, and the tests also use them as the delegates'
    // folder_index and as the section number sent to the host. They have to follow the order in
    // which the constructor fills sections.
    enum Row { Single, Brushing, LastEdit, Favourites, MetaPresets };

    PaletteSections()
    {
        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "palette.conf").string()),
                                                     QSettings::IniFormat);
        // The settings are registered globally, so the destructor has to take them out again
        // before the next test brings its own.
        wrappers::wxConfigBase::Get()->RegisterSettings(settings);
        // Favourite presets of the favourites section's application, marked in the database.
        palettetest::addPreset(database, 4, "Night Sky", true);
        palettetest::addPreset(database, 4, "Warm Light", true);

        auto* lastEdit = section("HDR Lumo", 2, {entry(300, "HDR Lumo")});
        // One stored edit is enough for the section to offer its "Last Edit" button, although it
        // has a single filter entry.
        lastEdit->lastEditData.add_data()->set_id(7);
        auto* favourites = section("Tamber", 4, {entry(400, "Tamber"), entry(401, "Lines")});
        // The favourites test finds its two tabs through the names "Filters" and "Presets", so
        // these strings and that test have to change together.
        favourites->tabNames = {QStringLiteral("Favorites"), QStringLiteral("Filters"), QStringLiteral("Presets")};
        favourites->descNames = {QStringLiteral("Filters"), QStringLiteral("Presets")};
        sections = {section("Color Lumo", 1, {entry(200, "Color Lumo")}),
                    section("Quell", 3, {entry(100, "Quell"), entry(101, "Hot Pixels"), entry(102, "Quell 2"),
                                         entry(103, "Skin")}),
                    lastEdit, favourites, parseMetaPresetList(builtInMetaPresetDocument(), "en_us")};
        // The fatal checks are in load() because ASSERT macros return from the function, which a
        // constructor does not allow. GoogleTest does not run the test body after a fatal failure
        // here.
        load();
    }

    ~PaletteSections() override
    {
        // The engine goes first because it owns the root view, whose items use the controller, the
        // model and the settings. The window and splash pointers are dead from here on.
        engine.reset();
        wrappers::wxConfigBase::Get()->RegisterSettings(nullptr);
        deleteSections(sections);
    }

    // Builds the chain from the host client up to the shown window. Each step needs the ones
    // before it: the controller is given the client, the view is loaded over controller and model,
    // and the windows handed back to the controller exist only once the view is loaded.
    void load()
    {
        client = std::make_unique<Kestrel2PhotoshopClient>("[::1]:" + std::to_string(host.port()), sections,
                                                           HostClientOptions{host.hostSecret()});
        controller = std::make_unique<KestrelController>(sections, std::make_shared<StatisticsSender>());
        // The controller gets a plain pointer, so the client has to stay alive as long as the
        // controller may use it. The order of the members sees to that.
        controller->setPhotoshopClient(client.get());
        model = std::make_unique<FilterListModel>(sections, settings);
        engine = std::make_unique<QQmlApplicationEngine>();
        // The property has to be in the context before the view is loaded, because the QML code
        // looks the name up while its bindings are first evaluated.
        engine->rootContext()->setContextProperty(QStringLiteral("acknowledgmentsPath"),
                                                  QString::fromLatin1(kAcknowledgments));
        window = qobject_cast<QQuickWindow*>(palettetest::loadRootView(*engine, *settings, *controller, *model));
        ASSERT_TRUE(window);
        splash = window->findChild<QQuickWindow*>(QStringLiteral("kestrelSplashScreen"));
        ASSERT_TRUE(splash);
        // The splash screen and the progress bar are windows of their own, found as named children
        // of the root window.
        controller->setRootWindows(window, 0, splash, window->findChild<QWindow*>(QStringLiteral("kestrelProgressBar")));
        window->setProperty("opened", true);
        window->show();
        // Mouse events and grabbed images need a window that is really on the screen, so no test
        // starts before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem* delegate(int row) const
    {
        // The expandable property marks the sections' delegates, and folder_index picks the one
        // for the row. The result is null while the list has no delegate for it.
        const auto found = itemsWhere(window->contentItem(), [&](QQuickItem* item) {
            return item->property("expandable").isValid() && item->property("folder_index").toInt() == row;
        });
        return found.empty() ? nullptr : found.front();
    }
    QQuickItem* child(QQuickItem* root, const char* objectName) const
    {
        const auto found = itemsWhere(root, [&](QQuickItem* item) { return item->objectName() == objectName; });
        return found.empty() ? nullptr : found.front();
    }

    // Scrolls the list until the item is inside it, once the list has laid
    // out the sections' present heights.
    void reveal(QQuickItem* item)
    {
        auto* list = window->findChild<QQuickItem*>(QStringLiteral("vel-kt-flick"));
        QMetaObject::invokeMethod(list, "forceLayout");
        // The list lies three visual parents below the item that scrolls. Another level of nesting
        // in the view would make this line pick the wrong item.
        QQuickItem* flickable = list->parentItem()->parentItem()->parentItem();
        const qreal top = item->mapToItem(list, QPointF(0, 0)).y();
        // room is the furthest down the item's top may stand with the whole item still in view.
        // With a view of 400 px and an item of 42 px it is 358.
        const qreal room = flickable->height() - item->height();
        const qreal contentY = flickable->property("contentY").toReal();
        // An item already wholly in view is left where it is. Otherwise it is put in the middle:
        // with the room of 358 and a top at 500, contentY becomes 500 - 179 = 321, and the item
        // stands 179 px below the view's upper edge. The maximum keeps items near the start from
        // scrolling above it.
        if (top < contentY || top > contentY + room)
            flickable->setProperty("contentY", std::max<qreal>(0, top - room / 2));
    }
    // Clicks the item's centre (or the given point of it), in the palette
    // window after scrolling it into view, or in the given window.
    void click(QQuickItem* item, std::optional<QPointF> at = std::nullopt, QQuickWindow* in = nullptr)
    {
        // The assertion leaves only click() itself, so a test goes on after a missing item and
        // fails again at its next wait.
        ASSERT_TRUE(item);
        in = in ? in : window;
        // Only the palette window has the scrolling list; an item in another window, such as the
        // about card, is clicked where it stands.
        if (in == window)
            reveal(item);
        // Scrolling and changed heights take effect in the next polish. Mapping the point before
        // that could send the click to the item's old place.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(in));
        const QPointF local = at ? *at : QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(in, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }
    void hover(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        // The pointer is moved only after the item is in view and laid out, for the same reason as
        // in click().
        reveal(item);
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
        QTest::mouseMove(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The corner is 2 px inside the window, so the item under the pointer is left through an
    // ordinary move event.
    void hoverAway() { QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2)); }

    // The section's height once its animation has ended: folded, or with its content.
    qreal settledHeight(QQuickItem* section) const
    {
        // The header takes at least 42 px, or more when the tile itself is higher.
        const qreal folded = std::max<qreal>(42, child(section, "tile")->height());
        if (!child(section, "chevron")->property("checked").toBool() || !section->property("expandable").toBool())
            return folded;
        // The target is computed from the content and not read from the running animation. With a
        // 42 px header, 100 px of content and a top margin of 8 the section settles at 42 + 100 +
        // 8 + 10 = 160.
        return folded + child(section, "sectionContent")->implicitHeight() +
               section->property("contentTopMargin").toReal() + 10;
    }
    // The comparison is exact on purpose: a height still on its way to the target counts as not
    // settled.
    bool settled(QQuickItem* section) const { return section->height() == settledHeight(section); }

    // Opens the section through its chevron and waits for its height to settle.
    void open(int row)
    {
        // The chevron is a toggle, so the section must be folded when this is called; on an open
        // one the click would close it and the wait below would fail. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE because the assertions here end only this method.
        QQuickItem* section = delegate(row);
        ASSERT_TRUE(section);
        QQuickItem* chevron = child(section, "chevron");
        ASSERT_TRUE(chevron && chevron->isVisible());
        click(chevron);
        ASSERT_TRUE(eventually([&] { return chevron->property("checked").toBool() && settled(section); }));
        // A section that cannot be expanded settles at its folded height and would pass the wait
        // above, so the growth is checked separately.
        ASSERT_GT(section->height(), 42);
    }

    // Members are destroyed from the bottom up. The controller thus goes before the client it
    // points to, and the model before the settings. A new member has to be placed with that in
    // mind.
    testsupport::TestRoot root;
    std::filesystem::path database = palettetest::installUserDatabase();
    testhost::PaletteHostServer host;
    FilterSections sections;
    std::shared_ptr<KestrelSettings> settings;
    std::unique_ptr<Kestrel2PhotoshopClient> client;
    std::unique_ptr<KestrelController> controller;
    std::unique_ptr<FilterListModel> model;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QQuickWindow* splash = nullptr;
};

// What each click sends to the host, seen as the host's CallFilter.
TEST_F(PaletteSections, EachTileAndButtonLaunchesItsEntryWithItsDescriptor)
{
    // The favourites replace the section's filter list, in the controller's order.
    const auto& favourites = sections[Favourites]->favorites;
    ASSERT_EQ(favourites.size(), 2u);
    // The test does not fix the order of the two favourites but looks it up. The event id follows
    // from it: 400 when "Warm Light" comes first, 401 when it comes second.
    const int warmLight = favourites[0].first == "Warm Light" ? 0 : 1;

    // The targets are functions because the items are looked up only when their case runs; this
    // table is built while the sections are still folded.
    const struct {
        const char* name;
        int row;
        std::function<QQuickItem*()> target;
        std::uint64_t eventId;
        const char* descriptor;
        bool lastEdit;
    } cases[] = {
        {"a single entry's tile", Single, [&] { return child(delegate(Single), "tile"); }, 200, "", false},
        {"a brushing section's tile", Brushing, [&] { return child(delegate(Brushing), "tile"); }, 100, "", false},
        // Entry 3 behind the hidden "Quell 2" keeps its index.
        {"a filter after a hidden entry", Brushing, [&] { return buttonsNamed(delegate(Brushing), "Skin").at(0); },
         103, "", false},
        {"the only button of a section with a last edit", LastEdit,
         [&] { return buttonsNamed(delegate(LastEdit), "Last Edit").at(0); }, 300, "LastEdit", true},
        {"a favourite", Favourites, [&] { return buttonsNamed(delegate(Favourites), "Warm Light").at(0); },
         std::uint64_t(400 + warmLight), "Presets@Warm Light", false},
    };
    EXPECT_FALSE(child(delegate(Single), "chevron")->isVisible());
    // The buttons inside these sections have to be visible before they can be clicked. The single
    // entry has nothing to open and is left out.
    for (int row : {Brushing, LastEdit, Favourites})
        ASSERT_NO_FATAL_FAILURE(open(row));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The requests of all cases add up in the host, so each case counts from what was there
        // before its click.
        const std::size_t before = host.requests("CallFilter").size();
        QQuickItem* target = c.target();
        ASSERT_TRUE(target && target->isVisible());
        click(target);
        ASSERT_TRUE(eventually([&] { return host.requests("CallFilter").size() == before + 1; }));
        const CallFilterRequest sent = lastCallFilter(host);
        // The section travels as its row in the palette and not as its application id: the first
        // tile sends 0 although its application id is 1.
        EXPECT_EQ(sent.filter_info().section(), std::uint64_t(c.row));
        EXPECT_EQ(sent.filter_info().filter_event_id(), c.eventId);
        EXPECT_EQ(sent.filter_info().parameter_descriptor(), c.descriptor);
        EXPECT_EQ(sent.launch_options().last_edit(), c.lastEdit);
        // A click during a running launch is ignored, so the next case must not begin before this
        // one is over and the palette shows again.
        ASSERT_TRUE(eventually([&] { return !controller->isFilterCallInProgress() && window->isVisible(); }));
        // A brush variant leaves the palette in its brush panel; back to the list.
        controller->setState(KestrelController::KPStateSelectFilter);
    }

    // The grid keeps an empty cell for every "Quell" entry; the last edit
    // section shows nothing but its "Last Edit" button.
    const auto quell = buttonsNamed(delegate(Brushing), "Quell 2");
    ASSERT_EQ(quell.size(), 1u);
    EXPECT_FALSE(quell[0]->isVisible());
    EXPECT_TRUE(quell[0]->parentItem()->isVisible());
    // The hidden entry's cell is still there and to the left of the next one. If it gave up its
    // place, "Skin" would move into it and the two positions would not differ.
    EXPECT_LT(quell[0]->parentItem()->x(), buttonsNamed(delegate(Brushing), "Skin")[0]->parentItem()->x());
    EXPECT_TRUE(buttonsNamed(delegate(LastEdit), "HDR Lumo").empty());
    // With favourites present the section lists those, so its ordinary filter "Lines" has no
    // button.
    EXPECT_TRUE(buttonsNamed(delegate(Favourites), "Lines").empty());
}

// A meta-preset tile only takes the palette out of mini mode; its start
// buttons launch their row.
TEST_F(PaletteSections, AMetaPresetTileLaunchesNothingAndItsStartButtonsLaunchTheirRow)
{
    // Both the window's property and the stored value are set, because the click has to undo both:
    // the width shows the first, the settings the second.
    window->setProperty("miniMode", true);
    settings->setValue("MiniMode", true);
    ASSERT_TRUE(eventually([&] { return window->width() == 52; }));
    // The point lies near the left edge so that it falls within the 52 px the palette is wide in
    // mini mode.
    click(child(delegate(MetaPresets), "tile"), QPointF(20, 20));
    ASSERT_TRUE(eventually([&] { return window->width() == 227; }));
    // The default is true, so a missing value would fail as well: the click must have stored
    // false.
    EXPECT_FALSE(settings->booleanValue("MiniMode", true));
    // A launch that the click had only queued would go out here, before the checks that nothing
    // was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.requests("CallFilter").empty());
    EXPECT_TRUE(host.requests("CallMetaPreset").empty());

    ASSERT_NO_FATAL_FAILURE(open(MetaPresets));
    // The second row is used because a button that launched the first row regardless would go
    // unnoticed with the first.
    const FilterDescription& second = *sections[MetaPresets]->filters.at(1);
    click(buttonsNamed(delegate(MetaPresets), second.name).at(0));
    ASSERT_TRUE(eventually([&] { return host.requests("CallMetaPreset").size() == 1; }));
    // The host keeps its requests as general messages. The cast is right only because the list was
    // asked for by the name that belongs to this type.
    const auto& sent = static_cast<const MetaPresetRequest&>(*host.requests("CallMetaPreset")[0].message);
    // The host receives the entry's action key, while the button was found by the name it shows.
    EXPECT_EQ(sent.preset_name(), second.actionKey.toStdString());
}

// One help text of a meta-preset section is open at a time; its toggle and
// its text close it again.
TEST_F(PaletteSections, AMetaPresetSectionOpensOneHelpTextAtATime)
{
    ASSERT_NO_FATAL_FAILURE(open(MetaPresets));
    // Hidden toggles are collected too, in the tree's order, so an index here stands for the same
    // row throughout the test.
    const auto toggles = itemsWhere(delegate(MetaPresets), [](QQuickItem* item) {
        return item->objectName() == QStringLiteral("metaPresetHelp");
    });
    ASSERT_GE(toggles.size(), 2u);
    const auto checked = [&](std::size_t row) { return toggles[row]->property("checked").toBool(); };
    // Finds a row's help text by climbing three visual parents from its toggle and looking among
    // that item's children for one with a closeHelp property or signal. It returns null if there
    // is none, and it depends on the nesting of the view.
    const auto helpText = [&](std::size_t row) {
        for (QQuickItem* item : toggles[row]->parentItem()->parentItem()->parentItem()->childItems())
            if (item->property("closeHelp").isValid() || item->metaObject()->indexOfSignal("closeHelp()") >= 0)
                return item;
        return static_cast<QQuickItem*>(nullptr);
    };

    // The toggle is shown only while the pointer is over its row, so the hover has to take effect
    // before the click.
    hover(toggles[1]->parentItem());
    ASSERT_TRUE(eventually([&] { return toggles[1]->isVisible(); }));
    click(toggles[1]);
    ASSERT_TRUE(eventually([&] { return checked(1); }));
    EXPECT_TRUE(helpText(1)->isVisible());
    hover(toggles[0]->parentItem());
    ASSERT_TRUE(eventually([&] { return toggles[0]->isVisible(); }));
    click(toggles[0]);
    // Both states are waited for together: opening the first row's help has to close the second's
    // without a click on it.
    ASSERT_TRUE(eventually([&] { return checked(0) && !checked(1); }));
    EXPECT_FALSE(helpText(1)->isVisible());
    click(toggles[0]);
    ASSERT_TRUE(eventually([&] { return !checked(0); }));
    // The help is opened once more so that the second way of closing it, a click on the text
    // itself, can be tried.
    click(toggles[0]);
    ASSERT_TRUE(eventually([&] { return checked(0); }));
    click(helpText(0));
    ASSERT_TRUE(eventually([&] { return !checked(0); }));
    EXPECT_TRUE(host.requests("CallMetaPreset").empty());
}

// The chevron stores the open state; mini mode folds every section without
// touching it, and leaving mini mode brings it back.
TEST_F(PaletteSections, TheChevronStoresTheOpenStateThatMiniModeKeeps)
{
    QQuickItem* section = delegate(Brushing);
    EXPECT_EQ(section->height(), 42);
    ASSERT_NO_FATAL_FAILURE(open(Brushing));
    // open() has waited for the animation to end, so this is the final height and fit to compare
    // with after mini mode.
    const qreal opened = section->height();
    // The open state is stored under the section's caption. The default is the opposite of what is
    // expected, so a missing value cannot pass; the check after closing turns the default round
    // for the same reason.
    EXPECT_TRUE(settings->value("Quell", false).toBool());

    window->setProperty("miniMode", true);
    ASSERT_TRUE(eventually([&] { return section->height() == 42; }));
    // This is read while the section is folded by mini mode, which shows that this kind of folding
    // is not stored as the user's choice.
    EXPECT_TRUE(settings->value("Quell", false).toBool());
    window->setProperty("miniMode", false);
    ASSERT_TRUE(eventually([&] { return section->height() == opened; }));

    click(child(section, "chevron"));
    ASSERT_TRUE(eventually([&] { return section->height() == 42; }));
    EXPECT_FALSE(settings->value("Quell", true).toBool());
}

// The tile's question mark opens its help under the tile; neither it nor a
// click on the help text launches anything.
TEST_F(PaletteSections, TheTilesHelpOpensBelowItWithoutLaunching)
{
    QQuickItem* section = delegate(Single);
    QQuickItem* toggle = child(section, "helpToggle");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isVisible());
    hover(child(section, "tile"));
    ASSERT_TRUE(eventually([&] { return toggle->isVisible(); }));
    click(toggle);
    // This section has no chevron, yet it grows: the height above 42 px comes from the help text
    // alone.
    ASSERT_TRUE(eventually([&] { return section->height() > 42; }));
    hoverAway();
    QCoreApplication::processEvents();
    // The pointer has left the tile, so the toggle now stays visible because its help is open.
    EXPECT_TRUE(toggle->isVisible());
    // Mini mode shows neither the open help nor its toggle, and gives them back.
    window->setProperty("miniMode", true);
    ASSERT_TRUE(eventually([&] { return section->height() == 42; }));
    EXPECT_FALSE(toggle->isVisible());
    window->setProperty("miniMode", false);
    ASSERT_TRUE(eventually([&] { return section->height() > 42 && toggle->isVisible(); }));
    // The help text lies below the 42 px header.
    click(child(section, "tile"), QPointF(100, 42 + (section->height() - 42) / 2));
    // The click above goes to the middle of the part below the header: in a section 100 px high
    // that is y = 42 + 58 / 2 = 71. Folding back shows that the help text took it.
    ASSERT_TRUE(eventually([&] { return section->height() == 42; }));
    EXPECT_FALSE(toggle->property("checked").toBool());
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.requests("CallFilter").empty());
}

// The palette's drawings and colours where a person sees them: the logos,
// the headers (lighter under the pointer), the chevron's strip and the
// tool in use.
TEST_F(PaletteSections, TheDrawingsAndColoursShowWhereTheyBelong)
{
    hover(child(delegate(Single), "tile"));
    // The visible toggle is the sign that the hover has been handled; an image taken sooner could
    // show the header without its lighter colour.
    ASSERT_TRUE(eventually([&] { return child(delegate(Single), "helpToggle")->isVisible(); }));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
    const QImage shot = window->grabWindow();
    // Item positions are in logical pixels and the image is in device pixels. With a ratio of 2,
    // the point (200, 40) of the scene is read at (400, 80).
    const auto colourAt = [&](QQuickItem* item, QPointF at) {
        const QPointF scene = item->mapToScene(at) * shot.devicePixelRatio();
        return shot.pixelColor(scene.toPoint());
    };
    const auto logo = [&](int row) {
        return itemsWhere(delegate(row), [](QQuickItem* item) {
                   return item->property("source").toString().contains(QLatin1String("/logo/"));
               }).at(0);
    };
    const struct {
        const char* name;
        QQuickItem* item;
        QPointF at;
        const char* colour;
    } cases[] = {
        {"a logo off its letter", logo(Single), {4, 14}, "#d35400"},
        {"another section's logo", logo(Brushing), {4, 14}, "#2980b9"},
        {"the hovered header", delegate(Single), {200, 40}, "#414141"},
        {"a header", delegate(Brushing), {200, 40}, "#323232"},
        {"the chevron's strip", child(delegate(Brushing), "chevron"), {5, 3}, "#282828"},
    };
    // The distance is the sum over the three channels. A limit of 24 allows for rendering
    // differences and still tells the shades apart: #414141 and #323232 differ by 3 * 15 = 45,
    // #323232 and #282828 by 3 * 10 = 30.
    for (const auto& c : cases) {
        const QColor seen = colourAt(c.item, c.at);
        const QColor expected(QString::fromLatin1(c.colour));
        EXPECT_LE(std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                      std::abs(seen.blue() - expected.blue()),
                  24)
            << c.name << ": " << seen.name().toStdString();
    }

    // The brush in use stands on its yellow-edged background.
    controller->setState(KestrelController::KPStateApplyFilter);
    QQuickItem* background = nullptr;
    // The panel appears only after the state has changed, and its image may load later still;
    // status 1 is the Image type's Ready. The nested lookup copes with a panel that is not there
    // yet.
    ASSERT_TRUE(eventually([&] {
        background = child(child(window->contentItem(), "brushButtons"), "toolBackground");
        return background && background->isVisible() && background->property("status").toInt() == 1;
    }));
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window));
    const QImage brush = window->grabWindow();
    // It stands half a pixel off the grid: the most yellow pixel across its middle.
    QColor edge(Qt::black);
    // Yellow has much red and little blue, so the pixel with the greatest red minus blue is kept.
    // Starting from black, with a difference of 0, grey pixels never replace it.
    for (int x = 0; x < 28; ++x) {
        const QPointF at = background->mapToScene(QPointF(x, 14)) * brush.devicePixelRatio();
        const QColor seen = brush.pixelColor(at.toPoint());
        if (seen.red() - seen.blue() > edge.red() - edge.blue())
            edge = seen;
    }
    EXPECT_GT(edge.red(), 150) << edge.name().toStdString();
    EXPECT_LT(edge.blue(), 100) << edge.name().toStdString();
}

// Clicks that arrive while a launch is in progress launch nothing more.
TEST_F(PaletteSections, RapidClicksLaunchOnce)
{
    // Holding the host's reply keeps the first launch in progress for as long as the test needs.
    host.setBehaviour("CallFilter", testhost::PaletteHostServer::Behaviour::Hold);
    QQuickItem* tile = child(delegate(Single), "tile");
    testsupport::QtMessageCapture messages;
    bool clickedAgain = false;
    // The timer is set before the first click because its body has to run while that launch is
    // held. It waits until the host has the request, clicks twice more and only then lets the
    // reply go.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(host.waitFor("CallFilter", 1, 10s));
        click(tile);
        click(tile);
        clickedAgain = true;
        host.release("CallFilter");
    });
    click(tile);
    // clickedAgain is part of the condition because the palette also has no call in progress
    // before anything has happened. It stays false if the timer's own assertion fails.
    ASSERT_TRUE(eventually([&] { return clickedAgain && !controller->isFilterCallInProgress(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(host.requests("CallFilter").size(), 1u);
    // The message proves that the further clicks reached the button and were turned down; clicks
    // that had missed the tile would also leave a single request.
    EXPECT_TRUE(messages.contains(
        QtDebugMsg, "Ignoring filter button click as one call filter request is already in progress"));
}

// The tabs toggle only while the palette waits for a choice, and each
// toggle stores the pair; the presets tab always keeps the palette small.
TEST_F(PaletteSections, TheFavouritesTabsStoreTheirPairWhileThePaletteWaitsForAChoice)
{
    // A section without tab names shows no tabs.
    EXPECT_EQ(buttonsNamed(delegate(Brushing), "Filters").size(), 0u);
    ASSERT_NO_FATAL_FAILURE(open(Favourites));
    auto* filtersTab = child(delegate(Favourites), "Filters");
    auto* presetsTab = child(delegate(Favourites), "Presets");
    ASSERT_TRUE(filtersTab && presetsTab && filtersTab->isVisible());
    EXPECT_TRUE(filtersTab->property("checked").toBool());
    EXPECT_TRUE(presetsTab->property("checked").toBool());
    // The spy counts over the whole test, so the numbers in the table are running totals: 1, 2, 2,
    // 2, 3.
    QSignalSpy updates(controller.get(), &KestrelController::favoriteTabUpdated);

    // The cases build on one another and cannot be reordered. Both tabs start switched on, the
    // first two cases switch them off, the next two change nothing because a filter is running,
    // and the last brings the presets back.
    const struct {
        const char* name;
        KestrelController::State state;
        QQuickItem* tab;
        bool filters; // the stored pair afterwards
        bool presets;
        int updates;
        bool keepMaximized;
    } cases[] = {
        {"filters off", KestrelController::KPStateSelectFilter, filtersTab, false, true, 1, true},
        {"presets off too", KestrelController::KPStateSelectFilter, presetsTab, false, false, 2, false},
        {"presets while a filter runs", KestrelController::KPStateFilterSelected, presetsTab, false, false, 2, false},
        {"filters while a filter runs", KestrelController::KPStateFilterSelected, filtersTab, false, false, 2, true},
        {"presets on", KestrelController::KPStateSelectFilter, presetsTab, false, true, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller->setState(c.state);
        // Set afresh for each case, so a false afterwards comes from this click. The presets tab
        // clears it even while a filter runs and the tab itself does not toggle.
        controller->setKeepMaximized(true);
        click(c.tab);
        ASSERT_TRUE(eventually([&] { return updates.size() == c.updates; }));
        QCoreApplication::processEvents();
        // Where no new signal is expected, the wait above is over at once. The count is therefore
        // checked again after the pending events, when a surplus signal would have arrived.
        EXPECT_EQ(updates.size(), c.updates);
        EXPECT_EQ(filtersTab->property("checked").toBool(), c.filters);
        EXPECT_EQ(presetsTab->property("checked").toBool(), c.presets);
        // The second argument picks the tab, true for the filters and false for the presets. This
        // asks the controller, while the lines before ask what the tabs show.
        EXPECT_EQ(controller->favoriteTabState(Favourites, true), c.filters);
        EXPECT_EQ(controller->favoriteTabState(Favourites, false), c.presets);
        EXPECT_EQ(controller->keepMaximized(), c.keepMaximized);
    }
}

// The brush panel's tools: what each click sends, which tool is in use
// afterwards and the help line under the pointer.
TEST_F(PaletteSections, TheBrushPanelsToolsSelectTheHostsToolAndNameIt)
{
    controller->setState(KestrelController::KPStateApplyFilter);
    QQuickItem* row = nullptr;
    // The row of tools does not exist before the state change, so the lookup is repeated until it
    // does.
    ASSERT_TRUE(eventually([&] { return (row = child(window->contentItem(), "brushButtons")) != nullptr; }));
    QQuickItem* header = child(window->contentItem(), "brushHeader");
    ASSERT_TRUE(header && header->isVisible());
    // The tools are told apart by the end of their icon's path; at() throws if none matches.
    const auto tool = [&](const char* icon) {
        return itemsWhere(row, [&](QQuickItem* item) {
                   return item->property("iconPath").toString().endsWith(QLatin1String(icon));
               }).at(0);
    };
    QQuickItem* paint = tool("Icon-small-brush.svg");
    QQuickItem* erase = tool("icon-fill-copy.svg");
    QQuickItem* fill = tool("icon-fill.svg");
    QQuickItem* clear = tool("icon-bin.svg");
    const auto help = [&] { return row->property("activeHelpText").toString(); };
    EXPECT_EQ(help(), "Brush selectively applies effects");
    EXPECT_EQ(header->property("secondLineText").toString(), help());
    // Paint is in use from the start, and the palette shows it without sending the host a
    // selection.
    EXPECT_TRUE(host.requests("SelectMaskTool").empty());

    const char* brush = "Brush selectively applies effects";
    const char* eraseText = "Erase selectively removes effects";
    // Each case starts with the tool the one before left in use. Fill applies once and leaves
    // erase selected, sent as a black brush with the fill flag; clear does the reverse and leaves
    // paint, sent as a white brush with the same flag. After a click, the line shown once the
    // pointer is away thus belongs to the new tool.
    const struct {
        const char* name;
        QQuickItem* item;
        bool click;
        const char* onIt; // the help line with the pointer on the tool
        const char* away; // and after it left
        QQuickItem* inUse;
        int whiteBrush; // the SelectMaskTool sent, -1 none
        bool fillOrClear;
    } cases[] = {
        {"hover erase", erase, false, eraseText, brush, paint, -1, false},
        {"click fill", fill, true, "Fill applies effects to the entire image", eraseText, erase, 0, true},
        {"hover paint", paint, false, brush, eraseText, erase, -1, false},
        {"click clear", clear, true, "Clear removes effects from the entire image", brush, paint, 1, true},
        {"click erase", erase, true, eraseText, eraseText, erase, 0, false},
        {"click paint", paint, true, brush, brush, paint, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = host.requests("SelectMaskTool").size();
        hover(c.item);
        if (c.click)
            click(c.item);
        // The pointer is still on the tool here, so its own text must show even when another tool
        // is in use.
        ASSERT_TRUE(eventually([&] { return help() == c.onIt; })) << help().toStdString();
        hoverAway();
        ASSERT_TRUE(eventually([&] { return help() == c.away; })) << help().toStdString();
        EXPECT_TRUE(c.inUse->property("checked").toBool());
        // Fill and clear act once and are not left selected, whatever the case was.
        EXPECT_FALSE(fill->property("checked").toBool());
        EXPECT_FALSE(clear->property("checked").toBool());
        // The exact number also shows that hovering alone sends nothing.
        ASSERT_EQ(host.requests("SelectMaskTool").size(), before + (c.whiteBrush < 0 ? 0 : 1));
        if (c.whiteBrush >= 0) {
            const auto& sent = static_cast<const SelectMaskRequest&>(*host.requests("SelectMaskTool").back().message);
            EXPECT_EQ(sent.white_brush(), c.whiteBrush == 1);
            EXPECT_EQ(sent.fill_or_clear(), c.fillOrClear);
        }
    }

    // Cancel discards the filter at the host and takes the panel's items out of the tree, so the
    // tool pointers taken above must not be used after this.
    click(child(window->contentItem(), "BrushCancelButton"));
    ASSERT_TRUE(eventually([&] { return controller->state() == KestrelController::KPStateSelectFilter; }));
    EXPECT_EQ(host.requests("DiscardFilter").size(), 1u);
    EXPECT_TRUE(eventually([&] { return child(window->contentItem(), "brushButtons") == nullptr; }));
}

// Both layouts of the panel: a row of tools under the header with Cancel
// before Apply, or in mini mode a column of tools over Apply over Cancel.
TEST_F(PaletteSections, TheBrushPanelLaysOutARowOrAMiniColumn)
{
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "mini" : "full");
        // Going back to the list first closes the panel of the previous pass, so each layout is
        // built by entering the brush state and not by switching the mode of an open panel.
        controller->setState(KestrelController::KPStateSelectFilter);
        window->setProperty("miniMode", mini);
        controller->setState(KestrelController::KPStateApplyFilter);
        QQuickItem* panel = nullptr;
        ASSERT_TRUE(eventually([&] {
            // The panel's state name is part of the wait, because the positions below make sense
            // only in the layout that belongs to the mode.
            panel = child(window->contentItem(), "vel-kt-brush-tool");
            return panel && panel->state() == (mini ? "BrushEditMiniModeState" : "BrushEditState");
        }));
        auto* cancel = panel->findChild<QQuickItem*>("BrushCancelButton");
        auto* apply = panel->findChild<QQuickItem*>("BrushApplyButton");
        ASSERT_TRUE(cancel && apply);
        EXPECT_EQ(panel->findChild<QQuickItem*>("brushHeader")->isVisible(), !mini);
        EXPECT_EQ(cancel->property("text").toString(), mini ? QStringLiteral("X") : QStringLiteral("Cancel"));
        EXPECT_EQ(apply->property("text").toString(), mini ? QStringLiteral("\u2713") : QStringLiteral("Apply"));
        const QPointF cancelAt = cancel->mapToItem(panel, QPointF(0, 0));
        const QPointF applyAt = apply->mapToItem(panel, QPointF(0, 0));
        // Mini mode stacks the buttons, so they share x and Apply is the upper one. The full panel
        // sets them side by side, so they share y and Cancel is the left one.
        if (mini) {
            EXPECT_EQ(applyAt.x(), cancelAt.x());
            EXPECT_LT(applyAt.y(), cancelAt.y());
        } else {
            EXPECT_EQ(applyAt.y(), cancelAt.y());
            EXPECT_LT(cancelAt.x(), applyAt.x());
            EXPECT_LE(applyAt.x() + apply->width(), panel->width() - 10);
        }
        const auto tools = itemsWhere(panel, [](QQuickItem* item) { return item->property("iconPath").isValid(); });
        ASSERT_EQ(tools.size(), 4u);
        // Neighbouring tools must agree on one axis and advance on the other: the same x and
        // growing y in the mini column, the same y and growing x in the row.
        for (std::size_t i = 1; i < tools.size(); ++i) {
            const QPointF previous = tools[i - 1]->mapToItem(panel, QPointF(0, 0));
            const QPointF at = tools[i]->mapToItem(panel, QPointF(0, 0));
            EXPECT_EQ(mini ? at.x() : at.y(), mini ? previous.x() : previous.y());
            EXPECT_GT(mini ? at.y() : at.x(), mini ? previous.y() : previous.x());
        }
        // In mini mode the window has a fixed height; otherwise it follows the panel, so a panel
        // of 100 px gives 152.
        EXPECT_EQ(window->height(), (mini ? 252 : 52 + panel->height()));
    }
}

// The about card closes on a click inside its hexagon only, and its link
// opens the acknowledgments without closing it.
TEST_F(PaletteSections, TheAboutCardClosesOnAClickInsideItsHexagon)
{
    palettetest::LinkCatcher links;
    // With this handler Qt passes file links to the catcher's "open" slot instead of handing them
    // to the desktop, and the test can see what would have been opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &links, "open");
    controller->forceShowSplashScreen();
    ASSERT_TRUE(eventually([&] { return splash->isVisible() && splash->isExposed(); }));
    EXPECT_EQ(splash->size(), QSize(417, 482));
    const QRect screen = splash->screen()->geometry();
    // The card stands in the middle of the screen, and the tolerance covers the rounding of
    // halves: 1280 px of width give (1280 - 417) / 2 = 431.5, which no window can stand at.
    EXPECT_NEAR(splash->x(), screen.x() + (screen.width() - 417) / 2.0, 1);
    EXPECT_NEAR(splash->y(), screen.y() + (screen.height() - 482) / 2.0, 1);
    auto* card = splash->findChild<QQuickItem*>(QStringLiteral("splashscreen-root"));
    auto* area = splash->findChild<QQuickItem*>(QStringLiteral("splashscreen-click-area"));
    ASSERT_TRUE(card && area);
    EXPECT_TRUE(splash->property("opened").toBool());

    // Both points are 5 px from a corner of the card, (417 - 5, 482 - 5) being (412, 477). They
    // are on the card's rectangle but outside the hexagon.
    click(card, QPointF(5, 5), splash);
    click(card, QPointF(412, 477), splash);
    click(splash->findChild<QQuickItem*>(QStringLiteral("vel3-about-acknowledgments")), std::nullopt, splash);
    QCoreApplication::processEvents();
    EXPECT_TRUE(splash->property("opened").toBool());
    EXPECT_TRUE(splash->isVisible());
    // Comparing the whole list also shows that the link was opened once and that the two corner
    // clicks opened nothing.
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QString::fromLatin1(kAcknowledgments))});
    // The handler refers to an object local to this test, so it has to be removed before that
    // object is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Without a given point the click goes to the card's centre, which is inside the hexagon.
    click(card, std::nullopt, splash);
    ASSERT_TRUE(eventually([&] { return !splash->property("opened").toBool(); }));
    EXPECT_FALSE(splash->isVisible());
    // The platform keeps a window at least 1 px wide and high.
    EXPECT_LE(splash->width(), 1);
    EXPECT_LE(splash->height(), 1);
}

// The hexagon's edges at the card's size: its corners (W/2, 0), (W, H/4),
// (W, 3H/4), (W/2, H), (0, 3H/4) and (0, H/4), its slanted edges inside.
TEST_F(PaletteSections, TheAboutCardsHexagonHasItsPointsAtTopAndBottom)
{
    auto* area = splash->findChild<QQuickItem*>(QStringLiteral("splashscreen-click-area"));
    ASSERT_TRUE(area);
    const double w = 417, h = 482;
    // The edges themselves count as inside. The upper left one runs from (0, H/4) to (W/2, 0), so
    // its middle is (W/4, H/8) = (104.25, 60.25): that point is inside and the one 1 px above is
    // not. The lower right edge is probed the same way around (312.75, 421.75).
    const struct {
        double x, y;
        bool inside;
    } cases[] = {
        {w / 2, 0, true},           {0, 0, false},         {5, 5, false},         {w - 5, h - 5, false},
        {0, h / 4, true},           {w, 3 * h / 4, true},  {w / 4, h / 8, true},  {w / 4, h / 8 - 1, false},
        {3 * w / 4, 7 * h / 8, true}, {3 * w / 4, 7 * h / 8 + 1, false}, {w / 2, h / 2, true},
    };
    for (const auto& c : cases) {
        QVariant inside;
        // Functions written in QML take and return QVariant, so the arguments have to be passed as
        // that type; otherwise invokeMethod finds no match and returns false.
        ASSERT_TRUE(QMetaObject::invokeMethod(area, "isMouseContains", Q_RETURN_ARG(QVariant, inside),
                                              Q_ARG(QVariant, c.x), Q_ARG(QVariant, c.y), Q_ARG(QVariant, w),
                                              Q_ARG(QVariant, h)));
        EXPECT_EQ(inside.toBool(), c.inside) << c.x << "," << c.y;
    }
}

// Sections with long captions and a list that ends early still lay out as
// folded tiles, the description cut to its line.
TEST(PaletteSectionLayout, LongCaptionsAndAListEndingInANullEntryLayOut)
{
    testsupport::TestRoot root;
    auto settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "p.conf").string()),
                                                      QSettings::IniFormat);
    const std::string longText(300, 'w');
    FilterSections sections{section(longText.c_str(), 1, {entry(1, longText.c_str()), entry(2, "Second")}),
                            section("Short", 2, {entry(3, "One"), nullptr, entry(4, "After")})};
    // This replaces the description section() derived from the caption, so the text is exactly the
    // string that the search below looks for.
    sections[0]->description = QString::fromStdString(longText);
    {
        // The inner block ends the engine, the controller and the model, in that order, before the
        // sections they were given are deleted below it.
        FilterListModel model(sections, settings);
        KestrelController controller(sections, std::make_shared<StatisticsSender>());
        QQmlApplicationEngine engine;
        auto* window = qobject_cast<QQuickWindow*>(palettetest::loadRootView(engine, *settings, controller, model));
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Two folded tiles make 84 of the 139 px, so a long caption that wrapped and raised its
        // tile would show here as well as in the loop below.
        EXPECT_EQ(window->height(), 28 + 24 + 42 * 2 + 3);
        const auto tiles = itemsWhere(window->contentItem(), [](QQuickItem* item) {
            return item->property("expandable").isValid();
        });
        ASSERT_EQ(tiles.size(), 2u);
        for (QQuickItem* tile : tiles) {
            EXPECT_EQ(tile->height(), 42);
            // 227 px is the palette's full width, which 300 letters of caption must not exceed.
            EXPECT_LE(tile->width(), 227);
        }
        // The list before the null entry: one entry, nothing to open.
        const auto shortSection = std::find_if(tiles.begin(), tiles.end(), [](QQuickItem* item) {
            return item->property("folder_index").toInt() == 1;
        });
        ASSERT_NE(shortSection, tiles.end());
        EXPECT_FALSE((*shortSection)->property("expandable").toBool());
        // The description's item carries its full text as object name, so it can be found although
        // the text on screen is cut. The caption is the same string, yet a single item has that
        // name.
        const auto descriptions = itemsWhere(window->contentItem(), [&](QQuickItem* item) {
            return item->objectName() == QString::fromStdString(longText);
        });
        ASSERT_EQ(descriptions.size(), 1u);
        QQuickItem* description = descriptions[0];
        // truncated is the Text item's own report that it had to cut something; the width alone
        // would not show that the text was too long.
        EXPECT_TRUE(description->property("truncated").toBool());
        EXPECT_LE(description->width(), 165);
    }
    deleteSections(sections);
}

} // namespace
