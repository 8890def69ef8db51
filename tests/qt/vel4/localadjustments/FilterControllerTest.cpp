// The per-filter controller of the analog-effects application over the real
// filter stack of the shipped database and a real correction controller
// whose corrections carry the stack: the proxy shows the active filter's
// rows, the controller follows the stack, and the selected rows of one
// filter are pasted onto another as one step.
#include "ViewFixture.h"

#include "ControllerServices.h"

#include "GeneralProcessingEngine.h"
#include "filter/controlPoint/LocalAdjustmentsFactory.h"
#include "filter/controlPoint/LocalAdjustmentsFilterController.h"
#include "filter/dynamicFilters/DynamicFilterListController.h"
#include "filter/dynamicFilters/FilterModel.h"
#include "filter/preset/FiltersDBController.h"
#include "history/HistoryCommandBase.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = ui::history::HistoryCommandController::CommandID;
using ui::filter::DynamicFilterListController;

constexpr const char* kStackKey = "ZozuraLumoParams";

// A correction controller whose corrections hold the filter stack too.
class StackOwner : public VelCorrectionController {
public:
    StackOwner(const QJsonDocument& model, corrections_test::ControllerServices& s,
               std::shared_ptr<ILocalAdjustmentsFactory> factory, std::shared_ptr<DynamicFilterListController> stack_)
        : VelCorrectionController(model, s.engine, s.history, s.progressPopup, s.statistics, *s.settings,
                                  std::move(factory), s.categories),
          stack(std::move(stack_))
    {
    }
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override
    {
        Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, flag);
        corrections.SetValueForKey(kStackKey, Orv::Value(stack->getDictionaryArray({}, true, true)));
        return corrections;
    }
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override
    {
        // The stack first: the adjustments read their filters from it.
        stack->setFilters(corrections.GetValueForKey(kStackKey).AsValueArray(), {});
        VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
    }

    std::shared_ptr<DynamicFilterListController> stack;
};

// The shipped filters describe no local-adjustment sliders: the analog
// effects' model with the black-and-white application's local sliders.
QJsonDocument modelWithLocalParameters()
{
    using corrections_test::ApplicationType;
    QJsonObject model = corrections_test::shippedCorrectionModel(corrections_test::applicationOf(ApplicationType::ZozuraLumo)).object();
    const QJsonObject other = corrections_test::shippedCorrectionModel(corrections_test::applicationOf(ApplicationType::DuvuroLumo)).object();
    QJsonObject corrections = model.value("Corrections").toObject();
    corrections.insert("ZozuraLumoLocalParams", other.value("Corrections").toObject().value("DuvuroLumoLocalParams"));
    model.insert("Corrections", corrections);
    return QJsonDocument(model);
}

