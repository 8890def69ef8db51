// The presets section over a photograph: thumbnails rendered with each
// preset's corrections, only near the visible part of the grid and again
// only when something changed; clicks apply, stars and renames are kept.

#include "LeftPanelFixture.h"

#include "preset/PresetsController.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

namespace leftpanel_test {
namespace {

// Drives the presets grid through its QML items and context objects and checks what it renders,
// applies, stores and exports. PresetsTest finds the controller and the model, selects the fullest
// category and shows the panel; the later fixtures build on it with helpers for menus, picks and
// exports. Rendering is judged by the renders map, a count per preset name that tests clear just
// before the step they measure. Grid items are found by preset name through items(), and effects
// that take time are polled with QTest::qWaitFor.
class PresetsTest : public LeftPanelFixture {
protected:
    explicit PresetsTest(Type type = Type::ColorLumo) : LeftPanelFixture(type) {}

    // A failed ASSERT in here keeps the test body from running, so the tests use presets and model
    // without a null check. The category is set before showPanel(), so the grid is first built for
    // the category that categorySize describes.
    void SetUp() override
    {
        presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
        model = qobject_cast<QAbstractItemModel*>(contextObject("PresetsModel"));
        ASSERT_NE(presets, nullptr);
        ASSERT_NE(model, nullptr);
        // The category with the most presets, so that the grid reaches
        // beyond the window that renders.
        std::map<int, int> perCategory;
        // Roles are looked up by name, so the tests do not depend on the model's role numbers. A
        // name the model does not have gives 0, which is Qt::DisplayRole, and not an error.
        const int ids = model->roleNames().key("category_ids");
        // A preset may lie in several categories and counts in each: one with the ids 2 and 5 adds
        // one to both. The counts may therefore add up to more than the number of rows.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int id : model->index(row, 0).data(ids).value<QList<int>>())
                ++perCategory[id];
        ASSERT_FALSE(perCategory.empty());
        // The assertion above makes the iterator valid to dereference. When two categories are
        // equally full, the one with the lower id wins, since the map is ordered by id and
        // max_element keeps the first.
        const auto most = std::max_element(perCategory.begin(), perCategory.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        contextObject("CategoriesController")->setProperty("currentCategoryId", most->first);
        // Kept so that a test can top the category up to the number of presets it needs.
        categorySize = most->second;
        ASSERT_NE(showPanel(1200, 700), nullptr);
    }

    void openPhoto(const std::string& size)
    {
        const int before = imagesPreprocessed;
        open(photo(size));
        (void)before;
    }
    QVariant category() const { return contextObject("CategoriesController")->property("currentCategoryId"); }
    // Applies the preset as a click does, confirming when asked.
    void apply(const QString& name)
    {
        // The history index is read before the preset is applied; a later change of it is the sign
        // that the preset took effect.
        QObject* history = contextObject("HistoryCommandController");
        const uint before = history->property("currentIndex").toUInt();
        presets->applyPreset(name);
        // A question may come up at any moment of the wait, so it is looked for and answered at
        // each poll. Answering only once beforehand would leave a later popup open and the history
        // unchanged.
        QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() != before;
        });
    }
    QQuickItem* grid() const { return inPanel(QStringLiteral("grid")); }
    // The grid's items by their preset names.
    std::map<QString, QQuickItem*> items() const
    {
        // The map is built anew at each call, because items come and go with the model and the
        // scroll position. Without a grid it is empty, so waiting for a non-empty map also waits
        // for the grid. Asking at() for a name that is not there throws, which is why tests first
        // wait for count() to be 1.
        std::map<QString, QQuickItem*> all;
        QQuickItem* view = grid();
        if (!view)
            return all;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        // Children of the content item without a presetName are not preset cells and are left out.
        // If two items had the same name, the later child would stand in the map.
        for (QQuickItem* child : content->childItems())
            if (child->property("presetName").isValid())
                all[child->property("presetName").toString()] = child;
        return all;
    }
    bool thumbnailShown(QQuickItem* item) const
    {
        QQuickItem* image = testsupport::findItem(item, QStringLiteral("presetVelImage"));
        // An item without the image counts as not shown, so a cell that is still being built makes
        // a wait go on instead of crashing it.
        return image && image->property("status").toInt() == 1;
    }
    // The names whose items lie in the rendering window, and the others.
    std::pair<QStringList, QStringList> byWindow() const
    {
        // The item's own flag decides on which side a name goes; the tests do not work out the
        // window a second time. Both lists come out in the order of the names, since items() is a
        // sorted map.
        QStringList inside, outside;
        for (const auto& [name, item] : items())
            (item->property("isThumbnailShouldBeLoaded").toBool() ? inside : outside) << name;
        return {inside, outside};
    }
    bool allRendered(const QStringList& names) const
    {
        // Both signs are needed. After a second photograph an item may still show its former
        // picture, so the image alone proves nothing, and a counted render may not have reached
        // its item yet. An empty list passes at once, so callers check that they have names. The
        // limit is a minute in place of Qt's default five seconds.
        return QTest::qWaitFor([&] {
            return std::all_of(names.begin(), names.end(), [&](const QString& n) {
                const auto found = renders.find(n);
                return found != renders.end() && found->second > 0 && thumbnailShown(items().at(n));
            });
        }, 60000);
    }

