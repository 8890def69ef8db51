// The shared toolbar over the real zoom and preview-zone controllers with a
// photograph open: one table of compare and zoom actions on the buttons,
// the zoom box's typing and its list; the labels and gaps by width; the
// mode and zoom coming back in a second run.
#include "PreviewStripsFixture.h"

#include "image/ImagePreviewZoneController.h"
#include "image/ZoomModel.h"
#include "image/ZoomUIController.h"

#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <vector>

namespace previewarea_test {
namespace {

using Mode = ui::image::ImagePreviewZoneController::Mode;
using Level = ui::image::ZoomModelItem::ZoomLevel;

// The bar takes its width from its parent, so the width given to stripScene() decides the layout.
// The scene holds nothing but the toolbar and therefore hands the zoom controller a 600 by 400
// view size itself.
constexpr auto kToolBar = R"(
    Common.ToolBar {
        objectName: "toolbar"
        width: parent.width
        height: Geometry.toolBar.height
        zoomController: ZoomController
        previewZoneController: PreviewZoneController
        Component.onCompleted: ZoomController.recalculate(Qt.size(600, 400))
    })";

class ToolbarTest : public PreviewStripsFixture {
protected:
    // Only the lookup of the two controllers is done here, so that a test can call it again after
    // restart() to replace the pointers of the run before.
    void SetUp() override
    {
        zoom = qobject_cast<ui::image::ZoomUIController*>(contextObject("ZoomController"));
        previewZone = qobject_cast<ui::image::ImagePreviewZoneController*>(contextObject("PreviewZoneController"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which is why the
        // tests use both pointers without asking again.
        ASSERT_TRUE(zoom && previewZone);
    }
    // The zoom box's button has two parts in use here: its labelText property is the text shown,
    // its label property the item that takes typed text.
    QQuickItem* valueButton() const { return item(QStringLiteral("scaleButton")); }
    QString shownZoom() const { return valueButton()->property("labelText").toString(); }
    bool checked(const char* name) const { return item(QString::fromLatin1(name))->property("checked").toBool(); }
    // Picks a row of the zoom list by its percentage: "200" becomes the object name scaleValue200,
    // so the text must match a row's name exactly.
    void chooseStep(const char* percent)
    {
        auto* popup = item(QStringLiteral("zoomScaleBox"))->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "open");
        const QString name = QStringLiteral("scaleValue") + QString::fromLatin1(percent);
        // A popup reports opened only when its enter transition is over. Clicking earlier could
        // miss a row that is still moving.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* row = item(name);
            return row && row->isVisible() && popup->property("opened").toBool();
        }));
        click(name);
        // The popup stays visible through its exit transition. Waiting for its end leaves nothing
        // over the buttons when the next case clicks them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    }

    ui::image::ZoomUIController* zoom = nullptr;
    ui::image::ImagePreviewZoneController* previewZone = nullptr;
};

// One step of a case. The kind decides how the text is read: an object name for Click, Press and
// Release, the typed characters for Type, a percentage of the list for Choose.
struct Action {
    enum Kind { Click, Press, Release, Type, Choose } kind;
    const char* what;
};

// A row of the table: the mode and level to start from, the steps to take, then everything
// expected once the last step is done.
struct CompareZoomCase {
    const char* name;
    Mode startMode;
    Level startLevel;
    std::vector<Action> actions;
    Mode mode;
    Level level;
    // Exactly one compare button is checked in each case. Both OUTPUT and INPUT belong to
    // compare_1_button, so the button alone does not tell them apart.
    const char* compareChecked;
    // The checked one of the zoom group: a toggle, "scaleButton", or "" for none.
    const char* zoomChecked;
    // The zoom box's text afterwards; null where the photograph's fit decides it.
    const char* shown;
};

