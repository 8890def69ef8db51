/*
 * Implements the edit cycle behind the settings window for list choices, switches and free values.
 * An edit or a reset touches only the current value and signals it; confirm makes that the
 * confirmed value, and revert goes back to the confirmed one. Save writes the current value
 * through the owning Settings but does not confirm it, so a commit needs both calls, as
 * Settings::saveSettings makes them. A load that takes a value sets both, so a revert straight
 * after it changes nothing.
 */
#include "settings/PropertyControllers.h"

#include "settings/Settings.h"

namespace ui::settings {

// --- SettingsPropertyController

SettingsPropertyController::SettingsPropertyController(Settings& owner_, std::unique_ptr<SettingsPropertyModel> model,
                                                       int defaultIndex_, QString key_, bool resettable_,
                                                       QObject* parent)
    : QObject(parent), IPropertyController(owner_), rowModel(std::move(model)), key(std::move(key_)),
      current(defaultIndex_), confirmed(defaultIndex_), defaultIndex(defaultIndex_), resettable(resettable_)
{
}

bool SettingsPropertyController::hasRow(int row) const
{
    // Guards edits and stored rows alike: with 3 rows, 0 to 2 pass, while -1 and 3 do not.
    return row >= 0 && row < rowModel->rowCount();
}

QVariant SettingsPropertyController::valueOf(int row) const
{
    return rowModel->data(rowModel->index(row, 0), SettingsPropertyModel::ValueRole);
}

void SettingsPropertyController::setCurrentIndex(int row)
{
    if (!hasRow(row))
        return;
    current = row;
    Q_EMIT currentIndexChanged(row);
}

QVariant SettingsPropertyController::currentValue() const
{
    return valueOf(current);
}

// Compares every row without stopping at a match: of several equal rows the last one ends up
// current, with a signal for each. A value that no row has leaves the choice alone.
void SettingsPropertyController::setCurrentValue(const QVariant& value)
{
    for (int row = 0; row < rowModel->rowCount(); ++row) {
        if (valueOf(row) == value)
            setCurrentIndex(row);
    }
}

void SettingsPropertyController::save()
{
    // The row number is stored, not the row's value, so inserting or reordering rows changes what
    // an already stored choice means.
    owner->setValue(key, current);
}

void SettingsPropertyController::load()
{
    // A stored text that is no number is no row either: it keeps the default.
    bool readable = false;
    // A missing key reads as -1, a proper number that hasRow then refuses, so current and
    // confirmed both stay as they were.
    const int row = owner->value(key, -1).toInt(&readable);
    if (!readable || !hasRow(row))
        return;
    confirmed = current = row;
    Q_EMIT currentIndexChanged(row);
    Q_EMIT currentIndexConfirmed(row, valueOf(row));
}

void SettingsPropertyController::confirm()
{
    confirmed = current;
    // Sent even when the row did not change; the value is invalid if current is no row of the
    // model.
    Q_EMIT currentIndexConfirmed(current, valueOf(current));
}

void SettingsPropertyController::revert()
{
    if (confirmed == current)
        return;
    current = confirmed;
    Q_EMIT currentIndexChanged(current);
}

void SettingsPropertyController::resetToDefault()
{
    if (!resettable || current == defaultIndex)
        return;
    current = defaultIndex;
    Q_EMIT currentIndexChanged(current);
}

// --- ConfigBoolPropertyController

ConfigBoolPropertyController::ConfigBoolPropertyController(Settings& owner_, QString key_, bool resettable_,
                                                           bool defaultValue_, QObject* parent)
    : QObject(parent), IPropertyController(owner_), key(std::move(key_)), resettable(resettable_),
      defaultValue(defaultValue_), current(owner_.value(key, defaultValue_).toBool()), confirmed(current)
{
}

void ConfigBoolPropertyController::setCurrentValue(bool value)
{
    // Ending here for an equal value keeps a two-way binding from signalling back and forth.
    if (value == current)
        return;
    current = value;
    Q_EMIT currentValueChanged(current);
}

void ConfigBoolPropertyController::save()
{
    owner->setValue(key, current);
}

void ConfigBoolPropertyController::load()
{
    // A missing key gives the default again. Both values are set without a signal.
    confirmed = current = owner->value(key, defaultValue).toBool();
}

void ConfigBoolPropertyController::confirm()
{
    confirmed = current;
    Q_EMIT currentValueConfirmed(current);
}

void ConfigBoolPropertyController::revert()
{
    // The comparison is with the value in memory; the store is not read again.
    if (confirmed == current)
        return;
    current = confirmed;
    Q_EMIT currentValueChanged(current);
}

void ConfigBoolPropertyController::resetToDefault()
{
    // Only current changes: with default false and confirmed true, a reset shows false, and a
    // revert before the next confirm brings true back.
    if (!resettable || current == defaultValue)
        return;
    current = defaultValue;
    Q_EMIT currentValueChanged(current);
}

// --- ConfigQVariantPropertyController

ConfigQVariantPropertyController::ConfigQVariantPropertyController(Settings& owner_, QString key_, bool resettable_,
                                                                   QVariant defaultValue_, QObject* parent)
    : QObject(parent), IPropertyController(owner_), key(std::move(key_)), resettable(resettable_),
      defaultValue(std::move(defaultValue_)), current(owner_.value(key, defaultValue)), confirmed(current)
{
}

void ConfigQVariantPropertyController::setCurrentValue(const QVariant& value)
{
    if (value == current)
        return;
    current = value;
    Q_EMIT currentValueChanged(current);
}

void ConfigQVariantPropertyController::save()
{
    owner->setValue(key, current);
}

void ConfigQVariantPropertyController::load()
{
    confirmed = current = owner->value(key, defaultValue);
}

void ConfigQVariantPropertyController::confirm()
{
    confirmed = current;
    Q_EMIT currentValueConfirmed(confirmed);
}

void ConfigQVariantPropertyController::revert()
{
    if (confirmed == current)
        return;
    current = confirmed;
    Q_EMIT currentValueChanged(current);
}

void ConfigQVariantPropertyController::resetToDefault()
{
    if (!resettable || current == defaultValue)
        return;
    current = defaultValue;
    Q_EMIT currentValueChanged(current);
}

} // namespace ui::settings