    ui::preset::PresetsController* presets = nullptr;
    QAbstractItemModel* model = nullptr;
    int categorySize = 0;
    int imagesPreprocessed = 0;
};

// The category is first filled up to 16 presets: with 10 in it, i runs from 10 to 15 and six are
// saved; with 16 or more none is. Without enough rows no item would lie outside the window and the
// second half of each check would be empty.
TEST_F(PresetsTest, ThumbnailsRenderOnlyInTheWindowAndAgainOnlyWhenSomethingChanged)
{
    // More presets than the window holds.
    for (int i = categorySize; i < 16; ++i)
        presets->savePreset(QStringLiteral("Custom %1").arg(i), false, category());
    testsupport::closeAllPopups();
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items().empty(); }));
    // The names are taken once and reused for the second photograph. That holds because the grid
    // is not scrolled in between.
    auto [inside, outside] = byWindow();
    ASSERT_FALSE(inside.isEmpty());
    ASSERT_FALSE(outside.isEmpty()) << "every item lies in the window";
    ASSERT_TRUE(allRendered(inside));
    // allRendered() is content with one render or more, so the exact count is checked here. For
    // the names outside, count() is used because operator[] would itself add an entry to the map.
    for (const QString& name : inside)
        EXPECT_EQ(renders[name], 1) << name.toStdString();
    for (const QString& name : outside)
        EXPECT_EQ(renders.count(name), 0u) << name.toStdString();

    // Thumbnails differ where the presets act.
    ASSERT_TRUE(nextFrame());
    const QImage shot = window()->grabWindow();
    std::vector<QImage> pictures;
    // Each picture is cut out of the window's shot at its image's place, drawn in by 3 pixels on
    // each side, so that a difference at the very edge alone does not count.
    for (const QString& name : inside.mid(0, 3)) {
        QQuickItem* image = testsupport::findItem(items().at(name), QStringLiteral("presetVelImage"));
        const QPointF at = image->mapToScene(QPointF(0, 0));
        pictures.push_back(shot.copy(QRectF(at, image->size()).toRect().adjusted(3, 3, -3, -3)));
    }
    // Fails only when all three pictures are the same. Two presets may well look alike on this
    // photograph, so one difference between neighbours is enough.
    EXPECT_TRUE(pictures[0] != pictures[1] || pictures[1] != pictures[2]);

    // A second photograph: the window renders again, the rest still not.
    renders.clear();
    openPhoto("400x300");
    ASSERT_TRUE(allRendered(inside));
    for (const QString& name : outside)
        EXPECT_EQ(renders.count(name), 0u) << name.toStdString();

    // Scrolled to the end, those that come into the window render, each once.
    renders.clear();
    // The furthest scroll position is the content's height less the view's: content 2500 high in a
    // view of 600 ends at 1900.
    grid()->setProperty("contentY", grid()->property("contentHeight").toReal() - grid()->height());
    QStringList entered = byWindow().first;
    // The two windows may overlap. Names that were in the first one have their picture already and
    // must not be rendered again, so they are taken out of the list to wait for.
    entered.removeIf([&](const QString& name) { return inside.contains(name); });
    ASSERT_FALSE(entered.isEmpty());
    ASSERT_TRUE(allRendered(entered));
    // The loop goes over what was rendered, not over what was expected, so a render of any preset
    // that did not just enter the window is caught as well.
    for (const auto& [name, count] : renders) {
        EXPECT_TRUE(entered.contains(name)) << name.toStdString();
        EXPECT_EQ(count, 1) << name.toStdString();
    }
}

// The cells a person sees: those that reach into the grid's view.
std::vector<QQuickItem*> cellsInView(QQuickItem* grid, const std::map<QString, QQuickItem*>& items)
{
    // Worked out from geometry, unlike byWindow(), which asks the items. A cell that only touches
    // an edge is not in view: with the content at 100 and a view 500 high, a cell at y 600 is out,
    // while one from 0 to 158 is in.
    const qreal top = grid->property("contentY").toReal();
    std::vector<QQuickItem*> shown;
    for (const auto& [name, item] : items)
        if (item->isVisible() && item->y() < top + grid->height() && item->y() + item->height() > top)
            shown.push_back(item);
    return shown;
}

QQuickItem* thumbnailOf(QQuickItem* item) { return testsupport::findItem(item, QStringLiteral("presetVelImage")); }

TEST_F(PresetsTest, ThumbnailsWaitForThePhotographAndEveryCellInTheWindowShowsItsPicture)
{
    // The grid stands before any photograph: nothing is asked of the
    // provider, which has nothing to render yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items().empty(); }));
    // One frame more gives the cells the chance to ask for pictures, so that an empty source means
    // they did not ask and not that they had no time to.
    ASSERT_TRUE(nextFrame());
    for (const auto& [name, item] : items())
        EXPECT_TRUE(thumbnailOf(item)->property("source").toUrl().isEmpty())
            << name.toStdString() << " asked for its picture before there was a photograph";

    // Two photographs in turn: every cell in view shows the picture rendered
    // for the photograph open now.
    for (const char* size : {"600x400", "400x600"}) {
        // Cleared for each photograph, or the counts of the first would satisfy allRendered() for
        // the second.
        renders.clear();
        openPhoto(size);
        std::vector<QQuickItem*> shown;
        // The assignment sits inside the condition, so shown holds the cells of the very poll that
        // succeeded. The second photograph is upright and lays the grid out anew, so the cells in
        // view are collected again for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = cellsInView(grid(), items())).empty(); }));
        QStringList names;
        for (QQuickItem* item : shown)
            names << item->property("presetName").toString();
        EXPECT_TRUE(allRendered(names)) << size;
        for (QQuickItem* item : shown) {
            QQuickItem* image = thumbnailOf(item);
            EXPECT_EQ(image->property("status").toInt(), 1) << size << " " << names.join(", ").toStdString();
            // A picture with a width of its own has arrived, which the status alone does not tell.
            EXPECT_GT(image->implicitWidth(), 0) << size;
        }
    }
}

struct AskedSizeCase {
    const char* photo;
    // The panel is made anew over the open photograph, as a start with a
    // photograph does: its cells are laid out after they ask.
    bool panelAfterPhotograph;
};

// Each parameter is a test of its own with a fresh SetUp(), so a case never starts with the panel
// or the photograph of the one before.
class AskedSizeTest : public PresetsTest, public testing::WithParamInterface<AskedSizeCase> {};

