// The edits that QML makes through the correction controller and the undo
// steps they leave: sliders, presets, string lists and switches.

#include "corrections/VelCorrectionController.h"

#include "common/FiniteValue.h"
#include "curve/LACController.h"
#include "filter/BurnEdgesController.h"
#include "filter/BurnEdgesKeys.h"
#include "filter/CorrectionControllerTables.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "history/HistoryCommands.h"

#include <orvengine/Catalogue.h>

#include <QDebug>
#include <cmath>

using ui::history::FilterParameterCommand;
using ui::history::IHistoryCommand;
using ui::history::ParamPresetCommand;
using ui::history::StringParameterCommand;

namespace {

// Changes smaller than this are pointer jitter: nothing is written or recorded.
constexpr double kValueThreshold = 0.001;

// The comparison is absolute and does not scale with a slider's range: 0.5 and 0.5004 count as the
// same value, 0.5 and 0.502 as a change.
bool sameValue(double a, double b)
{
    return std::abs(a - b) < kValueThreshold;
}

// A command that leaves the corrections as they were is no step.
bool changesNothing(const IHistoryCommand& command)
{
    // A command that is not a HistoryCommandBase cannot be asked whether it changes state. The
    // cast then gives null, and the command counts as a change and is recorded.
    const auto* stateful = dynamic_cast<const ui::history::HistoryCommandBase*>(&command);
    return stateful && !stateful->changesState();
}

} // namespace

// Keeps the state from before the first preview. Hovering over presets A, B and C calls this three
// times, but just the first call stores anything, so a later commit or restore goes back to the
// state before A, not to B.
void VelCorrectionController::cacheCorrectionsIfEmpty()
{
    if (!cachedCorrections)
        cachedCorrections = currentDisplayCorrections();
}

// Closes a run of previews as one undo step. The caller has already put the new values into the
// models; make receives the state after and the state before and returns a new command, whose
// ownership passes to the history. Dropping the cache at the end lets the next preview start from
// a fresh state.
void VelCorrectionController::commit(
    const std::function<IHistoryCommand*(const Orv::Dictionary& after, const Orv::Dictionary& before)>& make)
{
    // Read ahead of takeBeforeState, which may push a pending step into the history. The after
    // state must be the one the caller has just built in the models.
    const Orv::Dictionary after = currentDisplayCorrections();
    history->pushCommand(make(after, takeBeforeState()));
    cachedCorrections.reset();
}

// Gives the state that the next step starts from. A pending command, such as a switch turned on by
// the same edit, goes into the history first as a step of its own, and the new step then starts
// from the display state after it. Without one the cached state is used, so callers fill the cache
// beforehand; with neither, the result is an empty dictionary.
Orv::Dictionary VelCorrectionController::takeBeforeState()
{
    if (pendingHistoryCommand) {
        flushPendingHistoryCommand();
        return currentDisplayCorrections();
    }
    return cachedCorrections.value_or(Orv::Dictionary());
}

void VelCorrectionController::flushPendingHistoryCommand()
{
    if (!pendingHistoryCommand)
        return;
    // Moved out before the push, so the member is already empty if pushing leads back into code
    // that looks at the pending command.
    std::unique_ptr<IHistoryCommand> command = std::move(pendingHistoryCommand);
    // The view still sends its storeHistoryCommand for this step. owedStores is told here, even if
    // the command turns out to change nothing, so that the late call can be passed over there.
    owedStores.recordedEarly();
    if (!changesNothing(*command))
        history->pushCommand(command.release());
}

// False means that the caller has nothing left to do: either the name is unknown, or the index was
// -1 and the selection has been cleared here. Other indexes are not checked against the model's
// size, so row 500 of a short list still gives true and the caller has to deal with it.
template <typename Model>
bool VelCorrectionController::checkModelNameAndIndex(const std::map<QString, std::unique_ptr<Model>>& models,
                                                     const QString& modelName, int idx)
{
    const auto found = models.find(modelName);
    if (found == models.end()) {
        qWarning().noquote() << "Wrong modelName provided to apply model parameters method:" << modelName;
        return false;
    }
    if (idx == -1) {
        found->second->setCurrentIndex(-1);
        return false;
    }
    return true;
}

