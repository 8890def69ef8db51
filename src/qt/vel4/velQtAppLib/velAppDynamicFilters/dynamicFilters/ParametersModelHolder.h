/*
 * Keeps the rows of one section as a vector of typed items and answers the list model from it.
 * Reading goes by role number into the type's list of getters; writing goes through policy classes
 * and then emits dataChanged on the owning model. The number of rows is fixed at construction, so
 * row insertions and removals are not signalled. The owner is held as a raw pointer and must
 * outlive the holder.
 */
#pragma once

#include "dynamicFilters/IParametersModelHolder.h"
#include "dynamicFilters/ParameterInfo.h"
#include "dynamicFilters/RolesAndGetters.h"

#include <QDebug>
#include <QJsonArray>
#include <functional>
#include <vector>

namespace ui::dynamicFilter {

// The rows of a section of one item type: reads them from the section's
// "parameters", answers the model's queries through the type's roles and
// announces every changed row on the model.
template <typename Info, typename Model, typename EngineSetter, typename Setter, typename Randomizer>
class ParametersModelHolder final : public IParametersModelHolder {
public:
    ParametersModelHolder(const ParameterInfoDependencies& dependencies, Model* owner, const QJsonArray& parameters,
                          const Orv::Dictionary& engineValues)
        : model(owner), rolesAndGetters(RolesAndGetters<Info>::get())
    {
        std::vector<Info> read;
        for (const QJsonValue parameter : parameters) {
            Info item = FromJson<Info>::get(parameter.toObject(), dependencies);
            // Stored engine values go over what the description gave; with an empty dictionary the
            // item stays as FromJson made it.
            if (!engineValues.Empty())
                Setter::set(item, engineValues);
            read.push_back(std::move(item));
        }
        items = std::move(read);
    }

    int rowCount() const override { return static_cast<int>(items.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A role below the first custom id goes negative and wraps to a huge unsigned number, so
        // one comparison rejects both ends: Qt::DisplayRole gives 0 - 257 = -257, far past the
        // last getter.
        const auto k = static_cast<unsigned>(role - (Qt::UserRole + 1));
        if (k >= rolesAndGetters.size() || static_cast<std::size_t>(index.row()) >= items.size())
            return {};
        return rolesAndGetters[k].second(items[static_cast<std::size_t>(index.row())]);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (std::size_t i = 0; i < rolesAndGetters.size(); ++i)
            names.insert(Qt::UserRole + 1 + static_cast<int>(i), QByteArray::fromStdString(rolesAndGetters[i].first));
        return names;
    }

    Orv::Dictionary getEngineValues() const override
    {
        Orv::Dictionary values;
        for (const Info& item : items)
            EngineSetter::set(values, item);
        return values;
    }

    void resetToDefault() override
    {
        // Signals row by row, unlike resetEngineValues(), which sends one signal for the whole
        // span.
        for (std::size_t row = 0; row < items.size(); ++row)
            updateElem(row, [](Info& item) { item.resetToDefault(); });
    }

    void resetEngineValues(const Orv::Dictionary& values) override
    {
        const Orv::Dictionary copy = values;
        updateAllElems([&copy](Info& item) { Setter::set(item, copy); });
    }

    void setValue(const std::uint64_t index, const QVariant& value) override
    {
        // The index is unsigned, so a -1 converted on the way in arrives huge and is refused here,
        // without a signal.
        if (index >= items.size()) {
            QMessageLogger("filter/dynamicFilters/ParametersModelHolder", 117, Q_FUNC_INFO).warning()
                << "Failed to update filter elem idx: " << index << "; out of range(count: " << items.size() << ")";
            return;
        }
        updateElem(static_cast<std::size_t>(index), [&value](Info& item) { Setter::set(item, value); });
    }

    void randomizeValues(random::Level level) override
    {
        for (std::size_t row = 0; row < items.size(); ++row)
            updateElem(row, [level](Info& item) { Randomizer::randomize(item, level); });
    }

    const std::vector<Info>& elems() const { return items; }

private:
    void updateElem(std::size_t row, const std::function<void(Info&)>& change)
    {
        // Change first, signal after: a view may read the row again while the signal is being
        // delivered. The empty role list means that every role may have changed. The row must
        // exist; callers check it.
        change(items[row]);
        const QModelIndex changed = model->index(static_cast<int>(row), 0);
        Q_EMIT model->dataChanged(changed, changed, {});
    }

    void updateAllElems(const std::function<void(Info&)>& change)
    {
        // Without rows the last index would be row -1, which names nothing.
        if (items.empty())
            return;
        for (Info& item : items)
            change(item);
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(static_cast<int>(items.size()) - 1, 0), {});
    }

    Model* model;
    RoleList<Info> rolesAndGetters;
    std::vector<Info> items;
};

} // namespace ui::dynamicFilter