TEST_P(AskedSizeTest, ThumbnailsAreAskedAtTheirCellsSizeInDevicePixels)
{
    openPhoto(GetParam().photo);
    if (GetParam().panelAfterPhotograph) {
        // The renders made for the first panel are forgotten, so that the wait below can be met
        // only by pictures the new panel asked for.
        renders.clear();
        ASSERT_NE(reloadPanel(), nullptr);
    }
    std::vector<QQuickItem*> shown;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(shown = cellsInView(grid(), items())).empty(); }));
    QStringList names;
    for (QQuickItem* item : shown)
        names << item->property("presetName").toString();
    ASSERT_TRUE(allRendered(names));
    // Item sizes are in logical pixels. At a ratio of 2 a cell of 198 by 132 stands for 396 by 264
    // device pixels.
    const qreal ratio = window()->effectiveDevicePixelRatio();
    for (QQuickItem* item : shown) {
        QQuickItem* image = thumbnailOf(item);
        const std::string name = item->property("presetName").toString().toStdString();
        // The picture that came, in device pixels, against the cell's.
        QSizeF cell, picture;
        // The picture must reach the cell on at least one side and exceed it on neither, each
        // within one logical pixel. At ratio 1 and a cell of 198 by 132, a picture of 198 by 131
        // fits, 150 by 100 fills neither side, and 198 by 140 is too high. Polled because a cell
        // may still change its size after it asked; cell and picture live outside the lambda so
        // that the message can report the last values.
        const bool fits = QTest::qWaitFor([&] {
            cell = image->size() * ratio;
            picture = QSizeF(image->implicitWidth(), image->implicitHeight()) * ratio;
            const bool filled =
                std::abs(picture.width() - cell.width()) <= ratio || std::abs(picture.height() - cell.height()) <= ratio;
            return image->property("status").toInt() == 1 && filled && picture.width() <= cell.width() + ratio &&
                   picture.height() <= cell.height() + ratio;
        });
        EXPECT_TRUE(fits) << name << ": a picture of " << picture.width() << "x" << picture.height() << " in a cell of "
                          << cell.width() << "x" << cell.height();
        // The requested size is compared in logical pixels, rounded up to whole ones: an image of
        // 197.4 by 131.6 must ask for 198 by 132.
        const QSize asked = image->property("sourceSize").toSize();
        EXPECT_EQ(asked, QSize(std::ceil(image->width()), std::ceil(image->height()))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, AskedSizeTest,
                         testing::Values(AskedSizeCase{"600x400", false}, AskedSizeCase{"400x600", false},
                                         AskedSizeCase{"600x400", true}, AskedSizeCase{"400x600", true}),
                         [](const testing::TestParamInfo<AskedSizeCase>& info) {
                             // The photo is a C string, so it is compared as std::string;
                             // comparing the pointers would not compare the text. The names must
                             // differ between cases, and they do, as in LandscapePanelFirst and
                             // PortraitPanelMadeOverThePhotograph.
                             return std::string(info.param.photo == std::string("600x400") ? "Landscape" : "Portrait") +
                                    (info.param.panelAfterPhotograph ? "PanelMadeOverThePhotograph" : "PanelFirst");
                         });

TEST_F(PresetsTest, AnUpdatedCustomPresetAloneRendersAgainAndANameWithMarksShowsItsOwn)
{
    // The name holds characters with a meaning in a URL. Put into one unescaped, everything from
    // the # on would become the fragment and leave only "a", and %20 would be read as a space.
    presets->savePreset(QStringLiteral("a#b?c%20"), false, category());
    testsupport::closeAllPopups();
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("a#b?c%20")) == 1; }));
    // Another preset with other corrections than the one saved above.
    QString other;
    // Type 0 marks the presets the user did not save. The last of them in name order is kept;
    // which one it is does not matter as long as it is not the preset to be updated.
    for (const auto& [name, item] : items())
        if (item->property("presetType").toInt() == 0)
            other = name;
    ASSERT_FALSE(other.isEmpty());
    QQuickItem* marked = items().at(QStringLiteral("a#b?c%20"));
    // Only cells in the rendering window get a picture, so the saved preset is scrolled to before
    // its render is awaited.
    grid()->setProperty("contentY", marked->y());
    ASSERT_TRUE(allRendered({QStringLiteral("a#b?c%20")}));
    // A render under the name "a" would mean that the name was cut off at its # on the way to the
    // provider.
    EXPECT_EQ(renders.count(QStringLiteral("a")), 0u);

    // Updated with other settings than it holds. The scroll's renders of
    // the cells still loading may come after the count starts again: what
    // must not render again are the others whose pictures already show.
    apply(other);
    const QStringList inside = byWindow().first;
    // With the updated preset alone in the window there would be no other cell to prove untouched.
    ASSERT_GT(inside.size(), 1);
    ASSERT_TRUE(allRendered(inside)) << "the cells of the rendering window show their pictures";
    QStringList shown;
    for (const auto& [name, item] : items())
        if (name != QStringLiteral("a#b?c%20") && thumbnailShown(item))
            shown << name;
    renders.clear();
    presets->updatePreset(QStringLiteral("a#b?c%20"), false);
    // operator[] adds a zero entry for this name while waiting. That does no harm, since the name
    // is not in shown, whose entries are checked by count().
    ASSERT_TRUE(QTest::qWaitFor([&] { return renders[QStringLiteral("a#b?c%20")] == 1; }));
    for (const QString& name : shown)
        EXPECT_EQ(renders.count(name), 0u) << name.toStdString() << " rendered again";
}

TEST_F(PresetsTest, AClickAppliesThePresetAndTheStarIsStored)
{
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items().empty(); }));
    QObject* history = contextObject("HistoryCommandController");
    const uint before = history->property("currentIndex").toUInt();
    // The output before the click is kept so that waitForOutputAfter() can tell a new one from it.
    const QString output = provider->output();
    // Taken by value: the map that items() returns is gone after this statement, and a reference
    // into it would dangle.
    const auto [name, item] = *items().begin();
    click(testsupport::findItem(item, QStringLiteral("Button")));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (testsupport::shownPopup())
            testsupport::answerPopup(0);
        // Exactly one step is demanded, so a click that put the preset into the history twice
        // would fail here.
        return history->property("currentIndex").toUInt() == before + 1;
    }));
    EXPECT_TRUE(waitForOutputAfter(output));
    EXPECT_EQ(grid()->property("selectedPresetName").toString(), name);
    EXPECT_TRUE(testsupport::findItem(item, QStringLiteral("Button"))->property("checked").toBool());

    click(testsupport::findItem(item, QStringLiteral("favoriteImage")));
    // The rows are loaded again before the star is looked for, so that a star merely shown by the
    // clicked item is not enough.
    presets->reloadModel();
    const int favorite = model->roleNames().key("is_favorite");
    const int names = model->roleNames().key("preset_name");
    // The row is searched for again at each poll because the reload may move it; while the row is
    // not there, the wait goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(names).toString() == name)
                return model->index(row, 0).data(favorite).toBool();
        return false;
    }));
}