// Moves a value while a slider is dragged and records no step itself. The step was opened by
// createParameterHistoryCommand and is closed by storeHistoryCommand; in between, each accepted
// value replaces the after state of the pending command. A drag from 10 over 12 and 20 to 30
// therefore ends as one step from 10 to 30.
void VelCorrectionController::setValue(int idx, double value, const QString& modelName)
{
    if (!ui::common::acceptedFromView(value, "setValue"))
        return;
    if (VelCorrectionModel* model = findCorrectionModel(modelName)) {
        const QModelIndex index = model->index(idx, 0);
        if (!index.isValid()) {
            qWarning() << "Wrong index provided to setValue:" << idx;
            return;
        }
        if (sameValue(model->data(index, VelCorrectionModel::CurrentValue).toDouble(), value))
            return;
        model->setFloatData(idx, value);
        // Has to follow setFloatData, because the dictionary is read back from the current
        // corrections and would otherwise lag one value behind.
        if (pendingHistoryCommand)
            pendingHistoryCommand->setDictionary(currentDisplayCorrections());
        updateEngineParameters(nullptr);
        return;
    }
    // The sides of the burnt edges are not float models, so they are looked up after those and go
    // through their own controller, with the same threshold and the same update of the pending
    // step.
    if (kBurnEdgesSides.count(modelName)) {
        const double current =
            burnEdgesController->getParameterFieldById(modelName, static_cast<unsigned>(idx), 257).toDouble();
        if (sameValue(current, value))
            return;
        burnEdgesController->setValue(idx, value, modelName);
        if (pendingHistoryCommand)
            pendingHistoryCommand->setDictionary(currentDisplayCorrections());
        return;
    }
    qWarning().noquote() << "Wrong modelName provided to setValue:" << modelName;
}

// Sets a value by its parameter name, as a preview or for good. Previews write the models and
// refresh the engine but record nothing; the final call turns everything since the first preview
// into one step. A parameter name that the model does not hold is ignored without a warning.
void VelCorrectionController::setValueByParameterName(const QString& parameterName, double value,
                                                      const QString& modelName, CommandID commandId, bool temporary)
{
    if (!ui::common::acceptedFromView(value, "setValueByParameterName"))
        return;
    VelCorrectionModel* model = findCorrectionModel(modelName);
    if (!model) {
        qWarning().noquote() << "Wrong modelName provided to setValue:" << modelName;
        return;
    }
    int row = -1;
    for (int candidate = 0; candidate < model->rowCount(); ++candidate) {
        if (model->data(model->index(candidate, 0), VelCorrectionModel::Name).toString() == parameterName) {
            row = candidate;
            break;
        }
    }
    if (row < 0)
        return;
    const auto commitParameter = [&] {
        commit([&](const Orv::Dictionary& after, const Orv::Dictionary& before) {
            return new FilterParameterCommand(modelName, after, before, row, weak_from_this(), history.get(),
                                              commandId, false);
        });
    };
    const double current = model->data(model->index(row, 0), VelCorrectionModel::CurrentValue).toDouble();
    // This also covers a final call that repeats the last preview. With a start of 10 and a
    // preview of 20, the final 20 equals the current value, yet the cache still holds the state
    // with 10, so the step from 10 to 20 is recorded here and not lost.
    if (sameValue(current, value)) {
        // A preview that came back to where it started still ends as one step.
        if (!temporary && cachedCorrections)
            commitParameter();
        return;
    }
    // The cache must be filled before the switch and the value change, or the state before them
    // could not be restored. Passing true leaves the switching on as the pending command: a commit
    // pushes it ahead of the value's step, a restore drops it.
    cacheCorrectionsIfEmpty();
    enableFilterIfDisabled(kPresetGroupEnableModels.at(kFinishingAdjustmentsGroup), true);
    model->setFloatData(row, value);
    if (temporary) {
        updateEngineParameters(nullptr);
        return;
    }
    commitParameter();
}

// Opens a step that setValue fills and storeHistoryCommand closes. Before and after start out
// equal, so a slider that is pressed and released without moving leaves no entry in the history.
void VelCorrectionController::createParameterHistoryCommand(int idx, const QString& modelName, CommandID commandId,
                                                            bool skipSaveApplying, const QString& enableModelName)
{
    // The member holds one command. Without this flush the assignment below would destroy a step
    // that has not been stored yet.
    flushPendingHistoryCommand();
    // Passing false records the switching on at once as a separate step. The state is read after
    // it, so undoing the slider's step brings back the old value but leaves the group switched on.
    enableFilterIfDisabled(enableModelName.isEmpty() ? modelName : enableModelName, false);
    const Orv::Dictionary state = currentDisplayCorrections();
    pendingHistoryCommand = std::make_unique<FilterParameterCommand>(modelName, state, state, idx, weak_from_this(),
                                                                     history.get(), commandId, skipSaveApplying);
}

