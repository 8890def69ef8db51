#pragma once

#include "dynamicFilters/DynamicFiltersModel.h"
#include "filter/StackLimit.h"
#include "history/HistoryCommandController.h"
#include "history/OwedStores.h"

#include <common/db/Types.h>
#include <orv/Value.h>

#include <QAbstractListModel>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <memory>

class QQmlEngine;

namespace ui::preset {
class FiltersDBController;
}
namespace ui::history {
class DynamicFilterParameterCommand;
}
namespace ui::image {
class PreviewTooltipController;
}

namespace ui::filter {

// Owns and edits the stack of dynamic filters. Free mode appends, replaces,
// removes and moves filters (15 at most); unique-filter mode toggles each
// filter in or out at its list position and never leaves the stack empty.
// Every change of the stack is one undo step.
class DynamicFilterListController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int activeFilterIndex READ activeFilterIndex WRITE setActiveFilterIndex NOTIFY activeFilterIndexChanged)
    Q_PROPERTY(QString activeFilterEngineKey READ activeFilterEngineKey NOTIFY activeFilterEngineKeyChanged)
    Q_PROPERTY(bool uniqueFilterMode READ uniqueFilterMode NOTIFY uniqueFilterModeChanged)
    Q_PROPERTY(bool removeFilterBlocked READ removeFilterBlocked NOTIFY removeFilterBlockedChanged)
    Q_PROPERTY(QAbstractListModel* activeFilterModel READ activeFilterModel WRITE setActiveFilterModel NOTIFY
                   activeFilterModelChanged)

public:
    using BasicInfo = ::common::db::filter::BasicInfo;
    using CommandID = ui::history::HistoryCommandController::CommandID;
    static constexpr int kMaxFilters = ui::filter::kMaxStackFilters;

    DynamicFilterListController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                std::shared_ptr<ui::preset::FiltersDBController> filtersDB,
                                std::shared_ptr<ui::history::HistoryCommandController> history,
                                QPointer<ui::image::ZoomUIController> zoom,
                                QPointer<ui::image::NavigatorUIController> navigator, bool uniqueFilterMode);
    ~DynamicFilterListController() override;

    void setDeactivatedKey(const std::string& key) { model.setDeactivatedKey(key); }
    void setCorrectionController(const std::weak_ptr<IVelCorrectionController>& controller);
    void registerQMLProperties(QQmlEngine* engine, const QString& prefix);

    int activeFilterIndex() const { return activeRow; }
    QString activeFilterEngineKey() const;
    bool uniqueFilterMode() const { return uniqueMode; }
    bool removeFilterBlocked() const { return removeBlocked; }
    QAbstractListModel* activeFilterModel() const { return activeModel; }
    void setActiveFilterModel(QAbstractListModel* value);

    Q_INVOKABLE void removeFilter(int index);
    Q_INVOKABLE void filterClicked(const ::common::db::filter::BasicInfo& filterInfo);
    Q_INVOKABLE void filterButtonClicked(const ::common::db::filter::BasicInfo& filterInfo);
    Q_INVOKABLE void moveFilter(int sourceIdx, int destIdx);
    Q_INVOKABLE void applyFilterPreset(const ::common::db::filter::BasicInfo& filterInfo, const QString& presetName,
                                       const QString& presetUIName);
    Q_INVOKABLE void setActiveFilterIndex(int index);
    Q_INVOKABLE void setActiveFilterAndSectionIndex(int filterIndex, int sectionIndex);
    Q_INVOKABLE bool isFilterHaveItemWithUiType(int filterIndex, const QString& uiType) const;
    // Whether a filter of that engine key is on the stack.
    Q_INVOKABLE bool holdsFilter(const QString& engineKey) const;
    Q_INVOKABLE void reloadModel();

    // A parameter edit: opened when a gesture starts (a switched-off filter
    // is switched on first, as a step of its own), fed by every change, and
    // stored as one step when it ends, or dropped.
    Q_INVOKABLE void createDynamicFilterParameterHistoryCommand(int filterIndex, const QString& units,
                                                                const QString& modelName,
                                                                CommandID commandId = CommandID::FILTER_PARAM);
    Q_INVOKABLE void setDynamicFilterValue(int filterIndex, int sectionIndex, int elemIdx, const QVariant& value);
    // Records the pending edit when it differs from the current step and
    // changes the state (or forceStore); the pending edit stays while the
    // current step is missing or equal to it.
    Q_INVOKABLE void storeHistoryCommand(bool forceStore = false);
    Q_INVOKABLE void dropHistoryCommand();
    // Records the pending edit (when it is a step) before another edit, an
    // undo or a redo overtakes it; the store its control still sends for it
    // is then passed over.
    void flushHistoryCommand();
    void setHistoryCommandValue(const QVariant& value);
    void updateHistoryCommand(const QVariant& value);
    bool hasPendingHistoryCommand() const { return pendingCommand != nullptr; }
    // Without active row, history or engine update: the caller wraps it.
    void setFilterValue(int filterIndex, int sectionIndex, int elemIdx, const QVariant& value);

    // "baseFill" runs 0..1 in the engine and 0..100 % on its slider.
    static constexpr double kOpacitySliderScale = 100.0;
    // Opacity is the engine value "baseFill"; 1 for a row without filter.
    double getFilterOpacity(int row) const;
    // These act on the active filter, and only in free mode; the value is the slider's.
    void setActiveFilterOpacity(double value);
    // Fully transparent becomes opaque.
    void updateOpacityForLocalAdjustments();
    // With flag: transparent becomes opaque; without: opaque becomes transparent.
    void updateOpacityForLocalAdjustments(bool flag);

    // Shows a non-empty text in the preview's tooltip and hides it for an
    // empty one; nothing outside unique-filter mode.
    void sendPreviewTooltip(const QString& text);

    void addFilter(const BasicInfo& info);
    void addFilterByEngineKey(const std::string& engineKey);
    void addFilterPresetValue(const BasicInfo& info, const Orv::Dictionary& values, const QString& presetName);
    void replaceFilterPresetValue(const BasicInfo& info, const Orv::Dictionary& values, CommandID id,
                                  const QString& presetName);
    void replaceActiveFilter(const BasicInfo& info);
    void reset();
    void resetFilter(int row, bool keepLocalAdjustments);
    void addDefaultFilterIfEmpty();

    int filtersCount() const { return model.rowCount(); }
    dynamicFilter::FilterModel* getFilterModel(int row) const { return model.filterModel(row).get(); }
    dynamicFilter::FilterModel* getFilterModelById(std::uint64_t uniqueId) const;
    int indexOfFilterUniqueId(std::uint64_t uniqueId) const { return model.rowOfUniqueId(uniqueId); }
    std::uint64_t getFilterUniqueId(int row) const;
    std::uint64_t getFilterUniqueIdByLocalAdjustment(int localAdjustmentId) const
    {
        return model.uniqueIdOfLocalAdjustment(localAdjustmentId);
    }
    QString getFilterName(int row) const;
    BasicInfo getFilterInfo(int row) const { return model.basicInfo(row); }
    bool isFilterEnabled(int row) const;
    void setFilterEnabled(int row, bool enabled) { model.setFilterEnabled(row, enabled); }
    bool containsFilterIndex(std::uint64_t listIndex) const { return model.filterIndexes().contains(listIndex); }
    std::weak_ptr<IVelCorrectionController> correctionController() const { return correction; }
    void updateActiveFilterEngineKey(const QString& key);
    Orv::Dictionary getCurrentCorrections() const;
    double queueThumbnailsUpdateNow();

    DynamicFiltersModel& filtersModel() { return model; }
    // The popup that tells the user the stack is full.
    static void showMaxFiltersWarning();

    // Light to Strong move the values of every switched-on filter; Full
    // replaces the stack by a random choice of filters, never an empty one.
    Q_INVOKABLE void randomize(ui::dynamicFilter::random::Level level);

    // The stack's share of the corrections. With a preset name, the preset's
    // filter takes the active row's place (or is appended) for its preview.
    Orv::ValueArray getDictionaryArray(const QString& presetName, bool withClassicIds, bool withV2Ids) const;
    Orv::Dictionary getUIParams() const;
    void setFilters(const Orv::ValueArray& filters, const Orv::Dictionary& uiParams);
    std::vector<DynamicFiltersModel::Record> parseDictionaryArray(const Orv::ValueArray& filters) const;

