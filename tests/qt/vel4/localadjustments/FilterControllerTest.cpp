// The per-filter controller of the colour-filter application, made by the
// application's factory over the real correction controller, its filter
// stack and the shipped database: the proxy shows the active filter's rows,
// the controller follows the stack, the first and last adjustment of a
// filter set its opacity, and the selected rows of one filter are pasted
// onto another as one step.
#include "HeldKey.h"
#include "ViewFixture.h"

#include "ControllerServices.h"

#include "GeneralProcessingEngine.h"
#include "corrections/LocalAdjustmentsFactory.h"
#include "controlPoint/LocalAdjustmentsFilterController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "preset/FiltersDBController.h"
#include "history/HistoryCommandBase.h"

#include <testsupport/QtMessageCapture.h>

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <optional>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = ui::history::HistoryCommandController::CommandID;
using ui::filter::DynamicFilterListController;

// Runs the per-filter controller inside a complete correction controller, with an engine, a
// history and the shipped filters behind it. The constructor builds the services on the engine,
// then the owner, and takes the filter list, the filter stack and the adjustments controller from
// that owner. The tests click filters into the stack, which decides the active filter, and then
// add, select, copy or delete through the adjustments controller. Results are read back from the
// model, the proxy, the stack and the undo steps. The stack and the controller must come from the
// same owner, because the controller follows that owner's active filter.
class FilterControllerTest : public ViewTest {
protected:
    FilterControllerTest()
        : application(corrections_test::applicationOf(corrections_test::ApplicationType::ColorLumo)),
          engine(std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts))
    {
        corrections_test::configureApplication(application);
        services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
        owner = services->makeController(corrections_test::shippedCorrectionModel(application),
                                         std::make_shared<LocalAdjustmentsFactory>(&zoom(), navigator.get()));
        filters = owner->getFiltersDBController();
        // Runs the event loop until the filter list is filled, since the tests take filters by
        // index and by name. A timeout is recorded as a failure, but the constructor still goes
        // on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
        stack = owner->getDynamicFilterList();
        owner->setLocalParametersEnabledSilently(true);
        // The cast gives null if the factory made another kind of controller. The first test
        // asserts on this before it uses the pointer.
        las = dynamic_cast<LocalAdjustmentsFilterController*>(owner->localAdjustmentsController());
        services->history->pushOriginalImageCommand(owner);
    }
    ~FilterControllerTest() override
    {
        // The owner goes before the services it was made from, and the engine is stopped after
        // both. The filter list and the stack are shared pointers of the fixture and are released
        // only after this body.
        owner.reset();
        services.reset();
        engine->stop();
    }

    // Takes normalized coordinates, 0 to 1 across the image, and maps them to the preview
    // coordinates that adding expects. The adding mode is set anew on each call, so calls can
    // follow one another. Returns the id of the new point.
    int addAt(QPointF normalized)
    {
        las->resetAddingLocalAdjustment(EllipticalPoint);
        las->deselectAllLocalAdjustments();
        return las->addLocalAdjustment(navigator->mapNormalizedToPreview(normalized));
    }
    // Reads the ids row by row through the proxy, so a comparison with the result checks the order
    // as well as the filtering.
    std::vector<int> shown() const
    {
        std::vector<int> ids;
        QAbstractItemModel* proxy = las->localAdjustmentsProxyModel();
        for (int row = 0; row < proxy->rowCount(); ++row)
            ids.push_back(proxy->data(proxy->index(row, 0), 258).toInt());
        return ids;
    }
    // Asks the stack's own record of a filter, by its row in the stack, independently of the proxy
    // and of which filter is active.
    std::set<int> idsOf(int row) const { return stack->getFilterModel(row)->getLocalAdjustments(true); }
    // A shipped filter with an opacity slider.
    ::common::db::filter::BasicInfo withOpacity() const
    {
        const auto info = filters->findBasicInfo(QStringLiteral("HighKey"));
        EXPECT_TRUE(info);
        return info.value_or(::common::db::filter::BasicInfo{});
    }
    // Returns 0 to 1, while setActiveFilterOpacity takes percent: after setting 40 this gives 0.4.
    double opacity() const { return stack->getFilterOpacity(stack->activeFilterIndex()); }
    void deleteOnly(int id)
    {
        // Removal acts on the whole selection, so a simple select first makes this id the only one
        // in it.
        las->selectLocalAdjustment(id, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
        las->removeSelectedLocalAdjustments(false);
    }
    Orv::Dictionary state()
    {
        CorrectionsRequest request = CorrectionsRequest::display();
        return owner->getCorrections(request, QString(), true);
    }
    // The step `back` steps before the current one (0: the current one).
    const ui::history::HistoryCommandBase* step(int back = 0) const
    {
        const QUndoStack* undo = services->history->getCurrentStackInfo().stack.get();
        // The undo index is the position after the last command done. With an index of 3, step(0)
        // is command 2 and step(1) is command 1. A position outside the stack, or a command of
        // another class, gives null.
        return dynamic_cast<const ui::history::HistoryCommandBase*>(undo->command(undo->index() - 1 - back));
    }
    const ui::history::HistoryCommandBase* lastStep() const { return step(0); }

    corrections_test::Application application;
    // Declared before the engine, whose construction in the initializer list already uses it.
    corrections_test::EngineParts parts;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<VelCorrectionController> owner;
    std::shared_ptr<ui::preset::FiltersDBController> filters;
    std::shared_ptr<DynamicFilterListController> stack;
    // Not owned here; it belongs to the owner's side and must not be used once the owner is
    // released.
    LocalAdjustmentsFilterController* las = nullptr;
};