// Records a finished edit in one call, with no pending command and no preview cache involved. The
// before state has to be read ahead of setFloatData, since the after state is read from the same
// models.
void VelCorrectionController::addParameterHistoryCommand(int idx, float newValue, const QString& modelName,
                                                         CommandID commandId)
{
    if (!ui::common::acceptedFromView(newValue, "addParameterHistoryCommand"))
        return;
    VelCorrectionModel* model = findCorrectionModel(modelName);
    if (!model) {
        qWarning().noquote() << "Wrong modelName provided to setValue: " + modelName;
        return;
    }
    const Orv::Dictionary before = currentDisplayCorrections();
    model->setFloatData(idx, newValue);
    history->pushCommand(new FilterParameterCommand(modelName, currentDisplayCorrections(), before, idx,
                                                    weak_from_this(), history.get(), commandId, false));
}

void VelCorrectionController::storeHistoryCommand()
{
    // Asked before the pending command is looked at. After an early flush the command now pending
    // may belong to a newer edit, and storing it here would close that edit too soon; with none
    // pending, the error below would be logged for a step that is already recorded.
    if (owedStores.passOver())
        return;
    if (!pendingHistoryCommand) {
        qCritical() << "Imposible to store empty command!";
        return;
    }
    std::unique_ptr<IHistoryCommand> command = std::move(pendingHistoryCommand);
    if (!changesNothing(*command))
        history->pushCommand(command.release());
}

// Opens the pending step for a choice from a text list. setStringListModelSelectedIndex later
// replaces its value and its after state, and storeHistoryCommand pushes it.
void VelCorrectionController::createStringParamHistoryCommand(const QString& uiName, const QString& value,
                                                              CommandID commandId, const QString& modelName)
{
    flushPendingHistoryCommand();
    const Orv::Dictionary state = currentDisplayCorrections();
    if (!modelName.isEmpty())
        enableFilterIfDisabled(modelName, false);
    pendingHistoryCommand = std::make_unique<StringParameterCommand>(uiName, value, state, state, weak_from_this(),
                                                                     history.get(), commandId);
}

void VelCorrectionController::setStringListModelSelectedIndex(int idx, const QString& modelName)
{
    if (!checkModelNameAndIndex(stringModels, modelName, idx))
        return;
    VelCorrectionStringModel* model = stringModels.at(modelName).get();
    // Selected first, so that the corrections read on the next line already contain the choice.
    // The same dictionary then serves the pending step and the engine.
    model->setCurrentIndex(idx);
    const Orv::Dictionary corrections = currentDisplayCorrections();
    if (pendingHistoryCommand) {
        pendingHistoryCommand->setValue(model->data(model->index(idx, 0), VelCorrectionStringModel::Label).toString());
        pendingHistoryCommand->setDictionary(corrections);
    }
    applyCorrections(corrections, nullptr, true);
}

// Applies a preset as a preview or as a step. Index -1 just clears the selection. The checks and
// the engine's lookup come before the cache and the switch are touched, so a wrong index or an
// unknown preset leaves the corrections as they were.
void VelCorrectionController::applyParametersPreset(int idx, const QString& modelName, CommandID commandId,
                                                    bool temporary)
{
    VelCorrectionPresetsModel* model = findPresetModel(modelName);
    if (!model) {
        qWarning().noquote() << "Wrong modelName provided to apply model parameters method:" << modelName;
        return;
    }
    if (idx == -1) {
        model->setCurrentIndex(-1);
        return;
    }
    const QVariant engineKey = model->data(model->index(idx, 0), VelCorrectionPresetsModel::EngineKey);
    if (!engineKey.isValid()) {
        qWarning().noquote() << "Wrong index provided to applyParametersPreset:" << idx << ", modelName: "
                             << modelName;
        return;
    }
    Orv::Dictionary parameters;
    if (!Orv::VelGetPresetParameters(model->correctionParameters().toStdString(), model->group().toStdString(),
                                     modelName.toStdString(), engineKey.toString().toStdString(), parameters))
        return;
    cacheCorrectionsIfEmpty();
    const auto enabling = kPresetGroupEnableModels.find(model->group());
    if (enabling != kPresetGroupEnableModels.end())
        enableFilterIfDisabled(enabling->second, true);
    // The preset's own key is added under the name of its model, because applyParametersToModels
    // hands this dictionary to the preset models too, and they pick their current row from it.
    parameters.SetValueForKey(modelName.toStdString(), Orv::Value(engineKey.toString().toStdString()));
    applyParametersToModels(model->group(), parameters);
    if (temporary)
        return;
    const QString label = model->data(model->index(idx, 0), VelCorrectionPresetsModel::Label).toString();
    commit([&](const Orv::Dictionary& after, const Orv::Dictionary& before) {
        return new ParamPresetCommand(label, after, before, weak_from_this(), history.get(), commandId);
    });
}

