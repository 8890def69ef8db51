// The corrections dictionary: its writer, its reader, its engine form and
// the first states of an opened image.
#include "corrections/VelCorrectionController.h"

#include "curve/LACController.h"
#include "filter/BurnEdgesController.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "filter/whiteBalance/IWhiteBalanceController.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"
#include "settings/Settings.h"

#include "ValueToJson.h"
#include "common/DictionaryUtils.h"

#include <orvengine/Engine.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QDebug>
#include <QString>
#include <algorithm>
#include <set>

namespace {

// These keys are shared by getCorrections, which writes them, and by applyCorrections with its
// helpers, which read them back. Corrections may come stored with an image, so changing one of the
// strings makes the reader miss what was written under the old one.
const std::string kLocalParametersActiveKey = "LocalParametersActive";
const std::string kLocalParamsApiVersionKey = "LocalParamsAPIVersion";
const char* const kLocalParametersKey = "LocalParameters";
const char* const kLocalParametersV2Key = "LocalParametersV2";
const std::string kUiParamsKey = "UIParams";
// The keys inside "UIParams" under which each local-adjustment controller keeps its own interface
// state. They are separate from the lists of adjustments, which stand at the top level of the
// corrections.
const char* const kClassicUiInfoKey = "LAv1";
const char* const kNewUiInfoKey = "LAv2";
// The two values written for the API version. The reader compares with the classic one alone, so
// any other string counts as the new version.
const std::string kClassicVersion = "V1";
const std::string kNewVersion = "V2";

// Which local-adjustment versions the corrections carry: none in mode 0,
// the active one in mode 1, both in mode 2.
bool includesVersion(std::int32_t mode, VelCorrectionController::LocalAdjustmentsType active,
                     VelCorrectionController::LocalAdjustmentsType version)
{
    return mode == 2 || (mode == 1 && active == version);
}

// The kinds that may stand in for one another in walkTaken: a whole number given where a double is
// held still counts as taken.
bool isScalar(const Orv::Value& value)
{
    switch (value.GetType()) {
    case Orv::Value::kBool:
    case Orv::Value::kInt:
    case Orv::Value::kUnsignedInt:
    case Orv::Value::kDouble: return true;
    default: return false;
    }
}

// Walks `given` beside `own`: a value is taken where `own` holds one of
// its kind (any number or switch for a number or switch, a list that holds
// something, a string); a group is searched on, and is taken when anything
// in it is. Whatever is not taken is named by its path ("Group/Key"), at
// any depth: a group of `own` of which nothing is taken names what it holds
// (an empty one is named itself).
bool walkTaken(const Orv::Dictionary& own, const Orv::Dictionary& given, const std::set<std::string>& skipped,
               const std::string& prefix, std::vector<std::string>& notTaken)
{
    // Example: with own {A: {x: 1}} and given {A: {x: 2, y: 3}}, x is taken and y is named "A/y".
    // The group A returns true, so it counts as taken although part of it was not.
    bool anyTaken = false;
    given.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        // Skipped keys count neither as taken nor as not taken. The set applies to the top level
        // only, since the recursion passes an empty one: a key nested in a group is examined even
        // if it is spelled like a skipped key.
        if (skipped.count(key) != 0)
            return true;
        const Orv::Value mine = own.GetValueForKey(key);
        const std::string path = prefix + key;
        bool taken = false;
        if (isScalar(mine) && isScalar(value))
            taken = true;
        else if (!mine.IsValid() || mine.GetType() != value.GetType())
            taken = false;
        else if (value.IsTypeEqual(Orv::Value::kDictionary)) {
            // The size before the descent shows whether the group has already named something of
            // its own. If it has, the group's path is not added as well. If the list did not grow
            // and nothing was taken, as with an empty group, the path of the group itself is added
            // below.
            const std::size_t before = notTaken.size();
            taken = walkTaken(mine.AsDictionary(), value.AsDictionary(), {}, path + "/", notTaken);
            if (notTaken.size() > before) {
                anyTaken = anyTaken || taken;
                return true;
            }
        } else if (value.IsTypeEqual(Orv::Value::kValueArray))
            taken = !value.AsValueArray().Empty();
        else
            taken = value.IsTypeEqual(Orv::Value::kString);
        // Reached by values that are not groups, and by groups that named nothing while they were
        // searched.
        if (!taken)
            notTaken.push_back(path);
        anyTaken = anyTaken || taken;
        return true;
    });
    return anyTaken;
}

