// The switches of the parameter groups, their resets and the choice between
// the classic and the new local adjustments, each as undo steps.

#include "corrections/VelCorrectionController.h"

#include "common/CheckboxPopup.h"
#include "curve/LACController.h"
#include "filter/BurnEdgesController.h"
#include "filter/CorrectionControllerTables.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "corrections/UMaskModeHistoryCommand.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "history/HistoryCommands.h"
#include "settings/Settings.h"

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

using ui::history::FilterEnableCommand;
using ui::history::FilterResetCommand;
using ui::history::HistoryCommandController;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VelCorrectionController", text);
}

// The macro just marks the text for extraction. It is translated when the popup is built, so it
// appears in the language in use at that moment.
const char* const kConversionText = QT_TRANSLATE_NOOP(
    "VelCorrectionController",
    "You are applying corrections that contains Classic Local Adjustments. Only Classic or New type can be used. If "
    "you would like to switch to new approach, Classic Local Adjustments can be converted into Advanced Local "
    "Adjustments. Classic Local Adjustments will still be available on switching to Classic tab. Would you like to "
    "try the conversion?");
const char* const kHiddenTypeText = QT_TRANSLATE_NOOP(
    "VelCorrectionController",
    "Please be informed that Classic and New Local Adjustments cannot be used on the image at the same time. When "
    "you switch the Local Adjustments type then another type will be hidden. They will be available again when you "
    "switch back during the editing session.");

} // namespace

// An unknown name gives the same false as a group that is switched off, with a warning.
// enableFilterIfDisabled then goes on to setCorrectionEnabled, which finds no model either and
// records nothing.
bool VelCorrectionController::getCorrectionEnabled(const QString& modelName) const
{
    if (const VelCorrectionModel* model = findCorrectionModel(modelName))
        return model->correctionEnabled();
    qWarning().noquote() << "Wrong modelName provided to getCorrectionEnabled: " + modelName;
    return false;
}

// Sets the switch without touching the history. The result tells the caller whether there was a
// model at all, so that no step is made for a wrong name.
bool VelCorrectionController::setCorrectionEnabledImpl(bool enabled, const QString& modelName)
{
    VelCorrectionModel* model = findCorrectionModel(modelName);
    if (!model) {
        qWarning().noquote() << "Wrong modelName provided to setEnableValue:" << modelName;
        return false;
    }
    model->setCorrectionEnabled(enabled);
    return true;
}

// Either keeps the command pending, to be recorded ahead of the edit it belongs to, or pushes it
// now. The pending slot holds one command and the assignment destroys what was there, so a caller
// that wants to keep an earlier step flushes it first.
void VelCorrectionController::storeOrPushCommand(std::unique_ptr<ui::history::IHistoryCommand> command, bool cache)
{
    if (cache)
        pendingHistoryCommand = std::move(command);
    else
        history->pushCommand(command.release());
}

// Sets the switch and records it. There is no test for a switch that already has this value;
// callers that want one go through enableFilterIfDisabled.
void VelCorrectionController::setCorrectionEnabled(bool enabled, const QString& modelName, bool cacheStateForHistoryCmd)
{
    // Must be read before the switch is set. The after state is read while the command is being
    // built, when the model has already changed.
    const Orv::Dictionary before = currentDisplayCorrections();
    if (!setCorrectionEnabledImpl(enabled, modelName))
        return;
    // A switch without a row of its own is recorded as an unnamed step (logged there).
    const auto id = static_cast<HistoryCommandController::CommandID>(enableModelCommandId(modelName));
    storeOrPushCommand(std::make_unique<FilterEnableCommand>(modelName, enabled, id, history.get(), weak_from_this(),
                                                             currentDisplayCorrections(), before),
                       cacheStateForHistoryCmd);
}

