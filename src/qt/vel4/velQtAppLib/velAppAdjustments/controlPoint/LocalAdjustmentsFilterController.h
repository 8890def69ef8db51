#pragma once

#include "common/FunctionalProxyModel.h"
#include "controlPoint/LocalAdjustmentsController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui::filter {
class DynamicFilterListController;
}

namespace ui::controlPoint {

// The local adjustments of a stack of dynamic filters: all of them live in
// the one list model, each row names its filter by the filter's unique id
// and each filter keeps the ids of its own. Only the active filter's rows
// are shown and touched by the "all" operations; the controller follows the
// stack (a new active filter, a removed or reset one), and the selected rows
// of one filter can be pasted onto another, groups included, in one step.
class LocalAdjustmentsFilterController : public LocalAdjustmentsController {
    Q_OBJECT
    Q_PROPERTY(bool copyingEnabled READ copyingEnabled NOTIFY copyingEnabledChanged)

public:
    LocalAdjustmentsFilterController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                                     std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer,
                                     image::ZoomUIController* zoomController,
                                     image::NavigatorUIController* navigatorController,
                                     const std::vector<VelParameterInfo>& parameterDescriptions,
                                     std::shared_ptr<history::HistoryCommandController> historyController,
                                     const QVariantList& supportedTypeNames,
                                     std::shared_ptr<common::MixpanelEventSender> statistics,
                                     settings::Settings& settings, bool isAdvanced, bool neutralAddingSupported,
                                     std::shared_ptr<filter::DynamicFilterListController> filterList,
                                     QObject* parent = nullptr);

    bool copyingEnabled() const { return copyBuffer.has_value(); }
    Q_INVOKABLE int selectedCpsAmountInFilter(int filterIdx) const;
    Q_INVOKABLE void copyFilterSelectedCps(int filterIdx);
    Q_INVOKABLE void pastFilterSelectedCps(int filterIdx);
    Q_INVOKABLE void activateAllLocalAdjustments(bool activate) override;
    Q_INVOKABLE void setInkingForAllLocalAdjustments(bool inking) override;
    Q_INVOKABLE void selectAllLocalAdjustments() override;

    void setActiveFilter(int filterIdx);
    void updateActiveFilterStorage(int filterIdx);
    std::shared_ptr<ParameterInfos> getFilterParameterInfos(int filterIdx);
    // Removes every adjustment of the filter at that row; no history step.
    void removeFilterLocalAdjustments(int filterIdx);

    void enableFilterModel() override;
    void resetAddingLocalAdjustment(Type type) override;
    void removeLocalAdjustments(const std::deque<LocalAdjustmentID>& ids) override;
    QAbstractItemModel* localAdjustmentsProxyModel() override { return &proxy; }
    std::uint64_t activeFilter() const { return activeFilterId; }

Q_SIGNALS:
    void copyingEnabledChanged();

protected:
    const std::shared_ptr<filter::DynamicFilterListController>& filterStack() const { return filterList; }
    void selectLocalAdjustmentsInRect(const QRectF& normalizedRect, bool clearFirst) override;
    LocalAdjustment createLocalAdjustment(const Geometry& geometry, bool neutral) override;
    void onLocalAdjustmentRead(LocalAdjustment& la, const Orv::Dictionary& dictionary) override;
    void insertLocalAdjustment(const LocalAdjustment& la) override;
    void deleteSelectedLocalAdjustments() override;
    bool isInkingModeEnabled() const override;

private:
    struct CopyRecord {
        std::vector<LocalAdjustment> cps;
        LocalAdjustmentsModel::Groups groups;
        // In engine units, as the stack reads it.
        double opacity = 1;
    };

    bool inActiveFilter(const LocalAdjustment& la) const { return la.filterId == activeFilterId; }
    void iterateThroughFilterSelectedCps(int filterIdx, const std::function<void(const LocalAdjustment&)>& visit) const;
    void groupLocalAdjustments(const std::map<LocalAdjustmentID, LocalAdjustmentID>& newIds,
                               const LocalAdjustmentsModel::Groups& groups);

    common::FunctionalProxyModel proxy;
    std::shared_ptr<filter::DynamicFilterListController> filterList;
    std::uint64_t activeFilterId = 0;
    std::optional<CopyRecord> copyBuffer;
    // Per filter unique id: its slider descriptions in the shared form.
    std::unordered_map<std::uint64_t, std::shared_ptr<ParameterInfos>> filterInfos;
};

} // namespace ui::controlPoint
