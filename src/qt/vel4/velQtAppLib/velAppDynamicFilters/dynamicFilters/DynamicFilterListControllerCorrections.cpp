// The filter stack's share of the corrections, written and read back.
#include "dynamicFilters/DynamicFilterListController.h"

#include "preset/FiltersDBController.h"

#include "ValueToJson.h"

#include <QDebug>
#include <spdlog/spdlog.h>

namespace ui::filter {

namespace {
// Turns the filter stack into correction values and back. Going out, each row that holds a filter
// gives one dictionary in row order, and the active row travels apart from them in the UI
// parameters. Coming back, the array is parsed into records, the records replace the model's
// content, listeners hear which filters came or went, and the active row is set last, once the new
// rows exist.
constexpr const char* kActiveIndexKey = "DynamicFilterActiveIndex";
}

Orv::ValueArray DynamicFilterListController::getDictionaryArray(const QString& presetName, bool withClassicIds,
                                                                bool withV2Ids) const
{
    Orv::Dictionary preview;
    if (!presetName.isEmpty()) {
        const BasicInfo info = filtersDB ? filtersDB->basicInfoByEngineKey(presetName) : BasicInfo{};
        if (!info.engineKey.isEmpty()) {
            // A preset that throws or isn't a JSON object leaves preview empty, so the result is
            // the stack as it stands.
            try {
                vel::Json parameters = filtersDB->presetParameters(info.engineKey, presetName);
                if (parameters.is_object()) {
                    parameters["LocalParametersId"] = vel::Json::array({"1000000"});
                    preview.SetValueForKey(info.engineKey.toStdString(), vel::valueFromJsonNode(parameters));
                }
            } catch (const std::exception& error) {
                qWarning() << "No preset values for" << presetName << ":" << error.what();
            }
        } else {
            spdlog::warn("getDictionaryArray with unknown preset");
        }
    }
    Orv::ValueArray array;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The preview stands in for the active row only in the returned array; the model is
        // untouched. With three rows and activeRow 1 the result is row 0, preview, row 2.
        if (!preview.Empty() && row == activeRow) {
            array.Append(Orv::Value(preview));
            continue;
        }
        if (const auto filter = model.filterModel(row))
            array.Append(Orv::Value(filter->getEngineValues(withClassicIds, withV2Ids)));
    }
    // Covers the cases where the loop had no row to substitute: two rows with activeRow -1 give
    // three entries.
    if (!preview.Empty() && (model.rowCount() == 0 || activeRow < 0))
        array.Append(Orv::Value(preview));
    return array;
}

Orv::Dictionary DynamicFilterListController::getUIParams() const
{
    Orv::Dictionary params;
    // An empty stack writes no index, which setFilters reads as "keep the current active row".
    if (model.rowCount() > 0)
        params.SetValueForKey(kActiveIndexKey, Orv::Value(static_cast<std::int32_t>(activeRow)));
    return params;
}

std::vector<DynamicFiltersModel::Record>
DynamicFilterListController::parseDictionaryArray(const Orv::ValueArray& filters) const
{
    std::vector<DynamicFiltersModel::Record> records;
    // Checked up front because a single entry of another type rejects the whole array, while an
    // unknown engine key further down costs just its own entry.
    for (const Orv::Value& element : filters)
        if (!element.IsTypeEqual(Orv::Value::kDictionary))
            return {};
    // The limit counts accepted records, not entries: 16 entries with one unknown key still yield
    // 15 records and no warning.
    for (const Orv::Value& element : filters) {
        // Stored and pasted stacks keep to the stack's own limit: each filter
        // costs a pass over the image at every render.
        if (records.size() >= static_cast<std::size_t>(kMaxFilters)) {
            qWarning().nospace() << "The stored stack holds " << filters.Count() << " entries; only the first "
                                 << kMaxFilters << " filters are kept";
            break;
        }
        const Orv::Dictionary entry = element.AsDictionary();
        const auto keys = entry.GetKeys();
        if (keys.empty())
            continue; // nothing names a filter
        // The first key alone names the filter; further keys of the entry are ignored.
        const auto info = filtersDB ? filtersDB->findBasicInfo(QString::fromStdString(keys.front())) : std::nullopt;
        if (!info) {
            spdlog::error("Bad engineKey for ColorLumoFilter provided: {}", keys.front());
            continue;
        }
        records.emplace_back(entry.GetValueForKey(keys.front()).AsDictionary(), *info);
    }
    return records;
}

void DynamicFilterListController::setFilters(const Orv::ValueArray& filters, const Orv::Dictionary& uiParams)
{
    // An empty array takes the reset path and returns early, so uiParams is not read and no
    // selection change is sent from here.
    if (filters.Empty()) {
        reset();
        return;
    }
    // Must be taken before the model is refilled, since the selection below is the difference of
    // the two sets.
    const QSet<std::uint64_t> before = model.filterIndexes();
    model.setFilters(parseDictionaryArray(filters));
    const QSet<std::uint64_t> after = model.filterIndexes();
    // Holds changes only. Before {2, 5} and after {5, 7} gives 7 true and 2 false; 5 is left out.
    QMap<size_t, bool> selection;
    for (const auto index : after)
        if (!before.contains(index))
            selection.insert(static_cast<size_t>(index), true);
    for (const auto index : before)
        if (!after.contains(index))
            selection.insert(static_cast<size_t>(index), false);
    Q_EMIT selectedFiltersChanged(selection);
    const Orv::Value active = uiParams.GetValueForKey(kActiveIndexKey);
    bool ok = false;
    // A missing index keeps activeRow, and so does a stored value that doesn't convert to an
    // integer.
    const int row = active.IsValid() ? active.AsInt(&ok) : activeRow;
    // A reloaded row holds a new model: announce it even at the same row number.
    setActiveFilterIndex(ok || !active.IsValid() ? row : activeRow);
    updateRemoveFilterBlocked();
}

} // namespace ui::filter
