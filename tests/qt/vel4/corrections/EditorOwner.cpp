/*
 * Joins an editor under test to a real correction controller and builds the services around the
 * pair. When corrections are collected, the editor's values are laid over the controller's own;
 * when they are applied, the editor sees them first and the controller then takes them over. Both
 * hooks are optional, so an owner without an editor behaves like the plain controller. The fixture
 * makes engine, services and owner in that order and takes them down in reverse.
 */
#include "EditorOwner.h"

#include "GeneralProcessingEngine.h"
#include "history/HistoryCommands.h"

#include <QUndoStack>

namespace editors_test {

EditorOwner::EditorOwner(const QJsonDocument& model, corrections_test::ControllerServices& s)
    : VelCorrectionController(model, s.engine, s.history, s.progressPopup, s.statistics, *s.settings, s.categories)
{
}

Orv::Dictionary EditorOwner::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, flag);
    // Written after the base class has filled the dictionary, so the editor wins where both have a
    // key. Returning true keeps the iteration going.
    if (editorValues)
        editorValues().Apply(Orv::IReadableDictionary::kAscendingKeys,
                             [&corrections](const std::string& key, const Orv::Value& value) {
                                 corrections.SetValueForKey(key, value);
                                 return true;
                             });
    return corrections;
}

void EditorOwner::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                   bool updateEngine)
{
    // Has to come first, because the base call below moves the dictionary away.
    if (applyEditorValues)
        applyEditorValues(corrections);
    VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
}

OwnerFixture::OwnerFixture(corrections_test::ApplicationType type)
    : application(corrections_test::applicationOf(type)),
      engine(std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts))
{
    corrections_test::configureApplication(application);
    services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
    owner = std::make_shared<EditorOwner>(corrections_test::shippedCorrectionModel(application), *services);
    owner->initSubControllers();
    services->history->pushOriginalImageCommand(owner);
}

OwnerFixture::~OwnerFixture()
{
    // The owner goes before the services it was built on, and the engine is stopped only when
    // neither is held here any more.
    owner.reset();
    services.reset();
    engine->stop();
}

Orv::Dictionary OwnerFixture::state()
{
    CorrectionsRequest request = CorrectionsRequest::display();
    return owner->getCorrections(request, QString(), true);
}

QList<int> OwnerFixture::steps() const
{
    QList<int> ids;
    const QUndoStack* stack = services->history->getCurrentStackInfo().stack.get();
    for (int index = 1; stack && index < stack->count(); ++index)
        ids.append(stack->command(index)->id());
    return ids;
}

} // namespace editors_test
