/*
 * Loads the filters from the database into m_model and shows them through m_proxy, which asks
 * acceptsFilter about each source row. Masks set through applyMaskFiltering live in members that
 * acceptsFilter reads, so a changed mask needs a refilter to show. Edits go to m_model, whose
 * dataChanged signal leads to writeBack and so to the database. Row numbers taken and returned
 * here are those of m_model, not of the sorted proxy. The favourite and recently-used masks are
 * also kept in the settings; the category and the search text are not.
 */
#include "preset/FiltersDBController.h"

#include "categories/IController.h"
#include "common/ApplicationConfiguration.h"
#include "common/DBUtils.h"
#include "common/Utils.h"
#include "settings/Settings.h"

#include "IImageContainer.h"
#include "IProcessingEngine.h"

#include <common/db/IController.h>

#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <spdlog/spdlog.h>

namespace ui::preset {

// Masks are saved under these keys, so changing a string makes the saved value unreachable and the
// mask starts as false again.
const QString kFilterFavoriteMaskAppliedKey = QStringLiteral("FilterFavoriteMaskApplied");
const QString kFilterRecentlyUsedMaskAppliedKey = QStringLiteral("FilterRecentlyUsedMaskApplied");

using ::common::db::filter::BasicInfo;
using ::common::db::filter::Info;

namespace {

::common::db::ApplicationType applicationType()
{
    // The plain cast needs both enumerations to number the application types alike.
    return static_cast<::common::db::ApplicationType>(ui::common::ApplicationConfiguration::instance().type());
}

void warnWrongKey(MaskParameters::MaskParameterType key)
{
    spdlog::warn("Wrong Mask Key passed: {}", static_cast<int>(key));
}

} // namespace

// Makes the enum values usable from QML without letting QML create an object of that type. It has
// to run before any QML that imports the module is loaded.
void registerMaskParameterType()
{
    qRegisterMetaType<MaskParameters::MaskParameterType>("MaskParameterType");
    qmlRegisterUncreatableMetaObject(MaskParameters::staticMetaObject, "MaskParameterType", 1, 0, "MaskParameterType",
                                     QStringLiteral("Could not create object from namespace"));
}

// The engine parameter is moved into m_engine, so the image container is fetched through the
// member; this works because m_engine is declared, and therefore initialised, before
// m_imageContainer. The two mask flags start from the settings, false when nothing is stored.
FiltersDBController::FiltersDBController(std::shared_ptr<vel::plugin::logic::IProcessingEngine> engine,
                                         ui::settings::Settings& settings,
                                         std::shared_ptr<ui::categories::IController> categories, QObject* parent)
    : QObject(parent), m_proxy([this](const QModelIndex& source) { return acceptsFilter(source); }),
      m_favoriteMaskApplied(settings.prefixedValue(kFilterFavoriteMaskAppliedKey, false).toBool()),
      m_recentlyUsedMaskApplied(settings.prefixedValue(kFilterRecentlyUsedMaskAppliedKey, false).toBool()),
      m_engine(std::move(engine)), m_imageContainer(m_engine->getImageContainer()), m_settings(settings),
      m_database(&categories->database())
{
    reloadModel([] {});
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &FiltersDBController::writeBack);
    ui::categories::IController* const source = categories.get();
    // The lambda's copy of the shared pointer keeps the categories controller alive for as long as
    // the connection exists, which is at most until this object is destroyed.
    connect(source, &ui::categories::IController::currentCategoryIdChanged, this, [this, categories] {
        applyMaskFiltering(MaskParameterType::CATEGORY, categories->currentCategoryId());
    });
    // The signal reports only later changes, so the category current at start is applied by hand.
    // The same call gives the proxy its first sort role and order, taken from the restored
    // recently-used flag.
    applyMaskFiltering(MaskParameterType::CATEGORY, categories->currentCategoryId());
    m_proxy.setSourceModel(&m_model);
    connect(source, &ui::categories::IController::copyCategoriesInfoRequested, this,
            [this](int from, int to) { m_model.copyCategoryFilters(from, to); });
    connect(source, &ui::categories::IController::categoryDeleted, &m_model, &FiltersDBModel::categoryDeleted);
}

FiltersDBController::~FiltersDBController() = default;