std::vector<std::string> toStd(const QStringList& parts)
{
    std::vector<std::string> out;
    for (const QString& part : parts)
        out.push_back(part.toStdString());
    return out;
}

} // namespace

// Builds the dictionary in layers: the layout's values, then the local adjustments as the mode
// asks, then the interface state, the white balance engine parameters and the activation keys. In
// mode 0 no local-adjustment key is written at all, not even the active switch or the API version.
Orv::Dictionary VelCorrectionController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool)
{
    const std::int32_t mode = request.localParametersMode;
    Orv::Dictionary corrections = writeLayoutValues(correctionsLayout, filterName, mode);
    if (mode != 0)
        corrections.SetValueForKey(kLocalParametersActiveKey, Orv::Value(m_localParametersEnabled));

    // The interface state is collected in a dictionary of its own and stored under "UIParams" only
    // once its entries are complete. It is written in every mode, because the white balance and
    // the filter stack have state of their own.
    Orv::Dictionary uiParams = whiteBalanceController->getUIParameters();
    vel::plugin::common::mergeInto(uiParams, dynamicFilterList->getUIParams());
    if (mode != 0) {
        const bool classic = includesVersion(mode, laType, Old);
        const bool advanced = includesVersion(mode, laType, New);
        // The version written is the active one, also in mode 2 where both lists are present.
        // decideLocalAdjustmentsType relies on it when the dictionary is read again.
        corrections.SetValueForKey(kLocalParamsApiVersionKey, Orv::Value(laType == Old ? kClassicVersion : kNewVersion));
        addLocalParameters(corrections, classic, advanced, !filterName.isEmpty());
        // Unlike the lists, which follow the mode, the interface state is written for each
        // controller that exists. In mode 1 with the classic type active, "LAv2" is therefore
        // still present while "LocalParametersV2" is not.
        const bool withoutInking = request.forDisplay == 0;
        if (classicLocalAdjustments)
            uiParams.SetValueForKey(kClassicUiInfoKey, Orv::Value(classicLocalAdjustments->getUIParams(withoutInking)));
        if (newLocalAdjustments)
            uiParams.SetValueForKey(kNewUiInfoKey, Orv::Value(newLocalAdjustments->getUIParams(withoutInking)));
        LocalAdjustmentsController* active = localAdjustmentsController();
        // Mask arrays are added for display requests only, and only for the active controller. Its
        // state is read back from uiParams, so this has to come after the two entries above have
        // been set.
        if (request.forDisplay != 0 && active) {
            const Orv::Dictionary laState =
                uiParams.GetValueForKey(laType == Old ? kClassicUiInfoKey : kNewUiInfoKey).AsDictionary();
            active->addRasterizationMaskArray(corrections, laState, dynamicFilterKey, uiParams);
        }
    }
    corrections.SetValueForKey(kUiParamsKey, Orv::Value(uiParams));
    vel::plugin::common::mergeInto(corrections, whiteBalanceController->getEngineParameters());
    // These flags go in as plain true values at the top level. fitOf treats the same keys as
    // bookkeeping, so they never count as a group of the corrections.
    for (const std::string& key : activateKeys)
        corrections.SetValueForKey(key, Orv::Value(true));
    return corrections;
}