// A person who types a preset's name and at once clicks its thumbnail,
// still shown from the category, before the search's pause ends: the press
// takes the focus from the field, which publishes the search under it.
TEST_F(PresetsTest, AClickOnAShownPresetRightAfterTypingItsNameAppliesIt)
{
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items().empty(); }));
    ASSERT_TRUE(settled());
    // The first cell, whose name no other preset's holds.
    QQuickItem* first = nullptr;
    // Positions are within the grid's content, so 0, 0 is the first cell whatever the scroll
    // position.
    for (const auto& [name, item] : items())
        if (item->y() == 0 && item->x() == 0)
            first = item;
    ASSERT_NE(first, nullptr);
    const QString name = first->property("presetName").toString();
    const QString shown = first->property("presetUIName").toString();
    const int uiNames = model->roleNames().key("preset_ui_name");
    // Were the name part of another one, say "Film" beside "Film Warm", the search would leave
    // both, and the press could land on the wrong one. The comparison ignores case and passes over
    // the preset's own row.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString other = model->index(row, 0).data(uiNames).toString();
        ASSERT_TRUE(other == shown || !other.contains(shown, Qt::CaseInsensitive)) << other.toStdString();
    }
    QQuickItem* button = testsupport::findItem(first, QStringLiteral("Button"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(nextFrame());
    // The place is fixed before anything is typed. The press must go where the thumbnail was seen,
    // even if the search rearranges the grid under the pointer.
    const QPoint centre = centreOf(button).toPoint();
    QObject* history = contextObject("HistoryCommandController");
    const uint before = history->property("currentIndex").toUInt();

    click(testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput")));
    type(shown);
    // Press and release are sent by hand at the stored point; looking the button up again after
    // typing would miss the situation under test.
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (testsupport::shownPopup())
            testsupport::answerPopup(0);
        return history->property("currentIndex").toUInt() == before + 1;
    })) << "the click on " << name.toStdString() << " applied nothing";
    EXPECT_EQ(grid()->property("selectedPresetName").toString().toStdString(), name.toStdString());
    // The search has to be published as well: the click must apply the preset without swallowing
    // what was typed.
    EXPECT_EQ(inPanel(QStringLiteral("globalSearchBlock"))->property("searchText").toString().toStdString(),
              shown.toStdString());
}

// An empty photo stands for no photograph at all. The height is that of the whole cell in logical
// pixels.
struct CellCase {
    const char* photo;
    bool portrait;
    double cellHeight;
};

class CellTest : public PresetsTest, public testing::WithParamInterface<CellCase> {};

TEST_P(CellTest, CellsFollowThePhotographsProportion)
{
    // Looks at the first character: for the empty string it is the terminating zero, and nothing
    // is opened.
    if (*GetParam().photo)
        openPhoto(GetParam().photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items().empty(); }));
    QQuickItem* view = grid();
    // Polled, since the proportion is known only once the photograph is open, and with a tolerance
    // because the heights are quotients in floating point.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(view->property("cellHeight").toReal() - GetParam().cellHeight) < 0.01; }))
        << view->property("cellHeight").toReal();
    // An upright photograph gives two cells side by side, any other case here one cell across the
    // whole width.
    EXPECT_EQ(view->property("cellWidth").toReal(), GetParam().portrait ? view->width() / 2 : view->width());
}

// A 3:2 photograph gives 198 / 1.5 + 26 = 158, and so does having none. At 900x300 the proportion
// is 3, but the height expected is that of 2.4, 108.5 and not 92. The square one is expected at
// 140 + 26 = 166 and not at 198 + 26.
INSTANTIATE_TEST_SUITE_P(Proportions, CellTest,
                         testing::Values(CellCase{"", false, 198.0 / 1.5 + 26}, CellCase{"600x400", false, 198.0 / 1.5 + 26},
                                         CellCase{"400x600", true, 166}, CellCase{"900x300", false, 198.0 / 2.4 + 26},
                                         CellCase{"300x300", false, 140 + 26}));