TEST_F(FilterControllerTest, EachFilterShowsAndSelectsItsOwnAdjustmentsOnly)
{
    ASSERT_NE(las, nullptr);
    // Without an active filter nothing can be added.
    las->resetAddingLocalAdjustment(EllipticalPoint);
    EXPECT_EQ(las->getAddingLocalAdjustment(), None);

    stack->filterButtonClicked(filters->basicInfoAt(0));
    stack->filterButtonClicked(filters->basicInfoAt(1));
    // The checks below tell the filters apart by row, so the test stops here if the second click
    // did not make row 1 active.
    ASSERT_EQ(stack->activeFilterIndex(), 1);
    const int b1 = addAt({0.2, 0.2});
    const int b2 = addAt({0.4, 0.2});
    stack->setActiveFilterIndex(0);
    EXPECT_TRUE(las->getModel().getSelection().empty()) << "switching deselects";
    const int a1 = addAt({0.6, 0.6});
    EXPECT_EQ(shown(), (std::vector<int>{a1}));
    EXPECT_EQ(idsOf(0), (std::set<int>{a1}));
    EXPECT_EQ(idsOf(1), (std::set<int>{b1, b2}));

    las->selectAllLocalAdjustments();
    EXPECT_EQ(las->getModel().selectionVector(), (std::vector<int>{a1}));
    // The rectangle is as large as the view, so it is the active filter and not the position that
    // keeps b1 and b2 out.
    las->selectLocalAdjustmentsByRect(QRect(0, 0, 1000, 800), false);
    EXPECT_EQ(las->getModel().selectionVector(), (std::vector<int>{a1}));
    // A range from another filter's point selects the clicked one only.
    stack->setActiveFilterIndex(1);
    EXPECT_EQ(shown(), (std::vector<int>{b1, b2}));
    // Gives the range select below a starting point, b2, that lies in a different filter from its
    // end, a1.
    las->selectLocalAdjustment(b2, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    las->selectLocalAdjustment(a1, true, LocalAdjustmentSelectTypeClass::RangeSelect);
    EXPECT_EQ(las->getModel().selectionVector(), (std::vector<int>{a1}));

    // Resetting with its adjustments kept keeps them; removing the filter removes them.
    stack->resetFilter(1, true);
    EXPECT_EQ(las->localAdjustmentsCount(), 3);
    stack->removeFilter(1);
    EXPECT_EQ(las->localAdjustmentsCount(), 1);
    EXPECT_EQ(las->getModel().rows()[0].id, a1);
}

TEST_F(FilterControllerTest, PastingGivesNewIdsNamesAndGroupsInOneStep)
{
    // The same shipped filter is put in twice, so the two rows differ only in their place in the
    // stack and what belongs to them.
    stack->filterButtonClicked(withOpacity());
    stack->filterButtonClicked(withOpacity());
    stack->setActiveFilterIndex(0);
    const int a = addAt({0.2, 0.2});
    const int b = addAt({0.4, 0.2});
    const int c = addAt({0.6, 0.2});
    // A recognisable value on the third point, looked for again in its pasted copy, rows[5].
    las->setLocalAdjustmentParameter(c, "FeatheringIntensity", 7);
    // Groups of the advanced controller come from a conversion or a stored state; make one through the model.
    las->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    las->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::AddSelect);
    las->getModelObject()->groupSelectedLocalAdjustments("Group 1");
    // Adds c to the selection but not to the group, so the copy holds a group of two and a single
    // point.
    las->selectLocalAdjustment(c, true, LocalAdjustmentSelectTypeClass::AddSelect);
    EXPECT_EQ(las->selectedCpsAmountInFilter(0), 3);
    EXPECT_EQ(las->selectedCpsAmountInFilter(1), 0);

    stack->setActiveFilterOpacity(40);
    las->copyFilterSelectedCps(1); // nothing selected there: no copy
    EXPECT_FALSE(las->copyingEnabled());
    las->copyFilterSelectedCps(0);
    EXPECT_TRUE(las->copyingEnabled());

    // Pasting makes the target the active filter, which deselects.
    stack->setActiveFilterIndex(1);
    // Taken after the switch of filter, so that only the paste lies between this state and the one
    // compared after the undo.
    const Orv::Dictionary before = state();
    ASSERT_EQ(stack->getFilterOpacity(1), 1.0);
    las->pastFilterSelectedCps(1);
    EXPECT_NEAR(stack->getFilterOpacity(1), 0.4, 1e-6) << "a filter without adjustments takes the copy's";
    EXPECT_EQ(stack->activeFilterIndex(), 1);
    EXPECT_FALSE(las->copyingEnabled());
    ASSERT_EQ(las->localAdjustmentsCount(), 6);
    const auto& rows = las->getModel().rows();
    // The originals keep rows 0 to 2 and the copies follow in the same order. Ids run on across
    // filters: a, b and c become c + 1, c + 2 and c + 3.
    EXPECT_EQ(rows[3].id, c + 1);
    EXPECT_EQ(rows[5].name, "Control Point 6");
    const auto feathering = std::find_if(rows[5].sliders.begin(), rows[5].sliders.end(),
                                         [](const auto& s) { return s.info->name == "FeatheringIntensity"; });
    ASSERT_NE(feathering, rows[5].sliders.end());
    EXPECT_EQ(feathering->value, 7);
    EXPECT_EQ(idsOf(1), (std::set<int>{c + 1, c + 2, c + 3}));
    EXPECT_EQ(shown(), (std::vector<int>{c + 1, c + 2, c + 3}));
    // The pasted group is rebuilt under the next group name and is the selection.
    const auto& groups = las->getModel().getGroups();
    ASSERT_EQ(groups.count(c + 1), 1u);
    // The group is keyed by its first member. The copy of c stays outside it, as c did in the
    // source.
    EXPECT_EQ(groups.at(c + 1), (std::deque<int>{c + 1, c + 2}));
    EXPECT_EQ(rows[3].name, "Group 1");
    EXPECT_EQ(las->getModel().selectionVector(), (std::vector<int>{c + 1, c + 2}));
    EXPECT_EQ(lastStep()->id(), CommandID::DYNAMIC_FILTER_COPY_PAST_CPS);
    EXPECT_EQ(lastStep()->displayText(), "Paste Local Adjustments");

    // A second paste without a new copy does nothing.
    {
        testsupport::QtMessageCapture messages;
        las->pastFilterSelectedCps(1);
        EXPECT_TRUE(messages.contains(QtCriticalMsg, "Unable to past CPs for filter"));
    }
    // One undo takes back the points, the group and the opacity together. It also shows that the
    // refused paste left no step, or the three copies would still be there.
    services->history->undo();
    EXPECT_EQ(las->localAdjustmentsCount(), 3);
    EXPECT_TRUE(idsOf(1).empty());
    EXPECT_TRUE(state() == before);
}