TEST_F(ToolbarTest, CompareAndZoomActionsSetModeLevelAndCheckedButtons)
{
    openPhoto(widgets_test::generatedPhoto(folder / "photos", "tiff", "1200x800"));
    ASSERT_NE(stripScene(kToolBar), nullptr);
    using A = Action;
    // Entering side by side turns FIT and FILL into their half levels, while RATIO_200 stays.
    // Leaving it for the split view is not symmetric: FIT_V_HALF goes back to FIT, but FILL_V_HALF
    // is kept. Typed text loses its point, so "12.5" gives 125%, and 99999 stops at 1600%; letters
    // and zero leave level and text as they were. Choosing 100 in the list gives ORIGINAL and
    // checks that toggle instead of the box.
    const std::vector<CompareZoomCase> cases = {
        {"side_by_side_from_fit", Mode::OUTPUT, Level::FIT, {{A::Click, "compare_3_button"}},
         Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF, "compare_3_button", "fit_mode_button", nullptr},
        {"side_by_side_from_fill", Mode::OUTPUT, Level::FILL, {{A::Click, "compare_3_button"}},
         Mode::SIDE_BY_SIDE_VERTICAL, Level::FILL_V_HALF, "compare_3_button", "fill_mode_button", nullptr},
        {"side_by_side_keeps_200", Mode::OUTPUT, Level::RATIO_200, {{A::Click, "compare_3_button"}},
         Mode::SIDE_BY_SIDE_VERTICAL, Level::RATIO_200, "compare_3_button", "scaleButton", "200%"},
        {"side_by_side_again_keeps_the_orientation", Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FIT_H_HALF,
         {{A::Click, "compare_3_button"}}, Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FIT_H_HALF, "compare_3_button",
         "fit_mode_button", nullptr},
        {"quick_compare_held_from_side_by_side", Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF,
         {{A::Press, "compare_1_button"}}, Mode::INPUT, Level::FIT, "compare_1_button", "fit_mode_button", nullptr},
        {"quick_compare_released", Mode::SIDE_BY_SIDE_VERTICAL, Level::FILL_H_HALF,
         {{A::Press, "compare_1_button"}, {A::Release, "compare_1_button"}}, Mode::OUTPUT, Level::FILL,
         "compare_1_button", "fill_mode_button", nullptr},
        {"split_again_keeps_horizontal", Mode::SPLIT_HORIZONTAL, Level::FIT, {{A::Click, "compare_2_button"}},
         Mode::SPLIT_HORIZONTAL, Level::FIT, "compare_2_button", "fit_mode_button", nullptr},
        {"split_from_side_by_side_keeps_half_fill", Mode::SIDE_BY_SIDE_VERTICAL, Level::FILL_V_HALF,
         {{A::Click, "compare_2_button"}}, Mode::SPLIT_VERTICAL, Level::FILL_V_HALF, "compare_2_button",
         "fill_mode_button", nullptr},
        {"split_from_side_by_side_fits_whole", Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF,
         {{A::Click, "compare_2_button"}}, Mode::SPLIT_VERTICAL, Level::FIT, "compare_2_button", "fit_mode_button",
         nullptr},
        {"fill_in_side_by_side_horizontal", Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FIT_H_HALF,
         {{A::Click, "fill_mode_button"}}, Mode::SIDE_BY_SIDE_HORIZONTAL, Level::FILL_H_HALF, "compare_3_button",
         "fill_mode_button", nullptr},
        {"fit_in_side_by_side_vertical", Mode::SIDE_BY_SIDE_VERTICAL, Level::RATIO_50,
         {{A::Click, "fit_mode_button"}}, Mode::SIDE_BY_SIDE_VERTICAL, Level::FIT_V_HALF, "compare_3_button",
         "fit_mode_button", nullptr},
        {"original", Mode::OUTPUT, Level::FIT, {{A::Click, "original_zoom_button"}}, Mode::OUTPUT, Level::ORIGINAL,
         "compare_1_button", "original_zoom_button", "100%"},
        {"typed_250", Mode::OUTPUT, Level::FIT, {{A::Type, "250"}}, Mode::OUTPUT, Level::CUSTOM, "compare_1_button",
         "", "250%"},
        {"typed_with_a_point", Mode::OUTPUT, Level::FIT, {{A::Type, "12.5"}}, Mode::OUTPUT, Level::CUSTOM,
         "compare_1_button", "", "125%"},
        {"typed_beyond_the_top", Mode::OUTPUT, Level::FIT, {{A::Type, "99999"}}, Mode::OUTPUT, Level::CUSTOM,
         "compare_1_button", "", "1600%"},
        {"typed_1", Mode::OUTPUT, Level::FIT, {{A::Type, "1"}}, Mode::OUTPUT, Level::CUSTOM, "compare_1_button", "",
         "1%"},
        {"typed_letters_restore", Mode::OUTPUT, Level::RATIO_300, {{A::Type, "abc"}}, Mode::OUTPUT, Level::RATIO_300,
         "compare_1_button", "scaleButton", "300%"},
        {"typed_zero_restores", Mode::OUTPUT, Level::ORIGINAL, {{A::Type, "0"}}, Mode::OUTPUT, Level::ORIGINAL,
         "compare_1_button", "original_zoom_button", "100%"},
        {"list_100", Mode::OUTPUT, Level::FIT, {{A::Choose, "100"}}, Mode::OUTPUT, Level::ORIGINAL,
         "compare_1_button", "original_zoom_button", "100%"},
        {"list_200", Mode::OUTPUT, Level::FIT, {{A::Choose, "200"}}, Mode::OUTPUT, Level::RATIO_200,
         "compare_1_button", "scaleButton", "200%"},
        {"list_33", Mode::OUTPUT, Level::FIT, {{A::Choose, "33"}}, Mode::OUTPUT, Level::RATIO_33, "compare_1_button",
         "scaleButton", "33%"},
    };
    for (const CompareZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene and one pair of controllers, so each sets its whole start
        // state. The level comes second because a change of mode can bring a change of level with
        // it, as the compare clicks show.
        previewZone->setMode(c.startMode);
        zoom->zoomUI(c.startLevel);
        // Without the intended start level the results would mean nothing, so a mismatch ends the
        // test, later cases included.
        ASSERT_EQ(zoom->zoomLevel(), c.startLevel);
        for (const Action& a : c.actions) {
            switch (a.kind) {
            case Action::Click: click(QString::fromLatin1(a.what)); break;
            // A press without a release leaves the button held while the expectations are checked;
            // that is how INPUT is seen at all.
            case Action::Press: press(QString::fromLatin1(a.what)); break;
            case Action::Release: release(QString::fromLatin1(a.what)); break;
            case Action::Type:
                typeInto(valueButton()->property("label").value<QQuickItem*>(), QString::fromLatin1(a.what));
                break;
            case Action::Choose: chooseStep(a.what); break;
            }
        }
        EXPECT_EQ(previewZone->mode(), c.mode);
        EXPECT_EQ(zoom->zoomLevel(), c.level);
        for (const char* name : {"compare_1_button", "compare_2_button", "compare_3_button"})
            EXPECT_EQ(checked(name), std::string(name) == c.compareChecked) << name;
        // An empty zoomChecked equals none of the four names, so for a custom level every one of
        // them has to be unchecked.
        for (const char* name : {"fit_mode_button", "fill_mode_button", "original_zoom_button", "scaleButton"})
            EXPECT_EQ(checked(name), std::string(name) == c.zoomChecked) << name;
        const auto* steps = zoom->property("zoomModel").value<ui::image::ZoomModel*>();
        if (c.level == Level::CUSTOM) {
            // A typed zoom such as 250% selects no row of the list, not even the nearest.
            EXPECT_EQ(steps->currentIndex(), -1);
        }
        if (c.shown) {
            EXPECT_EQ(shownZoom(), QString::fromLatin1(c.shown));
        }
        if (c.level == Level::RATIO_33) {
            // The product takes the screen's scaling out: at a device pixel ratio of 2 the factor
            // itself would be 0.165. The step is 0.33 and not a third, which would be off by
            // 0.0033, far beyond the tolerance.
            EXPECT_NEAR(zoom->zoomFactor() * zoom->devicePixelRatio(), 0.33, 1e-4);
        }
        // What a press left held ends here.
        if (previewZone->mode() == Mode::INPUT)
            release(QStringLiteral("compare_1_button"));
    }
}