TEST_F(PresetsTest, TheStripFollowsThePresetsTypeAndDeletingAsksFirst)
{
    presets->savePreset(QStringLiteral("Mine"), false, category());
    testsupport::closeAllPopups();
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 1; }));
    QQuickItem* mine = items().at(QStringLiteral("Mine"));
    grid()->setProperty("contentY", mine->y());
    QQuickItem* shipped = nullptr;
    for (const auto& [name, item] : items())
        if (item->property("presetType").toInt() == 0)
            shipped = item;
    ASSERT_NE(shipped, nullptr);

    // What each preset's cell must show. The fields exportShown and update are looked at only
    // where strip is true.
    struct Case {
        QQuickItem* item;
        bool strip, exportShown, update, editable;
    };
    for (const Case& c : {Case{shipped, false, true, false, false}, Case{mine, true, true, true, true}}) {
        // The cell is scrolled to and a frame awaited before the pointer moves, because centreOf()
        // must give the place where the button finally lies. The user's own preset comes last in
        // the list, so the pointer still rests on it when its delete button is clicked below.
        grid()->setProperty("contentY", c.item->y());
        ASSERT_TRUE(nextFrame());
        QQuickItem* button = testsupport::findItem(c.item, QStringLiteral("Button"));
        QTest::mouseMove(window(), centreOf(button).toPoint());
        QQuickItem* strip = testsupport::findItem(c.item, QStringLiteral("presetInstruments"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->property("hovered").toBool(); }));
        EXPECT_EQ(strip->isVisible(), c.strip);
        if (c.strip) {
            EXPECT_EQ(testsupport::findItem(strip, QStringLiteral("exportButton"))->isVisible(), c.exportShown);
            EXPECT_EQ(testsupport::findItem(strip, QStringLiteral("updateButton"))->isVisible(), c.update);
            EXPECT_TRUE(testsupport::findItem(strip, QStringLiteral("deleteButton"))->isVisible());
        }
        // One of the two must exist and the other must not: the name is either a field to edit or
        // a plain label, and a hidden second item would fail too.
        EXPECT_EQ(testsupport::findItem(c.item, QStringLiteral("presetInteractiveName")) != nullptr, c.editable);
        EXPECT_EQ(testsupport::findItem(c.item, QStringLiteral("presetInteractiveLabel")) != nullptr, !c.editable);
    }

    // Delete asks; refused, the preset stays; confirmed, it is gone.
    click(testsupport::findItem(mine, QStringLiteral("deleteButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }));
    // Button 1 refuses and button 0 confirms. After the refusal the item is looked up afresh for
    // the second click.
    testsupport::answerPopup(1);
    EXPECT_EQ(items().count(QStringLiteral("Mine")), 1u);
    click(testsupport::findItem(items().at(QStringLiteral("Mine")), QStringLiteral("deleteButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }));
    testsupport::answerPopup(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 0; }));
}

} // namespace
} // namespace leftpanel_test

namespace leftpanel_test {
namespace {

TEST_F(PresetsTest, ARenameIsSentOnceOnlyWhenChangedAndEscapeSendsNothing)
{
    presets->savePreset(QStringLiteral("Mine"), false, category());
    testsupport::closeAllPopups();
    // Key presses and focus reach a field only in an active window, and nearly every step below
    // types.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 1; }));
    QQuickItem* mine = items().at(QStringLiteral("Mine"));
    grid()->setProperty("contentY", mine->y());
    // The lambda captures mine by reference and looks the field up at each call. When mine is set
    // to another item further down, field, rename and uiName follow it without being made anew.
    const auto field = [&] { return testsupport::findItem(mine, QStringLiteral("presetNameInput")); };
    const auto rename = [&](const QString& typed, Qt::Key finish) {
        click(field());
        // Selecting everything first makes the typed text replace the old name; otherwise it would
        // be added to it.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(typed);
        QTest::keyClick(window(), finish);
    };
    // Leaving the field: the search field takes the focus.
    const auto leave = [&] {
        testsupport::findItem(inPanel(QStringLiteral("searchField")), QStringLiteral("nameInput"))->forceActiveFocus();
    };
    const auto uiName = [&] { return mine->property("presetUIName").toString(); };
    QObject* nameInput = testsupport::findItem(mine, QStringLiteral("presetInteractiveName"));
    // Counts what the name item sends, not what the model stores, so a rename sent twice shows up
    // even when the result is the same.
    QSignalSpy sent(nameInput, SIGNAL(renamePreset(QString)));

    // Escape: the stored name comes back and nothing is sent.
    rename(QStringLiteral("Gone"), Qt::Key_Escape);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("Mine"));

    // Its own name in another case is fine; Return and leaving send it once.
    rename(QStringLiteral("MINE"), Qt::Key_Return);
    EXPECT_TRUE(field()->property("acceptableInput").toBool());
    leave();
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uiName() == QStringLiteral("MINE"); }));

    // Another preset's name, in any case, is refused: nothing is sent and the
    // stored name comes back.
    presets->savePreset(QStringLiteral("Other"), false, category());
    testsupport::closeAllPopups();
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Other")) == 1; }));
    // The renamed preset is now found under its new name, and its item may be another one than
    // before. For the same reason a second spy is attached below.
    mine = items().at(QStringLiteral("MINE"));
    grid()->setProperty("contentY", mine->y());
    QSignalSpy refused(testsupport::findItem(mine, QStringLiteral("presetInteractiveName")),
                       SIGNAL(renamePreset(QString)));
    rename(QStringLiteral("oTHER"), Qt::Key_Return);
    EXPECT_FALSE(field()->property("acceptableInput").toBool());
    // Its Return does not choose the preset either.
    EXPECT_EQ(testsupport::shownPopup(), nullptr) << "the Return of a refused name applied the preset";
    leave();
    EXPECT_EQ(refused.count(), 0);
    // The stored name comes back when the field loses the focus, so the loss is confirmed before
    // the text is read.
    ASSERT_FALSE(field()->hasActiveFocus());
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("MINE"));

    // Stored: the reloaded list has it.
    presets->reloadModel();
    const int names = model->roleNames().key("preset_ui_name");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(names).toString() == QStringLiteral("MINE"))
                return true;
        return false;
    }));
}

} // namespace
} // namespace leftpanel_test

#include "PopupTyping.h"

#include <common/TextInputPopup.h>

namespace leftpanel_test {
namespace {

class CategoryMenuTest : public PresetsTest {
protected:
    QAbstractItemModel* categories() const
    {
        return contextObject("CategoriesController")->property("model").value<QAbstractItemModel*>();
    }
    int categoryId(const QString& name) const
    {
        // Goes through the list by name and gives -1 when there is none; the tests demand an id
        // above 0 before they use it.
        QAbstractItemModel* list = categories();
        const int names = list->roleNames().key("tagName");
        const int ids = list->roleNames().key("uniqueId");
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 0).data(names).toString() == name)
                return list->index(row, 0).data(ids).toInt();
        return -1;
    }
    // The categories the presets model holds for that preset.
    QList<int> categoriesOf(const QString& name) const
    {
        // Reads the model and not the grid, so it also answers for a preset that the current
        // category does not show. An unknown name gives an empty list.
        const int names = model->roleNames().key("preset_name");
        const int ids = model->roleNames().key("category_ids");
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(names).toString() == name)
                return model->index(row, 0).data(ids).value<QList<int>>();
        return {};
    }
    QQuickItem* menuOf(const QString& preset)
    {
        // Scrolled to the preset first, because the menu is clicked with the mouse and has to lie
        // in view. The preset must be in the grid, or at() throws.
        QQuickItem* found = items().at(preset);
        grid()->setProperty("contentY", found->y());
        return testsupport::findItem(found, QStringLiteral("categoryInclusionMenu"));
    }
    // Opens the preset's menu and picks the entry of that objectName; false when it is disabled.
    bool choose(const QString& preset, const QString& entry)
    {
        // False is also the answer when the entry never becomes visible, so a true result means
        // that it was there and could be chosen.
        QQuickItem* menu = menuOf(preset);
        click(menu);
        QQuickItem* row = nullptr;
        if (!QTest::qWaitFor([&] { return (row = item(entry)) != nullptr && row->isVisible(); }))
            return false;
        // Read before the click, since the click may close the menu and change the entry.
        const bool enabled = row->isEnabled();
        click(row);
        auto* popup = menu->property("popup").value<QObject*>();
        if (!enabled) {
            // A click on a disabled entry chooses nothing, so the menu is closed by hand.
            QMetaObject::invokeMethod(popup, "close");
        }
        // The next step must not start under a menu that is still open, where its click would go
        // to the menu.
        QTest::qWaitFor([&] { return !popup->property("visible").toBool(); });
        return enabled;
    }
    void answerName(const QString& name)
    {
        // A failed ASSERT leaves only this helper and not the test that calls it. The callers
        // therefore check afterwards that the category exists.
        ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }));
        auto* popup = qobject_cast<ui::common::TextInputPopup*>(testsupport::shownPopup());
        ASSERT_NE(popup, nullptr);
        previewarea_test::typeIntoPopupField(name);
        // The typed text is confirmed before the popup is accepted, so a lost key press fails here
        // and not later as a category that cannot be found.
        ASSERT_EQ(popup->getInputText(), name);
        testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    }
};