// The context does not take ownership of these objects, so the controller has to outlive their use
// in QML. With the prefix "filters" the names begin with "filtersController".
void FiltersDBController::registerInQml(QQmlEngine* engine, const QString& prefix)
{
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(prefix + QStringLiteral("Controller"), this);
    context->setContextProperty(prefix + QStringLiteral("Model"), &m_model);
    context->setContextProperty(prefix + QStringLiteral("ProxyModelByNameAndCategory"), &m_proxy);
}

void FiltersDBController::reloadModel(std::function<void()> onDone)
{
    // The list is empty while the answer is pending, and stays empty when the database reports a
    // failure.
    m_model.clear();
    m_database->filters(applicationType(), this,
                        [this, onDone = std::move(onDone)](std::optional<std::vector<Info>>&& filters) {
                            if (!filters) {
                                ui::common::db::showDatabaseErrorMessage();
                                return;
                            }
                            // An answer replaces the rows: a reload started before an earlier
                            // one was answered would otherwise list every filter twice.
                            m_model.clear();
                            m_model.addFilters(*filters);
                            onDone();
                        });
}

// The range is inclusive: rows 2 to 4 give three updates. No role is looked at, so whichever field
// changed, the whole record is handed to the database, and each row that fails shows its own error
// message.
void FiltersDBController::writeBack(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        m_database->updateFilter(m_model.elems()[static_cast<std::size_t>(row)], &m_model, [](bool stored) {
            if (!stored)
                ui::common::db::showDatabaseErrorMessage();
        });
    }
}

bool FiltersDBController::applyMaskFiltering(MaskParameterType key, const QVariant& mask_value)
{
    bool changed = false;
    switch (key) {
    case MaskParameterType::CATEGORY: {
        bool isInt = false;
        const int id = mask_value.toInt(&isInt);
        // A value that does not convert to an integer switches the category mask off: 7 selects
        // category 7, an invalid QVariant selects none.
        const std::optional<int> category = isInt ? std::optional<int>(id) : std::nullopt;
        changed = category != m_categoryMask;
        m_categoryMask = category;
        break;
    }
    case MaskParameterType::FAVORITE:
        changed = setStoredFlag(m_favoriteMaskApplied, kFilterFavoriteMaskAppliedKey, mask_value.toBool());
        break;
    case MaskParameterType::RECENTLY_USED:
        changed = setStoredFlag(m_recentlyUsedMaskApplied, kFilterRecentlyUsedMaskAppliedKey, mask_value.toBool());
        break;
    case MaskParameterType::SEARCH_TEXT:
        if (mask_value.toString() != m_searchText) {
            m_searchText = mask_value.toString();
            changed = true;
        }
        break;
    default:
        warnWrongKey(key);
        break;
    }
    // The order depends on the recently-used flag alone: latest use first when it is set, by name
    // otherwise. It is set before the refilter and on every call, even one that changed no mask.
    if (m_recentlyUsedMaskApplied) {
        m_proxy.setSortRole(FiltersDBModel::LastUseTimeRole);
        m_proxy.sort(0, Qt::DescendingOrder);
    } else {
        m_proxy.setSortRole(FiltersDBModel::NameRole);
        m_proxy.sort(0, Qt::AscendingOrder);
    }
    if (changed)
        m_proxy.refilter();
    return changed;
}

bool FiltersDBController::setStoredFlag(bool& flag, const QString& key, bool value)
{
    // Returning early for an equal value spares a settings write and, through the caller, a
    // refilter.
    if (value == flag)
        return false;
    flag = value;
    m_settings.setPrefixedValue(key, value);
    return true;
}

bool FiltersDBController::isMaskApplied(MaskParameterType key) const
{
    switch (key) {
    case MaskParameterType::CATEGORY:
        // Only the presence of an id counts, so category 0 is an applied mask too.
        return m_categoryMask.has_value();
    case MaskParameterType::FAVORITE:
        return m_favoriteMaskApplied;
    case MaskParameterType::RECENTLY_USED:
        return m_recentlyUsedMaskApplied;
    case MaskParameterType::SEARCH_TEXT:
        return !m_searchText.isEmpty();
    }
    // Reached only by a number outside the enum, since each enumerator returns above.
    warnWrongKey(key);
    return false;
}

void FiltersDBController::makeFavorite(int filterIndex)
{
    // The changed row is announced by the model, which is what gets the new star written to the
    // database.
    m_model.toggleFavorite(static_cast<std::size_t>(filterIndex));
}