TEST_F(ToolbarTest, LabelsShowAboveTheNarrowWidthAndGapsStayWithinTheMargin)
{
    // One strip width and the layout expected at it.
    struct Width {
        int width;
        bool labels;
        // Between the compare and the zoom section (< 0: not checked); none where they overflow.
        double gap;
        // Too narrow for the zoom's toggles beside its box: they give way,
        // nothing is drawn smaller.
        bool compact;
    };
    // 758 and 759 enclose the width at which the labels appear. At 284 the toggles still fit with
    // no gap left. At 250 they are hidden, which frees 250 - 98 - 80 = 72 pixels, and at 150 even
    // the compact row leaves no gap.
    for (const Width w :
         {Width{758, false, -1, false}, Width{759, true, -1, false}, Width{2000, true, 114, false},
          Width{284, false, 0, false}, Width{250, false, 250 - 98 - 80, true}, Width{150, false, 0, true}}) {
        SCOPED_TRACE(w.width);
        // The scene is made for each width, so the items have to be looked up again in every
        // round.
        ASSERT_NE(stripScene(kToolBar, w.width), nullptr);
        QQuickItem* toolbar = item(QStringLiteral("toolbar"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar->width() == w.width; }));
        EXPECT_EQ(toolbar->property("sectionNameVisibility").toBool(), w.labels);
        // The sections are reached by climbing from a named button, two parents for compare and
        // three for zoom. A change in the nesting of the QML has to be followed here.
        QQuickItem* compare = item(QStringLiteral("compare_1_button"))->parentItem()->parentItem();
        QQuickItem* zoomRow = item(QStringLiteral("fit_mode_button"))->parentItem()->parentItem()->parentItem();
        EXPECT_EQ(compare->property("labelVisibility").toBool(), w.labels);
        EXPECT_EQ(zoomRow->property("labelVisibility").toBool(), w.labels);
        if (w.gap >= 0) {
            // Measured in scene coordinates, from the right edge of one section to the left edge
            // of the other, so it does not matter which parents they have.
            const double gap = zoomRow->mapToScene({0, 0}).x() - compare->mapToScene({compare->width(), 0}).x();
            EXPECT_NEAR(gap, w.gap, 0.5);
        }
        EXPECT_EQ(toolbar->property("compact").toBool(), w.compact);
        EXPECT_EQ(item(QStringLiteral("fit_mode_button"))->isVisible(), !w.compact);
        EXPECT_TRUE(item(QStringLiteral("zoomScaleBox"))->isVisible()) << "the zoom in use shows at every width";
        EXPECT_EQ(item(QStringLiteral("ToolBarLayout"))->scale(), 1.0) << "nothing is drawn smaller";
        // A row still wider than the strip starts at its left, the rest cut at its end.
        const QQuickItem* row = item(QStringLiteral("ToolBarLayout"));
        // The row is centred while it fits. A row of 170 in a strip of 150 would give -10, which
        // is raised to 0.
        EXPECT_EQ(row->x(), std::max(0.0, (w.width - row->width()) / 2));
        EXPECT_EQ(toolbar->clip(), row->width() > w.width);
    }
}