TEST_F(CategoryMenuTest, APresetGoesIntoANewOrChosenCategoryAndOutOfTheCurrentOneAndItIsStored)
{
    presets->savePreset(QStringLiteral("Mine"), false, category());
    testsupport::closeAllPopups();
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 1; }));
    const int shipped = category().toInt();
    // The expected lists below are this one with ids added at its end, and QList compares in
    // order, so the order in which categories are added counts too.
    const QList<int> initial = categoriesOf(QStringLiteral("Mine"));
    ASSERT_TRUE(initial.contains(shipped));
    // Another category of the user's, for the chooser.
    contextObject("CategoriesController")->metaObject()->invokeMethod(
        contextObject("CategoriesController"), "createCategoryPopup",
        Q_ARG(QJSValue, engine->evaluate(QStringLiteral("(function (id) {})"))));
    // The callback given to the popup does nothing; the new id is found by name instead.
    answerName(QStringLiteral("Second night"));
    const int second = categoryId(QStringLiteral("Second night"));
    ASSERT_GT(second, 0);

    // A shipped preset has the menu too; a shipped category is not the user's to take out of.
    for (const auto& [name, found] : items())
        if (found->property("presetType").toInt() == 0)
            EXPECT_TRUE(testsupport::findItem(found, QStringLiteral("categoryInclusionMenu"))->isVisible());
    EXPECT_FALSE(choose(QStringLiteral("Mine"), QStringLiteral("RemovefromthisCategory")));
    EXPECT_EQ(categoriesOf(QStringLiteral("Mine")), initial);

    // A new category: made through its popup, the preset is in it.
    ASSERT_TRUE(choose(QStringLiteral("Mine"), QStringLiteral("AddtonewCategory")));
    answerName(QStringLiteral("Fresh"));
    const int fresh = categoryId(QStringLiteral("Fresh"));
    ASSERT_GT(fresh, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return categoriesOf(QStringLiteral("Mine")) == initial + QList<int>{fresh}; }));

    // The chooser lists only the user's categories the preset is not in, narrowed by the search.
    ASSERT_TRUE(choose(QStringLiteral("Mine"), QStringLiteral("AddtoCategory")));
    // The chooser belongs to the menu of this preset, so it is reached through the menu's property
    // and not searched for in the window.
    QObject* chooser = menuOf(QStringLiteral("Mine"))->property("chooser").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->property("opened").toBool(); }));
    QQuickItem* list = item(QStringLiteral("availableCategories"));
    ASSERT_NE(list, nullptr);
    // Two categories are the user's by now, "Second night" and "Fresh". The preset is already in
    // the second, which leaves one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; })) << list->property("count").toInt();
    EXPECT_NE(item(QStringLiteral("availableCategorySecondnight")), nullptr);
    EXPECT_EQ(item(QStringLiteral("availableCategoryFresh")), nullptr);
    click(testsupport::findItem(item(QStringLiteral("categorySearchField")), QStringLiteral("nameInput")));
    // Neither name contains "zz", so the list must become empty. The next search, "NIG", finds
    // "Second night" by a part of its name in another case.
    type(QStringLiteral("zz"));
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 0; }));
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("NIG"));
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }));
    click(item(QStringLiteral("availableCategorySecondnight")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chooser->property("visible").toBool(); }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return categoriesOf(QStringLiteral("Mine")) == initial + QList<int>{fresh, second}; }));

    // Out of the current category when it is the user's: the row leaves the grid.
    contextObject("CategoriesController")->setProperty("currentCategoryId", fresh);
    // The size is checked as well: while items of the former category are still there, the grid is
    // not ready for the click on the menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 1 && items().size() == 1; }));
    // The same entry was disabled in the shipped category; here the current category is the user's
    // and it can be chosen.
    ASSERT_TRUE(choose(QStringLiteral("Mine"), QStringLiteral("RemovefromthisCategory")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return items().count(QStringLiteral("Mine")) == 0; }));

    // Stored: the list read back from the database has it.
    presets->reloadModel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return categoriesOf(QStringLiteral("Mine")) == initial + QList<int>{second}; }))
        << categoriesOf(QStringLiteral("Mine")).size();
}

} // namespace
} // namespace leftpanel_test

#include "preset/PresetsModel.h"

#include <QGuiApplication>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace leftpanel_test {
namespace {

class PresetPicksTest : public PresetsTest {
protected:
    bool pick(const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QQuickItem* found = items().at(name);
        // The grid brings its current row back into sight whenever that row
        // moves, so the row to click is made current before it is scrolled to.
        grid()->setProperty("currentIndex", found->property("index"));
        grid()->setProperty("contentY", found->y());
        // Read before the click, so that the result means exactly one new step in the history.
        QObject* history = contextObject("HistoryCommandController");
        const uint before = history->property("currentIndex").toUInt();
        QQuickItem* button = testsupport::findItem(found, QStringLiteral("Button"));
        // The click lands where the button now lies, once the grid has placed it.
        if (!button || !QTest::qWaitFor([&] { return testsupport::liesInView(button) && settled(); }))
            return false;
        // The panel reads Shift from the keyboard, as it is held while clicking.
        if (modifiers & Qt::ShiftModifier)
            QTest::keyPress(window(), Qt::Key_Shift);
        click(button, modifiers);
        // Let go where the keyboard now is: the question the click may have raised blocks the main window.
        if (modifiers & Qt::ShiftModifier)
            QTest::keyRelease(QGuiApplication::modalWindow() ? QGuiApplication::modalWindow() : window(), Qt::Key_Shift);
        return QTest::qWaitFor([&] {
            if (testsupport::shownPopup())
                testsupport::answerPopup(0);
            return history->property("currentIndex").toUInt() == before + 1;
        });
    }
    // The number of rows of the filters model stands for the height of the stack.
    int stackSize() const { return qobject_cast<QAbstractItemModel*>(contextObject("DynamicFiltersModel"))->rowCount(); }
    // The names from top to bottom. Items in the grid's content that are not visible are passed
    // over. Sorting by y alone gives a definite order only with one cell in a row, as the grid has
    // without a photograph.
    QStringList shownNames() const
    {
        QStringList names;
        std::vector<QQuickItem*> shown;
        for (const auto& [name, item] : items())
            if (item->isVisible())
                shown.push_back(item);
        std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        for (QQuickItem* item : shown)
            names << item->property("presetName").toString();
        return names;
    }
};

TEST_F(PresetPicksTest, AShiftClickAddsThePresetToTheColourFiltersStack)
{
    openPhoto("600x400");
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().size() >= 2; }));
    QStringList names;
    for (const auto& [name, item] : items())
        names << name;
    // Each preset is applied alone first to learn how many filters it brings. names[0] comes
    // second, so that its filters are the ones in the stack when the Shift click adds those of
    // names[1].
    ASSERT_TRUE(pick(names[1]));
    const int second = stackSize();
    ASSERT_TRUE(pick(names[0]));
    const int first = stackSize();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // If names[0] brings 2 filters and names[1] brings 3, the stack must hold 5 now and 2 again
    // after the plain click below.
    ASSERT_TRUE(pick(names[1], Qt::ShiftModifier));
    EXPECT_EQ(stackSize(), first + second) << first << " " << second;
    // Without Shift the preset replaces the stack again.
    ASSERT_TRUE(pick(names[0]));
    EXPECT_EQ(stackSize(), first);
}

