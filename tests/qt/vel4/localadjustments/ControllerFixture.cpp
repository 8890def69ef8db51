/*
 * Sets up a real correction controller for tests and reads its history back as step ids, texts and
 * values. The factory passes each creation on to the product's factory and keeps raw pointers to
 * the results, which the constructor copies once the correction controller exists. Then it pushes
 * the original image and remembers the stack index, so the step helpers count from zero after that
 * point.
 */
#include "ControllerFixture.h"

#include "GeneralProcessingEngine.h"
#include "history/HistoryCommandBase.h"

#include <QUndoStack>

namespace localadjustments_test {

using ui::controlPoint::LocalAdjustmentsController;

std::shared_ptr<ui::controlPoint::ILocalAdjustmentsController>
NotingFactory::create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                      const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
                      const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                      ui::settings::Settings& settings,
                      const std::shared_ptr<ui::history::HistoryCommandController>& history, bool advanced_,
                      bool addingNeutralSupported,
                      const std::shared_ptr<ui::filter::DynamicFilterListController>& filterList)
{
    auto made = LocalAdjustmentsFactory::create(engine, parameters, supportedTypes, statistics, settings, history,
                                                advanced_, addingNeutralSupported, filterList);
    (advanced_ ? advanced : classic) = dynamic_cast<LocalAdjustmentsController*>(made.get());
    // The noted pointer owns nothing: it is valid only while the returned shared pointer, or a
    // copy of it, is held.
    return made;
}

ControllerTest::ControllerTest() : ControllerTest(corrections_test::ApplicationType::DuvuroLumo) {}

ControllerTest::ControllerTest(corrections_test::ApplicationType type)
    : application(corrections_test::applicationOf(type)), engine(std::make_shared<AnsweringEngine>(parts))
{
    corrections_test::configureApplication(application);
    services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
    factory = std::make_shared<NotingFactory>(&zoom(), navigator.get());
    correction = services->makeController(corrections_test::shippedCorrectionModel(application), factory);
    // Read after makeController, because the pointers are set in create; a controller that was not
    // made, or is of another class, leaves null here.
    classic = factory->classic;
    advanced = factory->advanced;
    // Switching the local adjustments on is a step of its own, tested once.
    correction->setLocalParametersEnabledSilently(true);
    services->history->pushOriginalImageCommand(correction);
    firstStep = services->history->getCurrentStackInfo().stack->index();
}

ControllerTest::~ControllerTest()
{
    // Members are destroyed only after this body, so both references are dropped by hand to have
    // them gone before the engine stops.
    correction.reset();
    services.reset();
    engine->stop();
}

Orv::Dictionary ControllerTest::state()
{
    CorrectionsRequest request = CorrectionsRequest::display();
    return correction->getCorrections(request, QString(), true);
}

QList<int> ControllerTest::steps() const
{
    QList<int> ids;
    const QUndoStack* stack = services->history->getCurrentStackInfo().stack.get();
    // Runs to the stack's index, not its count, so undone steps are left out: with firstStep 1 and
    // index 4 it lists commands 1 to 3, and after one undo 1 and 2.
    for (int index = firstStep; stack && index < stack->index(); ++index)
        ids.append(stack->command(index)->id());
    return ids;
}

namespace {

// Null for a missing stack, an index out of range or a command of another class; the callers turn
// that into an empty string. Undone commands are still found here, unlike in steps().
const ui::history::HistoryCommandBase* stepAt(const corrections_test::ControllerServices& services, int index)
{
    const QUndoStack* stack = services.history->getCurrentStackInfo().stack.get();
    return dynamic_cast<const ui::history::HistoryCommandBase*>(stack ? stack->command(index) : nullptr);
}

} // namespace

QString ControllerTest::stepText(int step) const
{
    const auto* command = stepAt(*services, firstStep + step);
    return command ? command->displayText() : QString();
}

QString ControllerTest::stepValue(int step) const
{
    const auto* command = stepAt(*services, firstStep + step);
    return command ? command->value().toString() : QString();
}

void ControllerTest::undo()
{
    services->history->undo();
}

void ControllerTest::redo()
{
    services->history->redo();
}

int ControllerTest::addAt(LocalAdjustmentsController& controller, ui::controlPoint::Type type, QPointF normalized)
{
    // The kind is set before the click because addLocalAdjustment takes only a position. The mode
    // is not switched off afterwards.
    controller.resetAddingLocalAdjustment(type);
    controller.deselectAllLocalAdjustments();
    return controller.addLocalAdjustment(navigator->mapNormalizedToPreview(normalized));
}

} // namespace localadjustments_test