// Writes a list only if its version was asked for and its controller exists. A controller without
// adjustments still gets its key with whatever list it returns, and the reader tells such a key
// from a missing one.
void VelCorrectionController::addLocalParameters(Orv::Dictionary& corrections, bool classic, bool advanced, bool)
{
    if (classic && classicLocalAdjustments)
        corrections.SetValueForKey(kLocalParametersKey, Orv::Value(classicLocalAdjustments->getLocalAdjustmentsParameters()));
    if (advanced && newLocalAdjustments)
        corrections.SetValueForKey(kLocalParametersV2Key, Orv::Value(newLocalAdjustments->getLocalAdjustmentsParameters()));
}

// Walks the layout recursively: an object becomes a nested dictionary of the same name, and any
// other member is only a key that selects who writes into the current level. The first match wins,
// and a key that nobody owns writes nothing. An object whose members write nothing still leaves an
// empty group behind.
Orv::Dictionary VelCorrectionController::writeLayoutValues(const QJsonObject& layout, const QString& filterName,
                                                           std::int32_t mode) const
{
    Orv::Dictionary level;
    for (auto member = layout.begin(); member != layout.end(); ++member) {
        const QString& key = member.key();
        if (member.value().isObject()) {
            level.SetValueForKey(key.toStdString(),
                                 Orv::Value(writeLayoutValues(member.value().toObject(), filterName, mode)));
        } else if (key == kCorrectionModelLacChannelsKey) {
            // The owner of a leaf merges its own parameters into the level instead of being stored
            // under the layout key, so one layout key can give several entries.
            if (lacController)
                vel::plugin::common::mergeInto(level, lacController->getData());
        } else if (key == burnEdgesController->burnEdgesKey()) {
            vel::plugin::common::mergeInto(level, burnEdgesController->getParameters());
        } else if (key.toStdString() == dynamicFilterKey) {
            // A named preset previews its filter even on an empty stack.
            if (dynamicFilterList->filtersCount() > 0 || !filterName.isEmpty())
                level.SetValueForKey(dynamicFilterKey, Orv::Value(dynamicFilterList->getDictionaryArray(
                                                           filterName, includesVersion(mode, laType, Old),
                                                           includesVersion(mode, laType, New))));
        } else if (const VelCorrectionModel* model = findCorrectionModel(key)) {
            vel::plugin::common::mergeInto(level, model->getParameters());
        } else if (const VelCorrectionPresetsModel* presets = findPresetModel(key)) {
            vel::plugin::common::mergeInto(level, presets->getParameters());
        } else if (const VelCorrectionStringModel* strings = findStringModel(key)) {
            vel::plugin::common::mergeInto(level, strings->getParameters());
        }
    }
    return level;
}