Q_SIGNALS:
    void selectedFiltersChanged(QMap<size_t, bool> selection);
    void filterRecentlyUsed(int filterIndex);
    void prepareHistoryCommand();
    void finalizeHistoryCommand();
    void activeFilterIndexChanged();
    void uniqueFilterModeChanged();
    void activeFilterModelChanged();
    void notifySliderInteracted(QString filterName, bool interacted);
    void activeFilterReplaced();
    void thumbnailsUpdateQueuedAtTime(double updateTime);
    void queueThumbnailsUpdateAtTime(double updateTime);
    void unselectFilterPreset(int filterIndex);
    void filtersCountChanged();
    void removeFilterBlockedChanged();
    void filterMoved(int from, int to);
    void aboutToRemoveFilter(int id);
    void filterAdded(int id);
    void aboutToResetFilter(int id, bool keepLocalAdjustments);
    void activeFilterEngineKeyChanged();

private:
    // Builds the recorder of one history scope; id and texts are read when it runs.
    std::function<void(const Orv::Dictionary&)> recorder(const CommandID& id, const QString& text,
                                                          const QString& extraText);
    Orv::Dictionary defaultPresetValues(const BasicInfo& info) const;
    void appendFilter(const BasicInfo& info, std::shared_ptr<dynamicFilter::FilterModel> filter);
    void toggleFilter(const BasicInfo& info);
    void updateActiveFilter(int row, bool queueThumbnails);
    void updateRemoveFilterBlocked();
    void addFilters(const std::vector<BasicInfo>& infos);

    int activeRow = -1;
    std::uint64_t activeUniqueId = 0;
    int activeSection = -1;
    std::shared_ptr<ui::preset::FiltersDBController> filtersDB;
    DynamicFiltersModel model;
    std::shared_ptr<ui::history::HistoryCommandController> history;
    std::weak_ptr<IVelCorrectionController> correction;
    bool uniqueMode = false;
    bool removeBlocked = false;
    QString engineKeyCache;
    std::shared_ptr<ui::image::PreviewTooltipController> previewTooltip;
    // Guarded: the row's model may be destroyed by a replacement or removal.
    QPointer<QAbstractListModel> activeModel;
    std::unique_ptr<ui::history::DynamicFilterParameterCommand> pendingCommand;
    ui::history::OwedStores owedStores;
};

} // namespace ui::filter