// The category is filled up to 13 presets, so that at least three must stay out of a list of ten.
TEST_F(PresetPicksTest, RecentlyUsedShowsTheTenLastUsedNewestFirst)
{
    for (int i = categorySize; i < 13; ++i)
        presets->savePreset(QStringLiteral("Custom %1").arg(i), false, category());
    testsupport::closeAllPopups();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid()->property("count").toInt() >= 13; }));
    // Used one after the other, as applying them would note it.
    auto* all = qobject_cast<ui::preset::PresetsModel*>(model);
    ASSERT_NE(all, nullptr);
    const int names = model->roleNames().key("preset_name");
    const int ids = model->roleNames().key("category_ids");
    QStringList used;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(ids).value<QList<int>>().contains(category().toInt()))
            used << model->index(row, 0).data(names).toString();
    // The rows gathered from the model must be those the grid shows, since their order decides the
    // times given next.
    ASSERT_EQ(used.size(), grid()->property("count").toInt());
    // Later rows get later times, all different, so the expected order is free of ties.
    for (int i = 0; i < used.size(); ++i)
        all->setLastUsingTime(*all->findRow(used[i]), 1000 + i);
    // The last ten in reverse: with 13 presets this is used[12] down to used[3].
    QStringList newestFirst(used.rbegin(), used.rbegin() + 10);

    click(inPanel(QStringLiteral("presetsRecent")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->property("count").toInt() == 10; }))
        << grid()->property("count").toInt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == newestFirst; })) << shownNames().join(", ").toStdString();

    // One more used: it leads, and the oldest of the ten leaves.
    all->setLastUsingTime(*all->findRow(used[0]), 5000);
    // used[0] had the earliest time and was not among the ten; 5000 lies after all times given
    // above, so it comes first. With 13 presets used[3] drops out.
    newestFirst.prepend(used[0]);
    newestFirst.removeLast();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == newestFirst; })) << shownNames().join(", ").toStdString();

    // A second click on the same button ends the view of recent presets, and the whole category is
    // back.
    click(inPanel(QStringLiteral("presetsRecent")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid()->property("count").toInt() == used.size(); }));
}

} // namespace
} // namespace leftpanel_test

