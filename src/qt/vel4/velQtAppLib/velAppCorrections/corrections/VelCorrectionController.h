#pragma once

#include "controlPoint/ILocalAdjustmentsController.h"
#include "filter/CorrectionController.h"
#include "filter/CorrectionModelDescription.h"
#include "filter/VelCorrectionModel.h"
#include "filter/VelParameterInfo.h"
#include "history/HistoryCommandController.h"
#include "history/OwedStores.h"

#include <orv/Progress.h>
#include <orv/Value.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class UICorrectionParameterModel;
class VelCorrectionPresetsModel;
class VelCorrectionStringModel;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}
namespace ui {
class IBurnEdgesController;
class VignetteController;
}
namespace ui::categories {
class IController;
}
namespace ui::curve {
class LACController;
}
namespace ui::common {
class MixpanelEventSender;
}
namespace ui::filter {
class DynamicFilterListController;
class IWhiteBalanceController;
}
namespace ui::history {
class IHistoryCommand;
}
namespace ui::image {
class NavigatorUIController;
class ZoomUIController;
}
namespace ui::preset {
class FiltersDBController;
}
namespace ui::settings {
class Settings;
}

// The correction controller of a filter application, built from its
// correction model: one parameter model per group of the model, the burned
// edges, the white balance and the two controllers of local adjustments
// (classic and new), all published to QML; it writes and reads the
// corrections dictionary that renders, the history, presets and stored
// results carry. Held by a shared pointer; GUI thread.
class VelCorrectionController : public CorrectionController,
                                public IVelCorrectionController,
                                public std::enable_shared_from_this<VelCorrectionController> {
    Q_OBJECT
    Q_PROPERTY(bool localParametersEnabled READ localParametersEnabled WRITE setLocalParametersEnabled NOTIFY
                   localParametersEnabledChanged)
    Q_PROPERTY(LocalAdjustmentsType laType READ getLaType WRITE setLaType NOTIFY laTypeChanged)
    Q_PROPERTY(ui::controlPoint::ILocalAdjustmentsController* localAdjustmentsController READ
                   localAdjustmentsController NOTIFY localAdjustmentsControllerChanged)
    Q_PROPERTY(bool forceShowUMask READ forceShowUMask WRITE setForceShowUMask NOTIFY forceShowUMaskChanged)

public:
    enum LocalAdjustmentsType { Old = 0, New = 1 };
    Q_ENUM(LocalAdjustmentsType)

    using LocalAdjustmentsController = ui::controlPoint::ILocalAdjustmentsController;
    using CommandID = ui::history::HistoryCommandController::CommandID;

    // Makes the two controllers of local adjustments; the filter stack is
    // the correction controller's own.
    class ILocalAdjustmentsFactory {
    public:
        virtual ~ILocalAdjustmentsFactory() = default;
        virtual std::shared_ptr<LocalAdjustmentsController>
        create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
               const std::vector<VelParameterInfo>& parameters, const QVariantList& supportedTypes,
               const std::shared_ptr<ui::common::MixpanelEventSender>& statistics, ui::settings::Settings& settings,
               const std::shared_ptr<ui::history::HistoryCommandController>& history, bool advanced,
               bool addingNeutralSupported,
               const std::shared_ptr<ui::filter::DynamicFilterListController>& filterList) = 0;
    };

    // Without controllers of local adjustments: the corrections hold none.
    // The zoom and the navigator of the preview serve the white-balance
    // picker of the local-adjustment application. The postponed renders run
    // on a Qt timer, or on the one given (tests that need exact times).
    VelCorrectionController(const QJsonDocument& correctionModel,
                            const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                            std::shared_ptr<ui::history::HistoryCommandController> history,
                            std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup,
                            std::shared_ptr<ui::common::MixpanelEventSender> statistics,
                            ui::settings::Settings& settings,
                            std::shared_ptr<ui::categories::IController> categories,
                            ui::image::ZoomUIController* zoom = nullptr,
                            ui::image::NavigatorUIController* navigator = nullptr,
                            std::unique_ptr<DelayTimer> engineUpdateTimer = nullptr);
    ~VelCorrectionController() override;

    // Hands the sub-controllers their weak reference to this object; once,
    // right after construction.
    virtual void initSubControllers();
    // prefix + "Control", prefix + "Model" + each model's name, and the
    // sub-controllers under their own names.
    virtual void registerQMLProperties(QQmlEngine* engine, const QString& prefix);
    // Every preset model to its first entry; with resetSubControllers the
    // models and the burned edges to their defaults; with resetCPsController
    // no local adjustments. No history.
    Q_INVOKABLE void reset(bool resetSubControllers = true, bool resetCPsController = true) override;
    // Records the last edit as a history step, which applies it.
    void applyLastEdit(const Orv::Dictionary& corrections) override;
    // forceShowUMask: whether the classic controller writes an adjustment.
    virtual void enableLocalParametersIfPresent();
    virtual void addLocalParameters(Orv::Dictionary& corrections, bool classic, bool advanced, bool filterRequested);

    // IVelCorrectionController (and CorrectionController)
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    // As CorrectionController does them; for the interface.
    Orv::Dictionary getCurrentCorrections() override { return CorrectionController::getCurrentCorrections(); }
    Orv::Dictionary getEngineParameters(bool forResult) override
    {
        return CorrectionController::getEngineParameters(forResult);
    }
    void applyRenderingOnlyAChange(const std::function<void()>& apply) override
    {
        CorrectionController::applyRenderingOnlyAChange(apply);
    }
    void setEngineUpdatesBlocked(bool blocked) override { CorrectionController::setEngineUpdatesBlocked(blocked); }
    void updateEngineParameters(std::shared_ptr<Orv::Progress> progress) override
    {
        CorrectionController::updateEngineParameters(std::move(progress));
    }
    bool classicLocalAdjustmentsInUse() const override { return laType == Old; }

    // CorrectionController
    Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) override;
    // Records the unedited image, then the stored or given corrections as a
    // history step that applies them; corrections the engine refuses are
    // not applied, and the user is told.
    void prepareInitialState(const std::string& parameters,
                             vel::plugin::logic::IImageContainer::ParamsSource source) override;
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;

    // The corrections with the parameters moved where the engine reads them.
    Orv::Dictionary relocateParamsForEngine(const Orv::Dictionary& corrections) const;
    // How corrections from outside fit this application. It takes a value
    // at a place where its own corrections hold one of that kind (numbers
    // and switches alike), a filter of its stack or a local adjustment; the
    // bookkeeping entries ("UIParams", the local-adjustment switches and
    // version, the activation keys) alone are nothing to apply. The fit
    // names the entries taken (top-level keys), those it takes nothing from
    // (by their path, "Group/Key", at any depth; a group it does not hold,
    // or holds as another kind, as a whole), whether they stack a filter,
    // and its own groups.
    struct CorrectionsFit {
        std::vector<std::string> taken;
        std::vector<std::string> notTaken;
        bool stacked = false;
        std::vector<std::string> groups;
        bool usable() const { return stacked || !taken.empty(); }
    };
    CorrectionsFit fitOf(const Orv::Dictionary& corrections);

    std::string getDynamicFilterKey() const override { return dynamicFilterKey; }
    // The filter list anew from the database (favourites a takeover marked),
    // the stacked filters marked again once it is in.
    void reloadDynamicFilters() override;
    // The stack of dynamic filters; it stays empty in the applications without them.
    std::shared_ptr<ui::filter::DynamicFilterListController> getDynamicFilterList() const { return dynamicFilterList; }
    std::shared_ptr<ui::preset::FiltersDBController> getFiltersDBController() const { return filtersDb; }
    // What the host calls the applied result: "<last preset> (<application>)"
    // in the colour-filter application, else empty.
    std::string getAppliedFilterName() const;
    // The engine values of a model, or of every model of a group.
    Orv::Dictionary getModelParameters(const QString& name) const;
    VelCorrectionModel* findCorrectionModel(const QString& name) const;
    VelCorrectionStringModel* findStringModel(const QString& name) const;
    VelCorrectionPresetsModel* findPresetModel(const QString& name) const;
    // The names a group of the layout holds, or the name of a model alone.
    QStringList findSubsetModelNames(const QString& name) const;
    bool resetModelToDefaultEnabledState(const QString& name);
    // A field of a slider of a float model (as text) or of an edge of the
    // burned edges; invalid for an unknown model.
    QVariant getParameterFieldById(const QString& modelName, unsigned row, int role) override;

    std::shared_ptr<LocalAdjustmentsController> getClassicLocalAdjustments() const { return classicLocalAdjustments; }
    std::shared_ptr<LocalAdjustmentsController> getNewLocalAdjustments() const { return newLocalAdjustments; }
    // Levels and curves, when the correction model has them.
    std::shared_ptr<ui::curve::LACController> getLacController() const { return lacController; }
    std::shared_ptr<ui::IBurnEdgesController> getBurnEdgesController() const { return burnEdgesController; }
    // When the correction model has a "VignettePosition" model; else null.
    ui::VignetteController* getVignetteController() const { return vignetteController.get(); }
    LocalAdjustmentsType getLaType() const { return laType; }
    // True when it changed; shows the adjustments of that type only.
    bool setLaTypeImpl(LocalAdjustmentsType type);
    // While blocked the models tell the views nothing and applied
    // corrections are not rendered; unblocking refreshes the views.
    void blockModelsSignals(bool block);

    // Editing. A slider: createParameterHistoryCommand on press, setValue on
    // each move, storeHistoryCommand on release, which records one step. A
    // drop-down previews with temporary true, then restores or commits; the
    // commit is one step from the state before the first preview.
    Q_INVOKABLE void setValue(int idx, double value, const QString& modelName) override;
    Q_INVOKABLE void setValueByParameterName(const QString& parameterName, double value, const QString& modelName,
                                             CommandID commandId = CommandID::FILTER_PARAM, bool temporary = false);
    Q_INVOKABLE void createParameterHistoryCommand(int idx, const QString& modelName,
                                                   CommandID commandId = CommandID::FILTER_PARAM,
                                                   bool skipSaveApplying = false,
                                                   const QString& enableModelName = QString());
    Q_INVOKABLE void addParameterHistoryCommand(int idx, float newValue, const QString& modelName,
                                                CommandID commandId = CommandID::FILTER_PARAM);
    Q_INVOKABLE void storeHistoryCommand() override;
    Q_INVOKABLE void createStringParamHistoryCommand(const QString& uiName, const QString& value,
                                                     CommandID commandId = CommandID::TONE_COMPRESSION_PARAM,
                                                     const QString& modelName = QString());
    Q_INVOKABLE void applyParametersPreset(int idx, const QString& modelName,
                                           CommandID commandId = CommandID::PARAM_PRESET, bool temporary = false);
    Q_INVOKABLE void applyStringModelParameters(int idx, const QString& modelName,
                                                CommandID commandId = CommandID::PARAM_PRESET,
                                                bool temporary = false);
    Q_INVOKABLE void setStringListModelSelectedIndex(int idx, const QString& modelName);
    Q_INVOKABLE void restoreCachedParametersPreset();
    // The stacked filters: one value or one of the engine's presets of a
    // drop-down, previewed with temporary true like the lists above; a
    // texture choice, one step at once.
    Q_INVOKABLE void setDynamicFilterListValue(const QString& filterName, const QString& filterUIName, int filterIndex,
                                               int sectionIndex, int elemIdx, const QVariant& value, bool temporary);
    Q_INVOKABLE void setDynamicFilterDropdownPreset(int filterIndex, const QString& propertyName,
                                                    const QString& presetName, bool temporary);
    Q_INVOKABLE void setDynamicFilterTextureSelectorValue(const QString& filterName, const QString& groupName,
                                                          const QString& dropdownName, const QString& modelName,
                                                          int filterIndex, int sectionIndex, int elemIdx,
                                                          const QVariant& value, const QString& uiValue);
    void applyParametersToModels(const QString& name, const Orv::IReadableDictionary& parameters);
    // The first activation key; empty, with a warning, for a model without one.
    std::string getPluginName() const override;

    // Switches and resets.
    Q_INVOKABLE void setCorrectionEnabled(bool enabled, const QString& modelName,
                                          bool cacheStateForHistoryCmd = false) override;
    Q_INVOKABLE void enableFilterIfDisabled(const QString& modelName, bool cacheStateForHistoryCmd = false) override;
    // One step switching a stacked filter; nothing for a row without filter
    // or a flag that already has the value.
    Q_INVOKABLE void setDynamicFilterEnabled(int filterIndex, bool enabled, bool cacheStateForHistoryCmd = false) override;
    Q_INVOKABLE void enableDynamicFilterIfDisabled(int filterIndex, bool cacheStateForHistoryCmd = false);
    // Every parameter back to its default, one step; the enabled flag stays.
    // Keeping local adjustments keeps the opacity of a filter that has them;
    // otherwise the filter's adjustments are removed.
    Q_INVOKABLE void resetDynamicFilter(int filterIndex, bool keepLocalAdjustments);
    // Randomizes the stack (a ui::dynamicFilter::random::Level) one second
    // after the first request, with the last level asked for, as one step.
    Q_INVOKABLE void randomize(int level);
    Q_INVOKABLE void resetModels(const QStringList& modelsOrSubsetNames,
                                 CommandID commandId = CommandID::FILTER_RESET, bool resetEnabledState = false);
    bool getCorrectionEnabled(const QString& modelName) const;
    bool setCorrectionEnabledImpl(bool enabled, const QString& modelName);
    // Pending when cached (the next commit records it first), else recorded now.
    void storeOrPushCommand(std::unique_ptr<ui::history::IHistoryCommand> command, bool cache);
    bool resetModel(const QString& name);
    // Back to the defaults once no local adjustment is left, unless the user moved them.
    void resetEnabledState(const QStringList& names);
    // To their values with local adjustments when the first adjustment with
    // an effect is added, unless the user moved them.
    void setModelsEnabledState(const QStringList& names);
    // Asks first (the popup queue); the switch happens on confirmation.
    void setLaType(LocalAdjustmentsType type);
    // Switches, records the step and keeps the choice; migrate copies the classic adjustments.
    void setLaTypeWithHistory(LocalAdjustmentsType type, bool migrate);
    void warnAboutOldLA() override;
    bool setLocalParametersEnabledSilently(bool enabled);
    bool hasPendingHistoryCommand() const { return pendingHistoryCommand != nullptr; }

    bool localParametersEnabled() const { return m_localParametersEnabled; }
    // With a history step.
    void setLocalParametersEnabled(bool enabled) override;
    LocalAdjustmentsController* localAdjustmentsController() const;
    bool forceShowUMask() const { return m_forceShowUMask; }
    void setForceShowUMask(bool value);