// Loads a dictionary into the controllers in a fixed order: the local-adjustment type first, then
// white balance, the filter stack, the adjustments and at last the layout values. The engine is
// updated once at the end rather than after each part.
void VelCorrectionController::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                               bool updateEngine)
{
    const Orv::Dictionary uiParams = corrections.GetValueForKey(kUiParamsKey).AsDictionary();
    // The type has to be settled before the adjustments are loaded, because loadLocalAdjustments
    // compares laType with the version it loads.
    decideLocalAdjustmentsType(corrections);
    const bool holdsLocalAdjustments = corrections.GetValueForKey(kLocalParametersKey).IsValid() ||
                                       corrections.GetValueForKey(kLocalParametersV2Key).IsValid();
    // The reset is for corrections that have neither list. A list that is present but empty counts
    // as held and goes to its controller through loadLocalAdjustments instead.
    if (!holdsLocalAdjustments)
        reset(false, true);
    whiteBalanceController->setParameters(corrections);

    const Orv::Value active = corrections.GetValueForKey(kLocalParametersActiveKey);
    // Corrections without the switch, such as those written in mode 0, turn the local adjustments
    // on. The signal is sent only if that changes the current state.
    const bool enabled = active.IsValid() ? active.AsBool() : true;
    if (enabled != m_localParametersEnabled) {
        m_localParametersEnabled = enabled;
        Q_EMIT localParametersEnabledChanged();
    }

    dynamicFilterList->setFilters(corrections.GetValueForKey(dynamicFilterKey).AsValueArray(), uiParams);
    loadLocalAdjustments(corrections, uiParams, kLocalParametersKey, kClassicUiInfoKey, Old);
    loadLocalAdjustments(corrections, uiParams, kLocalParametersV2Key, kNewUiInfoKey, New);
    // Looks at what the classic controller holds, so it must follow the loading of the
    // adjustments.
    enableLocalParametersIfPresent();
    if (corrections.GetValueForKey(burnEdgesController->burnEdgesKey().toStdString()).IsValid())
        burnEdgesController->setParameters(corrections);
    applyLayoutValues(correctionsLayout, corrections);

    // When no engine update is started, the progress is completed here, so that whoever waits on
    // it is not left waiting. Otherwise it is handed on to the update. A null progress is allowed.
    if (!updateEngine || modelsSignalsBlocked.load()) {
        if (progress)
            progress->Complete();
    } else {
        updateEngineParameters(std::move(progress));
    }
    // Depends on the signals alone: the thumbnails are queued even when the caller asked for no
    // engine update.
    if (!modelsSignalsBlocked.load())
        dynamicFilterList->queueThumbnailsUpdateNow();
}

// Stored version "V2", or any string but "V1", gives New. "V1" gives Old if the toggle is visible
// or the classic list holds something, else New. Without a version, a filled classic list gives
// Old, and a new-style key or a hidden toggle gives New.
void VelCorrectionController::decideLocalAdjustmentsType(const Orv::Dictionary& corrections)
{
    const bool toggleVisible = settings.uMaskController() && settings.uMaskController()->currentValue();
    const bool classicPresent = corrections.GetValueForKey(kLocalParametersKey).AsValueArray().Count() > 0;
    const Orv::Value version = corrections.GetValueForKey(kLocalParamsApiVersionKey);
    // Stays empty in one case: no version, no classic adjustments, no new-style key and a visible
    // toggle. The current type is then kept.
    std::optional<LocalAdjustmentsType> type;
    if (version.IsValid()) {
        if (version.AsString() != kClassicVersion)
            type = New;
        else
            type = toggleVisible || classicPresent ? Old : New;
    } else if (classicPresent) {
        type = Old;
    } else if (corrections.GetValueForKey(kLocalParametersV2Key).IsValid() || !toggleVisible) {
        type = New;
    }
    if (type)
        setLaTypeImpl(*type);
}

void VelCorrectionController::loadLocalAdjustments(const Orv::Dictionary& corrections, const Orv::Dictionary& uiParams,
                                                   const char* key, const char* uiKey, LocalAdjustmentsType type)
{
    // A missing key leaves the controller as it is. applyCorrections has already made its reset if
    // both keys are missing.
    const Orv::Value stored = corrections.GetValueForKey(key);
    if (!stored.IsValid())
        return;
    bool isArray = false;
    const Orv::ValueArray adjustments = stored.AsValueArray(&isArray);
    if (!isArray) {
        qDebug().noquote() << key << "key is present, but it can not be converted to ValueArray";
        return;
    }
    LocalAdjustmentsController* controller = type == Old ? classicLocalAdjustments.get() : newLocalAdjustments.get();
    if (!controller)
        return;
    // Older corrections keep the state directly in "UIParams".
    const Orv::Value own = uiParams.GetValueForKey(uiKey);
    Orv::Dictionary state;
    // The state under the version's own key is preferred. Without it, the whole of uiParams is
    // used, but only for the active type. The other type gets an empty state, so it does not pick
    // up values that belong to the active one.
    if (own.GetType() == Orv::Value::kDictionary)
        state = own.AsDictionary();
    else if (laType == type)
        state = uiParams;
    controller->applyUIParams(adjustments, state);
}