namespace leftpanel_test {
namespace {

class PresetExportTest : public PresetsTest {
protected:
    // Hovers the thumbnail, so that its strip shows.
    QQuickItem* hoverStrip(QQuickItem* item)
    {
        QQuickItem* button = testsupport::findItem(item, QStringLiteral("Button"));
        // Scrolled to it once the grid is laid out; the pointer may already
        // rest where the scrolled item now lies, so it comes in from outside.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Held between 0 and the furthest scroll position: an item at 2000 in content 2300
            // high and a view of 600 gives 1700. Set again at each poll, because the content's
            // height may still change while the grid is laid out.
            grid()->setProperty("contentY", std::min(item->y(), std::max(0.0, grid()->property("contentHeight").toReal() - grid()->height())));
            // The button must lie in the grid from top to bottom before the pointer moves;
            // otherwise its centre might be outside the view, and the hover would go elsewhere.
            const qreal top = button->mapToItem(grid(), QPointF(0, 0)).y();
            if (top < 0 || top + button->height() > grid()->height())
                return false;
            QTest::mouseMove(window(), QPoint(window()->width() - 2, window()->height() - 2));
            QTest::mouseMove(window(), centreOf(button).toPoint());
            return button->property("hovered").toBool();
        })) << button->mapToItem(grid(), QPointF(0, 0)).y() << " in " << grid()->height();
        return testsupport::findItem(item, QStringLiteral("presetInstruments"));
    }
    QObject* shownFolderDialog() const
    {
        // The dialog is one of Qt's internal classes, so it is recognised by its class name and
        // not by a cast. Closed dialogs may still exist as objects; only a visible one counts.
        for (QObject* candidate : window()->findChildren<QObject*>())
            if (candidate->inherits("QQuickFolderDialogImpl") && candidate->property("visible").toBool())
                return candidate;
        return nullptr;
    }
    // The strip's export, into the folder chosen in its dialog.
    void exportInto(const QString& name, const QString& chosen)
    {
        QQuickItem* strip = hoverStrip(items().at(name));
        ASSERT_NE(strip, nullptr);
        click(testsupport::findItem(strip, QStringLiteral("exportButton")));
        QObject* shown = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = shownFolderDialog()) != nullptr; }));
        // The dialog is first taken to the parent folder, where the chosen one is an entry, and
        // only then is that entry selected.
        shown->setProperty("currentFolder", QUrl::fromLocalFile(QFileInfo(chosen).path()));
        shown->setProperty("selectedFolder", QUrl::fromLocalFile(chosen));
        ASSERT_TRUE(QMetaObject::invokeMethod(shown, "accept"));
        // Waits for the dialog to go, so that the next export does not take the old one for its
        // own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownFolderDialog() == nullptr; }));
    }
    static QStringList filesIn(const QString& path)
    {
        // Hidden entries are included on purpose: ".._up.json" and "...json" begin with a dot and
        // would be missing from the list on platforms that hide such names. Folders are listed
        // too, so that one made from a name with a slash would show.
        return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(PresetExportTest, TheStripExportsIntoThePickedFolderWhateverTheNameAndAnImportedPresetHasItsOwnButtons)
{
    // The chosen folder lies one level below base, so a name that climbed out with "../" would
    // leave its file in base, where each round looks for it.
    const QString base = QString::fromStdString((folder / "exports").string());
    const QString chosen = base + QStringLiteral("/picked");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The name as saved and the file it must become: each slash turns into an underscore and
    // ".json" is added, so "../up" gives ".._up.json" and ".." gives "...json".
    struct Case {
        QString name;
        QString file;
    };
    // Separators become part of the name; nothing lands beside or below the folder.
    const Case cases[] = {
        {QStringLiteral("Plain"), QStringLiteral("Plain.json")},
        {QStringLiteral("../up"), QStringLiteral(".._up.json")},
        {QStringLiteral("sub/inner"), QStringLiteral("sub_inner.json")},
        {QStringLiteral(".."), QStringLiteral("...json")},
    };
    for (const Case& c : cases)
        presets->savePreset(c.name, false, category());
    testsupport::closeAllPopups();
    openPhoto("600x400");
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(c.name) == 1; }));
        exportInto(c.name, chosen);
        expected << c.file;
        // The list grows by one file in each round and is kept sorted, as the folder's listing is.
        // An export that replaced an earlier file would be noticed too.
        expected.sort();
        EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn(chosen) == expected; })) << filesIn(chosen).join(", ").toStdString();
        EXPECT_EQ(filesIn(base), QStringList{QStringLiteral("picked")});
    }

    // Read back, it is an imported preset: export and delete, no update, and its name can be changed.
    presets->importPresets({QUrl::fromLocalFile(chosen + QStringLiteral("/sub_inner.json"))});
    testsupport::closeAllPopups();
    // Listed in its own category.
    const int types = model->roleNames().key("preset_type");
    const int names = model->roleNames().key("preset_name");
    const int ids = model->roleNames().key("category_ids");
    QString imported;
    QList<int> importedInto;
    // The imported preset is recognised by its type, 2, and its name is read from the model, since
    // it need not be the name it was exported under. Its categories are noted at the same time, to
    // know where it is listed.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(types).toInt() == 2) {
                imported = model->index(row, 0).data(names).toString();
                importedInto = model->index(row, 0).data(ids).value<QList<int>>();
            }
        return !imported.isEmpty();
    }));
    ASSERT_FALSE(importedInto.isEmpty());
    // The grid shows only the current category, so it is switched to one that holds the imported
    // preset before the item is looked for.
    contextObject("CategoriesController")->setProperty("currentCategoryId", importedInto.front());
    ASSERT_TRUE(QTest::qWaitFor([&] { return items().count(imported) == 1; }));
    testsupport::closeAllPopups();
    QQuickItem* item = items().at(imported);
    QQuickItem* strip = hoverStrip(item);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(testsupport::findItem(strip, QStringLiteral("exportButton"))->isVisible());
    EXPECT_FALSE(testsupport::findItem(strip, QStringLiteral("updateButton"))->isVisible());
    EXPECT_TRUE(testsupport::findItem(strip, QStringLiteral("deleteButton"))->isVisible());
    EXPECT_NE(testsupport::findItem(item, QStringLiteral("presetInteractiveName")), nullptr);
    EXPECT_TRUE(testsupport::findItem(item, QStringLiteral("categoryInclusionMenu"))->isVisible());
}

// The strip of the other grids' presets: a last edit only goes away; a
// filter's preset only becomes its filter's default, and shows whether it is.
TEST_F(PresetsTest, TheStripOfALastEditAndOfAFiltersPreset)
{
    // One state of the strip and what must be visible in it. The icon is compared only where the
    // bookmark shows, so it is empty for the last edit.
    struct Case {
        int type;
        bool isDefault;
        bool bookmark, exportShown, update, remove;
        const char* bookmarkIcon;
    };
    const Case cases[] = {
        {4, false, false, false, false, true, ""},
        {3, false, true, false, false, false, "icon-bookmark.svg"},
        {3, true, true, false, false, false, "icon-bookmark-selected.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The strip stands alone in a scene of its own, without the grid, so its type and default
        // state can be set directly. The marks property counts the signal that asks for the preset
        // to become the default.
        QQuickWindow* shown = scene("ThumbnailPopup { objectName: \"strip\"; width: 30; height: 140; presetName: \"p\"; "
                                    "property int marks: 0; onMarkedAsDefault: marks++; presetType: " +
                                        QByteArray::number(c.type) + "; isDefault: " + (c.isDefault ? "true" : "false") +
                                        " }",
                                    100, 200);
        ASSERT_NE(shown, nullptr);
        QQuickItem* strip = testsupport::findItem(shown->contentItem(), QStringLiteral("strip"));
        QQuickItem* bookmark = testsupport::findItem(strip, QStringLiteral("defaultButton"));
        EXPECT_EQ(bookmark->isVisible(), c.bookmark);
        EXPECT_EQ(testsupport::findItem(strip, QStringLiteral("exportButton"))->isVisible(), c.exportShown);
        EXPECT_EQ(testsupport::findItem(strip, QStringLiteral("updateButton"))->isVisible(), c.update);
        EXPECT_EQ(testsupport::findItem(strip, QStringLiteral("deleteButton"))->isVisible(), c.remove);
        if (c.bookmark) {
            EXPECT_TRUE(bookmark->property("source").toString().endsWith(QLatin1String(c.bookmarkIcon)))
                << bookmark->property("source").toString().toStdString();
            // Sent to the window of this scene and not to the panel's, at the bookmark's centre in
            // scene coordinates.
            QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier,
                              bookmark->mapToScene(QPointF(bookmark->width() / 2, bookmark->height() / 2)).toPoint());
            // One click gives one signal, also in the last case, where the preset is the default
            // already.
            EXPECT_EQ(strip->property("marks").toInt(), 1);
        }
    }
}

} // namespace
} // namespace leftpanel_test