void VelCorrectionController::enableFilterIfDisabled(const QString& modelName, bool cacheStateForHistoryCmd)
{
    if (modelName.isEmpty()) {
        qWarning() << "Empty modelName provided to enableFilterIfDisabled";
        return;
    }
    if (!getCorrectionEnabled(modelName))
        setCorrectionEnabled(true, modelName, cacheStateForHistoryCmd);
}

void VelCorrectionController::setDynamicFilterEnabled(int filterIndex, bool enabled, bool cacheStateForHistoryCmd)
{
    const ui::dynamicFilter::FilterModel* filter = dynamicFilterList->getFilterModel(filterIndex);
    // A missing filter and a switch that already stands as asked both end here, so neither leaves
    // a step behind.
    if (!filter || filter->isFilterEnabled() == enabled)
        return;
    const Orv::Dictionary before = currentDisplayCorrections();
    dynamicFilterList->setFilterEnabled(filterIndex, enabled);
    storeOrPushCommand(std::make_unique<FilterEnableCommand>(dynamicFilterList->getFilterName(filterIndex), enabled,
                                                             HistoryCommandController::DYNAMIC_FILTER_ENABLE,
                                                             history.get(), weak_from_this(),
                                                             currentDisplayCorrections(), before),
                       cacheStateForHistoryCmd);
}

// The comparison with the current state is left to setDynamicFilterEnabled, which does nothing for
// a filter that is already on. The test here adds the warning for an index without a filter.
void VelCorrectionController::enableDynamicFilterIfDisabled(int filterIndex, bool cacheStateForHistoryCmd)
{
    if (!dynamicFilterList->getFilterModel(filterIndex)) {
        qWarning() << "No filter model";
        return;
    }
    setDynamicFilterEnabled(filterIndex, true, cacheStateForHistoryCmd);
}

// Leaves no undo step. The member is set before the signal, so a slot that reads it back sees the
// new value, and the result tells the caller whether anything changed.
bool VelCorrectionController::setLocalParametersEnabledSilently(bool enabled)
{
    if (enabled == m_localParametersEnabled)
        return false;
    m_localParametersEnabled = enabled;
    Q_EMIT localParametersEnabledChanged();
    return true;
}

// Resets one model of whichever kind bears the name. False means that no model has it, which
// resetModels takes as a sign to try the name as a subset.
bool VelCorrectionController::resetModel(const QString& name)
{
    // Remembered before the reset, which may move the switch along with the values. It is put back
    // at the end for float models.
    const bool enabled = findCorrectionModel(name) && findCorrectionModel(name)->correctionEnabled();
    if (name == QLatin1String("LAC_channels")) {
        // Without a curve controller there is nothing to reset, but the name still counts as
        // known, so resetModels gives no warning.
        if (lacController)
            lacController->reset(false);
    } else if (name == burnEdgesController->burnEdgesKey()) {
        burnEdgesController->reset();
        burnEdgesController->resetSelectedSide();
    } else if (VelCorrectionModel* model = findCorrectionModel(name)) {
        model->resetToDefaults();
    } else if (VelCorrectionPresetsModel* preset = findPresetModel(name)) {
        preset->setCurrentIndex(0);
    } else if (VelCorrectionStringModel* strings = findStringModel(name)) {
        strings->setCurrentIndex(strings->defaultIndex());
    } else {
        return false;
    }
    // A float model keeps the switch it had; the others have none.
    if (VelCorrectionModel* model = findCorrectionModel(name))
        model->setCorrectionEnabled(enabled);
    return true;
}

