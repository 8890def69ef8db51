/*
 * Abstract interface through which one section's parameter items are shown, edited, reset,
 * randomized and exchanged as engine values, whatever their record type.
 */
#pragma once

#include "dynamicFilters/Random.h"

#include <orv/Value.h>

#include <QByteArray>
#include <QHash>
#include <QModelIndex>
#include <QVariant>
#include <cstdint>

namespace ui::dynamicFilter {

// The rows of one section and what depends on their item type.
class IParametersModelHolder {
public:
    // Virtual so that deleting a holder through this interface runs the derived destructor.
    virtual ~IParametersModelHolder() = default;
    virtual int rowCount() const = 0;
    virtual QVariant data(const QModelIndex& index, int role) const = 0;
    virtual QHash<int, QByteArray> roleNames() const = 0;
    virtual Orv::Dictionary getEngineValues() const = 0;
    virtual void resetToDefault() = 0;
    virtual void resetEngineValues(const Orv::Dictionary& values) = 0;
    virtual void setValue(const std::uint64_t index, const QVariant& value) = 0;
    virtual void randomizeValues(random::Level level) = 0;
};

} // namespace ui::dynamicFilter