TEST_F(ToolbarTest, ModeAndZoomComeBackInTheNextRun)
{
    openPhoto(widgets_test::generatedPhoto(folder / "photos", "tiff", "1200x800"));
    ASSERT_NE(stripScene(kToolBar), nullptr);
    click(QStringLiteral("compare_3_button"));
    typeInto(valueButton()->property("label").value<QQuickItem*>(), QStringLiteral("250"));
    ASSERT_EQ(zoom->zoomLevel(), Level::CUSTOM);
    // The mode is stored as the number of its enumerator, so reordering Mode would change the
    // meaning of settings already saved.
    EXPECT_EQ(storedSettings()->value("lastUsedPreviewMode").toInt(), int(Mode::SIDE_BY_SIDE_VERTICAL));

    restart();
    // The pointers belong to the run that has ended and must be fetched again before their next
    // use.
    SetUp();
    // Asked before the second run has a scene, so mode and level must come from the controllers
    // and not from the toolbar's start.
    EXPECT_EQ(previewZone->mode(), Mode::SIDE_BY_SIDE_VERTICAL);
    EXPECT_EQ(zoom->zoomLevel(), Level::CUSTOM);
    ASSERT_NE(stripScene(kToolBar), nullptr);
    EXPECT_TRUE(checked("compare_3_button"));
    EXPECT_EQ(shownZoom(), QStringLiteral("250%"));
    // A custom level checks no toggle; a checked fit button would mean that the zoom had fallen
    // back to FIT.
    EXPECT_FALSE(checked("fit_mode_button"));
}

} // namespace
} // namespace previewarea_test