// The counterpart of writeLayoutValues, with the same order of tests, so each key reaches the
// owner that wrote it. Change the two together.
void VelCorrectionController::applyLayoutValues(const QJsonObject& layout, const Orv::Dictionary& corrections)
{
    for (auto member = layout.begin(); member != layout.end(); ++member) {
        const QString& key = member.key();
        if (member.value().isObject()) {
            const Orv::Value group = corrections.GetValueForKey(key.toStdString());
            // The layout and the corrections descend in step. If the group is missing or is not a
            // dictionary, the owners below it are not called. A leaf at a level that is present
            // does call its owner, which gets the whole level and finds its own entries there.
            if (group.GetType() == Orv::Value::kDictionary)
                applyLayoutValues(member.value().toObject(), group.AsDictionary());
        } else if (key == kCorrectionModelLacChannelsKey) {
            if (lacController)
                lacController->setParameters(corrections);
        } else if (key == burnEdgesController->burnEdgesKey()) {
            burnEdgesController->setParameters(corrections);
        } else if (key.toStdString() == dynamicFilterKey) {
            // The stack was rebuilt from this array, with its active row, above.
        } else if (VelCorrectionModel* model = findCorrectionModel(key)) {
            model->setParameters(corrections);
        } else if (VelCorrectionPresetsModel* presets = findPresetModel(key)) {
            presets->setCurrentFromDictionary(corrections);
        } else if (VelCorrectionStringModel* strings = findStringModel(key)) {
            strings->setCurrentFromDictionary(corrections);
        }
    }
}

// Despite the name, nothing is enabled here: the toggle is forced visible while the classic
// controller holds at least one adjustment, and the force is lifted when it holds none.
void VelCorrectionController::enableLocalParametersIfPresent()
{
    setForceShowUMask(classicLocalAdjustments && classicLocalAdjustments->getLocalAdjustmentsParameters().Count() > 0);
}

Orv::Dictionary VelCorrectionController::convertToEngineParameters(Orv::Dictionary corrections)
{
    return relocateParamsForEngine(corrections);
}

// Works on a JSON copy, so the dictionary passed in stays as it was. Each relocation is a source
// path and a destination path, applied in the order of the list, so a later one sees the moves of
// those before it.
Orv::Dictionary VelCorrectionController::relocateParamsForEngine(const Orv::Dictionary& corrections) const
{
    vel::Json json = vel::ValueToJson(Orv::Value(corrections));
    for (const auto& [source, destination] : parameterRelocations) {
        if (source.isEmpty()) {
            qCritical() << "Parameter name and path was not provided!";
            continue;
        }
        // The last part of the source is the key and the parts before it are its group: the path
        // A, B moves key B out of group A to the destination.
        const QString name = source.last();
        QStringList group;
        for (const QString& part : source)
            if (part != name)
                group.append(part);
        vel::plugin::common::moveKey(json, name.toStdString(), toStd(group), toStd(destination));
    }
    return vel::valueFromJsonNode(json).AsDictionary();
}