void FiltersDBController::setLastUsingTime(int row)
{
    // Stored in whole seconds since the epoch. Any nonzero time makes the filter pass the
    // recently-used mask, because acceptsFilter takes 0 as never used.
    m_model.setLastUsingTime(row, QDateTime::currentSecsSinceEpoch());
}

void FiltersDBController::updateFiltersSelection(QMap<std::size_t, bool>& selection)
{
    m_model.updateFiltersSelection(selection);
}

int FiltersDBController::filtersCount() const
{
    // Counts the loaded filters, including those the masks hide.
    return m_model.rowCount();
}

std::optional<BasicInfo> FiltersDBController::findBasicInfo(const QString& engineKey) const
{
    const std::optional<int> row = rowWith(FiltersDBModel::EngineKeyRole, engineKey);
    if (!row)
        return std::nullopt;
    return m_model.index(*row, 0).data(FiltersDBModel::BasicInfoRole).value<BasicInfo>();
}

nlohmann::json FiltersDBController::presetParameters(const QString& engineKey, const QString& presetName) const
{
    const std::optional<int> row = rowWith(FiltersDBModel::EngineKeyRole, engineKey);
    if (!row)
        return nullptr;
    const auto* presets = m_model.index(*row, 0).data(FiltersDBModel::PresetsModelRole).value<FilterPresetsModel*>();
    // A default-constructed json is null, the same answer as for an unknown filter.
    return presets ? presets->getPresetParameters(presetName) : nlohmann::json();
}

BasicInfo FiltersDBController::basicInfoAt(int row) const
{
    if (row >= m_model.rowCount())
        return {};
    return m_model.index(row, 0).data(FiltersDBModel::BasicInfoRole).value<BasicInfo>();
}

// Takes a full preset reference, not a bare engine key; use findBasicInfo for the latter.
BasicInfo FiltersDBController::basicInfoByEngineKey(const QString& presetName) const
{
    const QString engineKey = ui::common::engineKeyFromFilterReference(presetName);
    // Stops here so that an empty key is not searched for and cannot match a filter whose own key
    // is empty.
    if (engineKey.isEmpty())
        return {};
    return findBasicInfo(engineKey).value_or(BasicInfo{});
}

QString FiltersDBController::filterNameById(int id) const
{
    const std::optional<int> row = rowWith(FiltersDBModel::IdRole, id);
    if (!row)
        return {};
    const auto* presets = m_model.index(*row, 0).data(FiltersDBModel::PresetsModelRole).value<FilterPresetsModel*>();
    if (!presets)
        return {};
    // Returns the preset's stored name, not the filter's name or the displayed one. Without a
    // default the index lies one past the last row, and its missing data turns into an empty
    // string.
    return presets->index(presets->defaultIndex(), 0).data(FilterPresetsModel::NameRole).toString();
}

// A search text overrides the other masks: while it is set, a filter is listed when its name or
// one of its presets' displayed names contains the text, even outside the chosen category. Without
// a text, the filter must pass all masks that are set.
bool FiltersDBController::acceptsFilter(const QModelIndex& source) const
{
    if (!m_searchText.isEmpty()) {
        if (source.data(FiltersDBModel::NameRole).toString().contains(m_searchText, Qt::CaseInsensitive))
            return true;
        const auto* presets = source.data(FiltersDBModel::PresetsModelRole).value<FilterPresetsModel*>();
        return presets && presets->anyPresetNameContains(m_searchText);
    }
    if (m_favoriteMaskApplied && !source.data(FiltersDBModel::IsFavoriteRole).toBool())
        return false;
    if (m_recentlyUsedMaskApplied && source.data(FiltersDBModel::LastUseTimeRole).toLongLong() == 0)
        return false;
    if (!m_categoryMask)
        return true;
    return source.data(FiltersDBModel::CategoryIdsRole).value<QList<int>>().contains(*m_categoryMask);
}

std::optional<int> FiltersDBController::rowWith(int role, const QVariant& value) const
{
    // match() needs a valid start index, and an empty model has no row 0 to offer.
    if (m_model.rowCount() == 0)
        return std::nullopt;
    // Starting at row 0 covers the whole list without wrapping, and the limit of 1 ends the search
    // at the first hit. Exact matching compares strings with regard to case.
    const QModelIndexList found = m_model.match(m_model.index(0, 0), role, value, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return std::nullopt;
    return found.front().row();
}

} // namespace ui::preset
