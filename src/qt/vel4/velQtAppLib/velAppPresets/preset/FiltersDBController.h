#pragma once

#include "common/FunctionalProxyModel.h"
#include "preset/FiltersDBModel.h"

#include <common/db/Types.h>

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class QQmlEngine;

namespace common::db {
class IController;
}

namespace vel::plugin::logic {
class IImageContainer;
class IProcessingEngine;
} // namespace vel::plugin::logic

namespace ui::categories {
class IController;
}

namespace ui::settings {
class Settings;
}

namespace ui::preset {

// Settings of the application's own group: the favourites-only and the
// recently-used-only masks of the filter list.
extern const QString kFilterFavoriteMaskAppliedKey;
extern const QString kFilterRecentlyUsedMaskAppliedKey;

// The masks that narrow the filter list, as QML names them.
class MaskParameters {
    Q_GADGET

public:
    enum class MaskParameterType { CATEGORY = 0, FAVORITE = 1, RECENTLY_USED = 2, SEARCH_TEXT = 3 };
    Q_ENUM(MaskParameterType)
};

// MaskParameterType for QML, in the module of its own name, 1.0.
void registerMaskParameterType();

// The filter list of the left panel: loads it, narrows and orders it by the
// masks, writes every row that changes back to the database, follows the
// categories and answers the dynamic filter list's questions about filters.
class FiltersDBController : public QObject {
    Q_OBJECT

public:
    using MaskParameterType = MaskParameters::MaskParameterType;

    FiltersDBController(std::shared_ptr<vel::plugin::logic::IProcessingEngine> engine,
                        ui::settings::Settings& settings, std::shared_ptr<ui::categories::IController> categories,
                        QObject* parent = nullptr);
    ~FiltersDBController() override;

    // prefix + "Controller", "Model" and "ProxyModelByNameAndCategory" in the root context.
    void registerInQml(QQmlEngine* engine, const QString& prefix);
    // onDone runs once the rows are in; not when the database fails.
    void reloadModel(std::function<void()> onDone);

    // True when the mask changed; the list is sorted again either way.
    Q_INVOKABLE bool applyMaskFiltering(ui::preset::MaskParameters::MaskParameterType key, const QVariant& mask_value);
    Q_INVOKABLE bool isMaskApplied(ui::preset::MaskParameters::MaskParameterType key) const;
    Q_INVOKABLE void makeFavorite(int filterIndex);
    // The filter of that row was used now.
    void setLastUsingTime(int row);
    void updateFiltersSelection(QMap<std::size_t, bool>& selection);

    virtual int filtersCount() const;
    virtual std::optional<::common::db::filter::BasicInfo> findBasicInfo(const QString& engineKey) const;
    // The stored parameters of a preset of the filter; null when there is none.
    // Throws std::runtime_error when the preset's parameters are empty.
    virtual nlohmann::json presetParameters(const QString& engineKey, const QString& presetName) const;

    // An empty record for a row the list does not have.
    ::common::db::filter::BasicInfo basicInfoAt(int row) const;
    // The filter a per-filter preset ("FILTER[<engine key>]<name>") belongs to; an empty record when none.
    ::common::db::filter::BasicInfo basicInfoByEngineKey(const QString& presetName) const;
    // The name of the default preset of the filter with that database id; empty when there is none.
    QString filterNameById(int id) const;

    FiltersDBModel& model() { return m_model; }
    ui::common::FunctionalProxyModel& proxy() { return m_proxy; }

private:
    bool acceptsFilter(const QModelIndex& source) const;
    void writeBack(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // Keeps a mask flag and stores it; false when it had that value.
    bool setStoredFlag(bool& flag, const QString& key, bool value);
    // The first row whose role holds the value.
    std::optional<int> rowWith(int role, const QVariant& value) const;

    FiltersDBModel m_model;
    ui::common::FunctionalProxyModel m_proxy;
    std::optional<int> m_categoryMask;
    bool m_favoriteMaskApplied = false;
    bool m_recentlyUsedMaskApplied = false;
    QString m_searchText;
    std::shared_ptr<vel::plugin::logic::IProcessingEngine> m_engine;
    std::shared_ptr<vel::plugin::logic::IImageContainer> m_imageContainer;
    ui::settings::Settings& m_settings;
    const ::common::db::IController* m_database;
};

} // namespace ui::preset