Q_SIGNALS:
    void localParametersEnabledChanged();
    void laTypeChanged(VelCorrectionController::LocalAdjustmentsType newLa);
    void localAdjustmentsControllerChanged();
    void forceShowUMaskChanged();

protected:
    VelCorrectionController(const QJsonDocument& correctionModel,
                            const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                            std::shared_ptr<ui::history::HistoryCommandController> history,
                            std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup,
                            std::shared_ptr<ui::common::MixpanelEventSender> statistics,
                            ui::settings::Settings& settings, std::shared_ptr<ILocalAdjustmentsFactory> factory,
                            std::shared_ptr<ui::categories::IController> categories,
                            ui::image::ZoomUIController* zoom = nullptr,
                            ui::image::NavigatorUIController* navigator = nullptr,
                            std::unique_ptr<DelayTimer> engineUpdateTimer = nullptr);

    // A string model of a subclass; false, and nothing added, when one of that name exists.
    bool addStringModel(std::unique_ptr<VelCorrectionStringModel> model);

private:
    void readCorrectionModels(const CorrectionModelDescription& description);
    // The texts of each step slider are the engine's selection list.
    void addStepSliderModels(const CorrectionModelDescription::StepSliders& sliders);
    // An engine preset list, or a list of texts (the grain types).
    void addPresetModel(const CorrectionModelDescription::PresetModel& preset);
    // The finishing adjustments with the toning strengths the engine links
    // to the changed one; throws when the engine cannot tell.
    static Orv::Dictionary updatedToningStrengths(const Orv::Dictionary& values, const QString& changed);
    void createLocalAdjustmentsControllers(const CorrectionModelDescription& description,
                                           const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                                           const std::shared_ptr<ui::common::MixpanelEventSender>& statistics,
                                           ILocalAdjustmentsFactory* factory);
    // The models whose every slider has a value of its own while local
    // adjustments are in use follow the first one added and the last removed.
    void coupleModelsToLocalAdjustments(const CorrectionModelDescription& description);
    // The float models of the names when each exists and holds; none otherwise.
    std::vector<VelCorrectionModel*> modelsThatAllHold(const QStringList& names,
                                                       bool (VelCorrectionModel::*holds)() const) const;
    void connectEngine(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine);
    Orv::Dictionary writeLayoutValues(const QJsonObject& layout, const QString& filterName, std::int32_t mode) const;
    void applyLayoutValues(const QJsonObject& layout, const Orv::Dictionary& corrections);
    void decideLocalAdjustmentsType(const Orv::Dictionary& corrections);
    void loadLocalAdjustments(const Orv::Dictionary& corrections, const Orv::Dictionary& uiParams,
                              const char* key, const char* uiKey, LocalAdjustmentsType type);
    Orv::Dictionary currentDisplayCorrections();
    // Whether the corrections may reach the engine: those of a file only
    // when the engine validates them, and the user is told when not.
    bool acceptedByEngine(const Orv::Dictionary& corrections, bool fromFile);
    std::vector<LocalAdjustmentsController*> localAdjustmentsControllers() const;
    // Records the pending command first; the before-state is the state after
    // it, or the one cached before the previews.
    void commit(const std::function<ui::history::IHistoryCommand*(const Orv::Dictionary& after,
                                                                  const Orv::Dictionary& before)>& make);
    // Records the pending command and gives the state after it; else the cached state.
    Orv::Dictionary takeBeforeState();
    // Records the pending command unless it changes nothing, before another
    // edit, an undo or a redo overtakes it; the store its control still
    // sends for it is then passed over.
    void flushPendingHistoryCommand();
    void cacheCorrectionsIfEmpty();
    void randomizeStack(std::int32_t level);
    // False for an unknown model (logged) or idx -1, which clears the selection.
    template <typename Model>
    bool checkModelNameAndIndex(const std::map<QString, std::unique_ptr<Model>>& models, const QString& modelName,
                                int idx);

    std::unique_ptr<ui::history::IHistoryCommand> pendingHistoryCommand;
    ui::history::OwedStores owedStores;
    std::optional<Orv::Dictionary> cachedCorrections;

    std::map<QStringList, QStringList> parameterRelocations;
    std::map<QString, std::unique_ptr<VelCorrectionPresetsModel>> presetModels;
    std::map<QString, std::unique_ptr<VelCorrectionStringModel>> stringModels;
    std::map<QString, std::unique_ptr<VelCorrectionModel>> correctionModels;
    std::unique_ptr<UICorrectionParameterModel> uiModel;
    std::shared_ptr<ui::curve::LACController> lacController;
    std::shared_ptr<LocalAdjustmentsController> classicLocalAdjustments;
    std::shared_ptr<LocalAdjustmentsController> newLocalAdjustments;
    std::shared_ptr<ui::IBurnEdgesController> burnEdgesController;
    std::unique_ptr<ui::VignetteController> vignetteController;
    std::unique_ptr<ui::filter::IWhiteBalanceController> whiteBalanceController;
    std::shared_ptr<ui::preset::FiltersDBController> filtersDb;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::shared_ptr<ui::filter::DynamicFilterListController> dynamicFilterList;
    std::string dynamicFilterKey;
    SpecialParameterHandlers specialParameterHandlers;
    bool m_localParametersEnabled = true;
    LocalAdjustmentsType laType = New;
    std::atomic_bool modelsSignalsBlocked{false};
    ui::settings::Settings& settings;
    bool m_forceShowUMask = false;
    // The sliders of a local adjustment, as the model describes them.
    std::vector<VelParameterInfo> localAdjustmentParameters;
    DelayedCall randomizeCall;
};