// Reports how far a dictionary fits this controller by comparing it with what getCorrections would
// write now. It applies nothing.
VelCorrectionController::CorrectionsFit VelCorrectionController::fitOf(const Orv::Dictionary& corrections)
{
    CorrectionsFit fit;
    // The stack writes nothing while it is empty: its list is looked at apart.
    fit.stacked = !dynamicFilterKey.empty() && !corrections.GetValueForKey(dynamicFilterKey).AsValueArray().Empty();
    // Mode 2 brings both local-adjustment lists into the comparison. Otherwise the list of the
    // inactive version would be reported as not taken.
    CorrectionsRequest everything{2, 0};
    const Orv::Dictionary own = getCorrections(everything, QString(), false);
    std::set<std::string> bookkeeping{kUiParamsKey, kLocalParametersActiveKey, kLocalParamsApiVersionKey,
                                      dynamicFilterKey};
    bookkeeping.insert(activateKeys.begin(), activateKeys.end());
    // Each entry on its own: one is taken when anything in it is.
    corrections.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        // Wrapping each entry in a dictionary of its own gives a separate verdict per top-level
        // key, while notTaken collects the paths of all of them. With own {A: {x: 1}} and
        // corrections {A: {x: 5}, B: 2}, taken becomes A and notTaken becomes B.
        Orv::Dictionary entry;
        entry.SetValueForKey(key, value);
        if (walkTaken(own, entry, bookkeeping, std::string(), fit.notTaken))
            fit.taken.push_back(key);
        return true;
    });
    own.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value&) {
        if (bookkeeping.count(key) == 0)
            fit.groups.push_back(key);
        return true;
    });
    return fit;
}

// Validates the relocated form, since that is the form meant for the engine. A refusal is logged
// in either case, but only corrections from a file are turned down: others return true and are
// used in spite of the warning.
bool VelCorrectionController::acceptedByEngine(const Orv::Dictionary& corrections, bool fromFile)
{
    std::string reason;
    if (Orv::Engine::ValidateParameters(relocateParamsForEngine(corrections), reason))
        return true;
    qWarning().noquote() << "Invalid parameters: " + QString::fromStdString(reason);
    if (!fromFile)
        return true;
    // The engine's reason names the value it refuses.
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        tr("Warning"), QString(),
        ui::velControls::PopupContent::richTextOf(
            tr("The corrections stored with this image cannot be used. The image is shown without them.") +
            QLatin1Char('\n') + QString::fromStdString(reason)),
        {tr("OK")}, false));
    return false;
}

// The order of the pushes decides what counts as saved. The original image, the state restored
// from a file and the default filter come before markActiveStackSaved, so they belong to the image
// as opened. Given parameters are pushed after it, as a step beyond the saved state.
void VelCorrectionController::prepareInitialState(const std::string& parameters,
                                                  vel::plugin::logic::IImageContainer::ParamsSource source)
{
    using Source = vel::plugin::logic::IImageContainer::ParamsSource;
    // Needs the controller to be owned by a shared_ptr already, so this cannot be called from its
    // constructor.
    const std::shared_ptr<VelCorrectionController> self = shared_from_this();
    history->pushOriginalImageCommand(self);
    // An image without stored parameters gives no text at all: nothing to read.
    const Orv::Dictionary stored = parameters.empty() ? Orv::Dictionary() : vel::ValueFromJson(parameters).AsDictionary();
    // Corrections stored in a file come from outside: the engine must take
    // them as they are, or the image opens without them.
    const bool usable = !stored.Empty() && acceptedByEngine(stored, source == Source::FromFile);
    if (usable && source == Source::FromFile)
        history->pushCommand(new ui::history::RestoredStateCommand(self, stored, history.get()));
    // An application that never leaves its stack empty starts with its
    // default filter: part of the image as opened, not an edit to lose.
    dynamicFilterList->addDefaultFilterIfEmpty();
    history->markActiveStackSaved();
    if (usable && source == Source::Given)
        history->pushCommand(new ui::history::HistoryCommandBase(
            ui::history::HistoryCommandController::PREVIOUS_IMAGE_PARAMETERS, history.get(), self, stored,
            currentDisplayCorrections(), QString(), QString(), false));
}

// The state shown now is taken as the one to go back to, and the given corrections as the one to
// go to. The command gets only a weak pointer, so it does not keep the controller alive.
void VelCorrectionController::applyLastEdit(const Orv::Dictionary& corrections)
{
    history->pushCommand(
        new ui::history::LastEditCommand(weak_from_this(), corrections, currentDisplayCorrections(), history.get()));
}