// Spreads one dictionary over the models behind a name. The name is tried as a float model first
// and otherwise as a subset, whose members are handled by kind; a member of no known kind is
// skipped. No undo step is made here.
void VelCorrectionController::applyParametersToModels(const QString& name, const Orv::IReadableDictionary& parameters)
{
    if (VelCorrectionModel* model = findCorrectionModel(name)) {
        model->setParameters(parameters);
    } else {
        for (const QString& member : findSubsetModelNames(name)) {
            if (member == QLatin1String("LAC_channels")) {
                if (lacController) {
                    // Reset first, so that the new parameters are not laid over the curves of an
                    // earlier preset.
                    lacController->reset(false);
                    lacController->setParameters(parameters);
                }
            } else if (VelCorrectionModel* floatModel = findCorrectionModel(member)) {
                floatModel->setParameters(parameters);
            } else if (VelCorrectionPresetsModel* presetModel = findPresetModel(member)) {
                presetModel->setCurrentFromDictionary(parameters);
            } else if (member == burnEdgesController->burnEdgesKey()) {
                // The burnt edges are given a dictionary of their own, while the parameters here
                // are just a readable interface, so the entries are copied one by one.
                Orv::Dictionary copy;
                parameters.Apply(Orv::IReadableDictionary::kAscendingKeys,
                                 [&copy](const std::string& key, const Orv::Value& value) {
                                     copy.SetValueForKey(key, value);
                                     return true;
                                 });
                burnEdgesController->setParameters(copy);
            }
        }
    }
    // Once after the loop, so the engine gets the finished set and not a mix of old and new
    // members.
    updateEngineParameters(nullptr);
}

// Applies a text-list choice without selecting it in the model: the engine key is written into a
// copy of the corrections, which is applied directly for a preview or handed to the command for a
// step.
void VelCorrectionController::applyStringModelParameters(int idx, const QString& modelName, CommandID commandId,
                                                         bool temporary)
{
    if (!checkModelNameAndIndex(stringModels, modelName, idx))
        return;
    VelCorrectionStringModel* model = stringModels.at(modelName).get();
    const QVariant engineKey = model->data(model->index(idx, 0), VelCorrectionStringModel::EngineKey);
    if (!engineKey.isValid()) {
        qWarning().noquote() << "Wrong index provided to applyStringModelParameters:" << idx << ", modelName:"
                             << modelName;
        return;
    }
    cacheCorrectionsIfEmpty();
    // A text-list choice switches the grain on; the applications without
    // grain have nothing to switch (and would only warn of a wrong model).
    if (findCorrectionModel(kRealGrainModel))
        enableFilterIfDisabled(kRealGrainModel, true);
    // Read after the grain has been switched on, so that the copy carries the switch as well as
    // the choice.
    Orv::Dictionary corrections = currentDisplayCorrections();
    corrections.SetValueForKey(modelName.toStdString(), Orv::Value(engineKey.toString().toStdString()));
    if (temporary) {
        applyCorrections(corrections, nullptr, true);
        return;
    }
    // commit is not used, because it would take the after state from the display, and there the
    // choice is not set yet. The cache is therefore dropped by hand below.
    const Orv::Dictionary before = takeBeforeState();
    const QString label = model->data(model->index(idx, 0), VelCorrectionStringModel::Label).toString();
    history->pushCommand(new ParamPresetCommand(label, corrections, before, weak_from_this(), history.get(), commandId));
    cachedCorrections.reset();
}

// Takes back a preview. The pending command goes too, since it may hold a switch that the preview
// turned on and that this restore undoes. The cache is emptied before the state is applied, and no
// step is recorded.
void VelCorrectionController::restoreCachedParametersPreset()
{
    if (!cachedCorrections) {
        qWarning() << "Unable to restore previous state";
        return;
    }
    const Orv::Dictionary state = std::move(*cachedCorrections);
    cachedCorrections.reset();
    pendingHistoryCommand.reset();
    applyCorrections(state, nullptr, true);
}

std::string VelCorrectionController::getPluginName() const
{
    if (activateKeys.empty()) {
        // A correction model without "activateKey": there is no name to give.
        qWarning() << "No activation key to name the plug-in";
        return {};
    }
    return activateKeys.front();
}