class FilterControllerTest : public ViewTest {
protected:
    FilterControllerTest()
        : application(corrections_test::applicationOf(corrections_test::ApplicationType::ZozuraLumo)),
          engine(std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts))
    {
        corrections_test::configureApplication(application);
        services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
        filters = std::make_shared<ui::preset::FiltersDBController>(engine, *services->settings, services->categories);
        EXPECT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
        stack = std::make_shared<DynamicFilterListController>(engine, filters, services->history, nullptr, nullptr,
                                                              false);
        stack->setDeactivatedKey("DisableFilter");
        auto factory = std::make_shared<LocalAdjustmentsFactory>(&zoom(), navigator.get(), stack);
        owner = std::make_shared<StackOwner>(modelWithLocalParameters(), *services, factory, stack);
        owner->initSubControllers();
        stack->setCorrectionController(owner);
        owner->setLocalParametersEnabledSilently(true);
        las = dynamic_cast<LocalAdjustmentsFilterController*>(owner->localAdjustmentsController());
        services->history->pushOriginalImageCommand(owner);
    }
    ~FilterControllerTest() override
    {
        owner.reset();
        stack.reset();
        services.reset();
        engine->stop();
    }

    int addAt(QPointF normalized)
    {
        las->resetAddingLocalAdjustment(EllipticalPoint);
        las->deselectAllLocalAdjustments();
        return las->addLocalAdjustment(navigator->mapNormalizedToPreview(normalized));
    }
    std::vector<int> shown() const
    {
        std::vector<int> ids;
        QAbstractItemModel* proxy = las->localAdjustmentsProxyModel();
        for (int row = 0; row < proxy->rowCount(); ++row)
            ids.push_back(proxy->data(proxy->index(row, 0), 258).toInt());
        return ids;
    }
    std::set<int> idsOf(int row) const { return stack->getFilterModel(row)->getLocalAdjustments(true); }
    Orv::Dictionary state()
    {
        CorrectionsRequest request = CorrectionsRequest::display();
        return owner->getCorrections(request, QString(), true);
    }
    const ui::history::HistoryCommandBase* lastStep() const
    {
        const QUndoStack* undo = services->history->getCurrentStackInfo().stack.get();
        return dynamic_cast<const ui::history::HistoryCommandBase*>(undo->command(undo->index() - 1));
    }

    corrections_test::Application application;
    corrections_test::EngineParts parts;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<ui::preset::FiltersDBController> filters;
    std::shared_ptr<DynamicFilterListController> stack;
    std::shared_ptr<StackOwner> owner;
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
    las->selectLocalAdjustmentsByRect(QRect(0, 0, 1000, 800), false);
    EXPECT_EQ(las->getModel().selectionVector(), (std::vector<int>{a1}));
    // A range from another filter's point selects the clicked one only.
    stack->setActiveFilterIndex(1);
    EXPECT_EQ(shown(), (std::vector<int>{b1, b2}));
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
    stack->filterButtonClicked(filters->basicInfoAt(0));
    stack->filterButtonClicked(filters->basicInfoAt(1));
    stack->setActiveFilterIndex(0);
    const int a = addAt({0.2, 0.2});
    const int b = addAt({0.4, 0.2});
    const int c = addAt({0.6, 0.2});
    ASSERT_FALSE(las->getModel().rows()[2].sliders.empty());
    las->setLocalAdjustmentParameter(c, las->getModel().rows()[2].sliders.back().info->name, 7);
    // Groups of the advanced controller come from a conversion or a stored state; make one through the model.
    las->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    las->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::AddSelect);
    las->getModelObject()->groupSelectedLocalAdjustments("Group 1");
    las->selectLocalAdjustment(c, true, LocalAdjustmentSelectTypeClass::AddSelect);
    EXPECT_EQ(las->selectedCpsAmountInFilter(0), 3);
    EXPECT_EQ(las->selectedCpsAmountInFilter(1), 0);

    las->copyFilterSelectedCps(1); // nothing selected there: no copy
    EXPECT_FALSE(las->copyingEnabled());
    las->copyFilterSelectedCps(0);
    EXPECT_TRUE(las->copyingEnabled());

    // Pasting makes the target the active filter, which deselects.
    stack->setActiveFilterIndex(1);
    const Orv::Dictionary before = state();
    las->pastFilterSelectedCps(1);
    EXPECT_EQ(stack->activeFilterIndex(), 1);
    EXPECT_FALSE(las->copyingEnabled());
    ASSERT_EQ(las->localAdjustmentsCount(), 6);
    const auto& rows = las->getModel().rows();
    EXPECT_EQ(rows[3].id, c + 1);
    EXPECT_EQ(rows[5].name, "Control Point 6");
    EXPECT_EQ(rows[5].sliders.back().value, 7);
    EXPECT_EQ(idsOf(1), (std::set<int>{c + 1, c + 2, c + 3}));
    EXPECT_EQ(shown(), (std::vector<int>{c + 1, c + 2, c + 3}));
    // The pasted group is rebuilt under the next group name and is the selection.
    const auto& groups = las->getModel().getGroups();
    ASSERT_EQ(groups.count(c + 1), 1u);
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
    services->history->undo();
    EXPECT_EQ(las->localAdjustmentsCount(), 3);
    EXPECT_TRUE(idsOf(1).empty());
    EXPECT_TRUE(state() == before);
}

} // namespace
} // namespace localadjustments_test