TEST_F(FilterControllerTest, TheFirstAndTheLastAdjustmentOfAFilterSetItsOpacity)
{
    // Slider values in percent; the stack reads the engine's 0..1.
    const struct {
        const char* name;
        double slider;
        bool neutral;
        // The expected opacity after the first point is added and after it is deleted again. At
        // either end of the slider an ordinary point gives 0 and a neutral one 1, and deletion
        // gives 1; a value between, such as 40, stays 0.4 throughout.
        double added, removed;
    } cases[] = {
        {"a point on an opaque filter", 100, false, 0.0, 1.0},
        {"a point on a transparent filter", 0, false, 0.0, 1.0},
        {"a point on a half-transparent filter", 40, false, 0.4, 0.4},
        {"a neutral point on an opaque filter", 100, true, 1.0, 1.0},
        {"a neutral point on a transparent filter", 0, true, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh filter, which becomes the active one, so its point is both the
        // first and the last of that filter.
        stack->filterButtonClicked(withOpacity());
        stack->setActiveFilterOpacity(c.slider);
        int id = -1;
        {
            // Alt makes the point neutral. It has to be down both when the mode is set and when
            // the point is added, and it is released at the end of this block, before the
            // deletion.
            std::optional<HeldKey> alt;
            if (c.neutral)
                alt.emplace(Qt::Key_Alt);
            las->resetAddingLocalAdjustment(EllipticalPoint);
            // Supported here: the cursor tells.
            EXPECT_EQ(las->getAddingCursor().endsWith("adding-ellipse-neutral-cp.svg"), c.neutral);
            id = addAt({0.5, 0.5});
        }
        ASSERT_GE(id, 0);
        EXPECT_NEAR(opacity(), c.added, 1e-6);
        deleteOnly(id);
        EXPECT_NEAR(opacity(), c.removed, 1e-6);
    }

    // Only the first and the last count.
    stack->filterButtonClicked(withOpacity());
    const int first = addAt({0.3, 0.5});
    stack->setActiveFilterOpacity(50);
    const int second = addAt({0.6, 0.5});
    EXPECT_NEAR(opacity(), 0.5, 1e-6);
    deleteOnly(first);
    EXPECT_NEAR(opacity(), 0.5, 1e-6);
    // Set to 0 because a value between the ends would be kept; from 0, deleting the last point
    // brings the opacity to 1.
    stack->setActiveFilterOpacity(0);
    deleteOnly(second);
    EXPECT_NEAR(opacity(), 1.0, 1e-6);
}

TEST_F(FilterControllerTest, AddingToASwitchedOffFilterSwitchesItOnAsAStepOfItsOwn)
{
    stack->filterButtonClicked(filters->basicInfoAt(0));
    stack->setFilterEnabled(0, false);
    addAt({0.5, 0.5});
    EXPECT_TRUE(stack->isFilterEnabled(0));
    // Adding leaves two steps, the switching on below the add, so the older one is looked up
    // first.
    ASSERT_NE(step(1), nullptr);
    EXPECT_EQ(step(1)->id(), CommandID::DYNAMIC_FILTER_ENABLE);
    EXPECT_EQ(lastStep()->id(), CommandID::CP_ADD);

    // The first undo removes only the point and leaves the filter on; the second switches it off
    // again.
    services->history->undo();
    EXPECT_EQ(las->localAdjustmentsCount(), 0);
    EXPECT_TRUE(stack->isFilterEnabled(0));
    services->history->undo();
    EXPECT_FALSE(stack->isFilterEnabled(0));
}

TEST_F(FilterControllerTest, TheApplicationsCorrectionControllerMakesItOverItsOwnStack)
{
    // As the applications make it: over the preview, without a factory of their own.
    const auto made = std::make_shared<VelCorrectionController>(
        corrections_test::shippedCorrectionModel(application), engine, services->history, services->progressPopup,
        services->statistics, *services->settings, services->categories, &zoom(), navigator.get());
    made->initSubControllers();
    const auto* perFilter = dynamic_cast<LocalAdjustmentsFilterController*>(made->localAdjustmentsController());
    ASSERT_NE(perFilter, nullptr);
    // Here 0 means that no filter is active, unlike activeFilterIndex, where 0 is the first row.
    ASSERT_EQ(perFilter->activeFilter(), 0u);
    // It follows that controller's stack, not another one.
    made->getDynamicFilterList()->filterButtonClicked(withOpacity());
    EXPECT_NE(perFilter->activeFilter(), 0u);
    // Both controllers share the engine and the history, yet a click in one stack leaves the other
    // controller without an active filter.
    EXPECT_EQ(las->activeFilter(), 0u);
}

} // namespace
} // namespace localadjustments_test