// Resets any mix of model and subset names as a single undo step: the state is read once before
// the loop and once after it, so one undo brings back the whole list.
void VelCorrectionController::resetModels(const QStringList& modelsOrSubsetNames, CommandID commandId,
                                          bool resetEnabledState)
{
    const Orv::Dictionary before = currentDisplayCorrections();
    for (const QString& name : modelsOrSubsetNames) {
        // Comes before resetModel, which keeps the switch as it finds it. In the opposite order
        // the reset would still run, but the default switch state would be set afterwards and not
        // carried through the reset.
        if (resetEnabledState)
            resetModelToDefaultEnabledState(name);
        bool reset = resetModel(name);
        if (!reset) {
            for (const QString& member : findSubsetModelNames(name)) {
                if (resetEnabledState)
                    resetModelToDefaultEnabledState(member);
                // The call stands on the left of the || on purpose. With reset first, a true from
                // the first member would short-circuit the rest, and of three members just one
                // would be reset.
                reset = resetModel(member) || reset;
            }
        }
        if (!reset)
            qWarning().noquote() << "Wrong model or subset name provided to reset values:" << name;
    }
    history->pushCommand(
        new FilterResetCommand(currentDisplayCorrections(), before, weak_from_this(), history.get(), commandId));
}

// Takes back the defaults that setModelsEnabledState applied, once no local adjustment is left. If
// one of the named models no longer holds those defaults, the list comes back empty and none of
// them is reset.
void VelCorrectionController::resetEnabledState(const QStringList& names)
{
    if (const LocalAdjustmentsController* active = localAdjustmentsController();
        active && active->localAdjustmentsCount() != 0)
        return;
    for (VelCorrectionModel* model : modelsThatAllHold(names, &VelCorrectionModel::hasDefaultValuesWithLA))
        model->resetToDefaults();
}

void VelCorrectionController::setModelsEnabledState(const QStringList& names)
{
    const LocalAdjustmentsController* active = localAdjustmentsController();
    // A count of 0 or 1 goes on, 2 or more stops here, so the defaults are not applied again with
    // each further adjustment.
    if (!active || active->localAdjustmentsCount() > 1)
        return;
    // Only the first adjustment that adds an effect: a neutral one takes nothing away.
    if (!kLocalAdjustmentsCouplingTypes.count(active->getAddingLocalAdjustment()) || active->isNeutralAdding())
        return;
    // A value the user has set stays.
    for (VelCorrectionModel* model : modelsThatAllHold(names, &VelCorrectionModel::hasDefaultValues))
        model->applyDefaultValuesWithLA();
}

// All or nothing: one unknown name or one model that fails the test empties the result. With three
// names of which the third has been edited, the caller gets no models and leaves the first two
// alone as well. The pointers are borrowed from the controller.
std::vector<VelCorrectionModel*> VelCorrectionController::modelsThatAllHold(const QStringList& names,
                                                                           bool (VelCorrectionModel::*holds)() const) const
{
    std::vector<VelCorrectionModel*> models;
    for (const QString& name : names) {
        VelCorrectionModel* model = findCorrectionModel(name);
        if (!model || !(model->*holds)())
            return {};
        models.push_back(model);
    }
    return models;
}

// Converts the classic adjustments if asked, switches the type and records both as one step. The
// before state is read ahead of the conversion, so one undo takes back the converted copies
// together with the switch.
void VelCorrectionController::setLaTypeWithHistory(LocalAdjustmentsType type, bool migrate)
{
    const Orv::Dictionary before = currentDisplayCorrections();
    bool migrated = false;
    if (migrate && classicLocalAdjustments && newLocalAdjustments) {
        // Converted copies; the classic adjustments stay for the classic tab.
        const int held = newLocalAdjustments->localAdjustmentsCount();
        newLocalAdjustments->insertLAs(classicLocalAdjustments->getLocalAdjustments(),
                                       classicLocalAdjustments->getNamesForMigration());
        // Success is judged by the count: with 2 adjustments held and 3 inserted the list grows to
        // 5, which counts as migrated; if it stays at 2, nothing was converted.
        migrated = newLocalAdjustments->localAdjustmentsCount() != held;
        // This still looks at the type from before the switch. Converting from the classic tab
        // passes false here, and the type changes just below.
        if (migrated)
            newLocalAdjustments->updateLocalAdjustmentsVisibleStatus(laType == New);
    }
    const bool switched = setLaTypeImpl(type);
    // The setting follows a real switch. A conversion into the active type leaves it untouched.
    if (switched)
        settings.setValue(kLocalAdjustmentsTypeSettingKey, static_cast<int>(type));
    // A conversion into the type already active is a step too, so that undo takes it back.
    if (!switched && !migrated)
        return;
    history->pushCommand(new ui::history::UMaskModeHistoryCommand(
        HistoryCommandController::U_MASK_MODE, history.get(), weak_from_this(), currentDisplayCorrections(), before, type));
}

// Asks before it switches. This function changes nothing itself: the type changes in the callback
// of the first button, while Cancel has an empty callback and leaves everything as it is.
void VelCorrectionController::setLaType(LocalAdjustmentsType type)
{
    if (type == laType)
        return;
    // A missing list of new adjustments counts as an empty one. The offer to convert is made when
    // there is something to convert and nothing on the new side that it would be mixed with.
    const bool onlyClassic = (!newLocalAdjustments || newLocalAdjustments->localAdjustmentsCount() == 0) &&
                             classicLocalAdjustments && classicLocalAdjustments->localAdjustmentsCount() > 0;
    // The popup may be answered after the controller is gone. The callbacks hold a weak pointer,
    // so they neither keep it alive nor use it once it has been destroyed.
    const std::weak_ptr<VelCorrectionController> self = weak_from_this();
    auto& popups = ui::velControls::PopupController::instance();
    if (onlyClassic && type == New) {
        const ui::common::CheckboxPopup::Callback convert = [self](const ui::common::CheckboxPopup* popup) {
            // The button switches the type in either case; the checkbox decides whether the
            // classic adjustments are converted too.
            if (const auto controller = self.lock())
                controller->setLaTypeWithHistory(New, popup->checkBoxValue());
        };
        popups.showPopup(new ui::common::CheckboxPopup(
            ui::velControls::PopupContent::SimplePopup, tr("Warning"), QString(), tr(kConversionText), QString(),
            {tr("Convert"), tr("Cancel")}, {convert, {}}, tr("Convert with Local Adjustments"), QString(), false, false,
            {}));
        return;
    }
    // Switches without converting, in either direction. Adjustments of the other type are not
    // copied.
    const ui::velControls::PopupContent::Callback confirm = [self, type](const ui::velControls::PopupContent*) {
        if (const auto controller = self.lock())
            controller->setLaTypeWithHistory(type, false);
    };
    popups.showPopup(new ui::velControls::PopupContent(ui::velControls::PopupContent::DoNotShowAgainPopup,
                                                       tr("Warning"), tr(kHiddenTypeText), kSetLaTypePopupShowAgainKey,
                                                       {tr("OK"), tr("Cancel")}, {confirm, {}}, false));
}

void VelCorrectionController::warnAboutOldLA()
{
    const std::weak_ptr<VelCorrectionController> self = weak_from_this();
    // Off its own thread the function queues a call to itself and returns before it reads any
    // adjustments. The weak pointer covers the time until the event loop gets to it.
    if (QThread::currentThread() != thread()) {
        // The opening roads ask from their own threads; the adjustments are the GUI thread's.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (const auto controller = self.lock())
                    controller->warnAboutOldLA();
            },
            Qt::QueuedConnection);
        return;
    }
    // Existing new adjustments stop the offer, so a converted set is not added to them.
    if (!m_forceShowUMask || (newLocalAdjustments && newLocalAdjustments->localAdjustmentsCount() != 0))
        return;
    // Without a window nobody can answer: the stored adjustments stay as they are.
    if (!ui::velControls::PopupController::instance().isEnabled())
        return;
    qInfo() << "Classic local adjustments: the conversion is offered";
    const ui::velControls::PopupContent::Callback convert = [self](const ui::velControls::PopupContent*) {
        if (const auto controller = self.lock())
            controller->setLaTypeWithHistory(New, true);
    };
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::SimplePopup, tr("Warning"), tr(kConversionText), QString(),
        {tr("Yes"), tr("No")}, {convert, {}}, false));
}
