/*
 * Gives QML three kinds of editable setting with one shared life cycle. QML reads and writes the
 * current value through the properties, while Settings calls the overrides of IPropertyController
 * on all registered controllers together. The "Changed" signals follow unsaved edits, and the
 * "Confirmed" signals tell receivers that should act only on committed values.
 */
#pragma once

#include "settings/IPropertyController.h"
#include "settings/SettingsPropertyModel.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace ui::settings {

// A choice among the rows of a list; stores the row number.
class SettingsPropertyController : public QObject, public IPropertyController {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QAbstractListModel* model READ model NOTIFY modelChanged)

public:
    // Takes over the model. The default row is not checked against it, and the store is not read
    // before load, so a new controller shows the default.
    SettingsPropertyController(Settings& owner, std::unique_ptr<SettingsPropertyModel> model, int defaultIndex,
                               QString key, bool resettable, QObject* parent = nullptr);

    int currentIndex() const { return current; }
    // Any row the model has, also the current one; other rows are ignored.
    void setCurrentIndex(int row);
    // The model stays owned by the controller; the pointer must not be deleted or kept beyond it.
    QAbstractListModel* model() const { return rowModel.get(); }
    // The "value" of the current row; invalid when there is no such row.
    QVariant currentValue() const;
    void setCurrentValue(const QVariant& value);

    void save() override;
    void load() override;
    void confirm() override;
    void revert() override;
    void resetToDefault() override;

Q_SIGNALS:
    // Sent by confirm and by a load that found a usable row.
    void currentIndexConfirmed(int index, QVariant value);
    void currentIndexChanged(int currentIndex);
    void modelChanged();

private:
    bool hasRow(int row) const;
    QVariant valueOf(int row) const;

    std::unique_ptr<SettingsPropertyModel> rowModel;
    QString key;
    // The row on display; it reaches the store only through save.
    int current;
    // The row that revert returns to.
    int confirmed;
    int defaultIndex;
    // When false, resetToDefault does nothing, so a reset of the whole group passes this setting
    // by.
    bool resettable;
};

// A switch.
class ConfigBoolPropertyController : public QObject, public IPropertyController {
    Q_OBJECT
    Q_PROPERTY(bool currentValue READ currentValue WRITE setCurrentValue NOTIFY currentValueChanged)

public:
    // Reads the store at once through the owner, so the owner must already be able to answer
    // value().
    ConfigBoolPropertyController(Settings& owner, QString key, bool resettable, bool defaultValue,
                                 QObject* parent = nullptr);

    bool currentValue() const { return current; }
    void setCurrentValue(bool value);

    void save() override;
    void load() override;
    void confirm() override;
    void revert() override;
    void resetToDefault() override;

Q_SIGNALS:
    // Sent by confirm, also for an unchanged value, but not by load.
    void currentValueConfirmed(bool currentValue);
    void currentValueChanged(bool currentValue);

private:
    // Must stay declared before current, whose initializer looks this key up in the store; members
    // are initialized in order of declaration.
    QString key;
    bool resettable;
    bool defaultValue;
    bool current;
    bool confirmed;
};

// Any stored value.
class ConfigQVariantPropertyController : public QObject, public IPropertyController {
    Q_OBJECT
    Q_PROPERTY(QVariant currentValue READ currentValue WRITE setCurrentValue NOTIFY currentValueChanged)

public:
    ConfigQVariantPropertyController(Settings& owner, QString key, bool resettable, QVariant defaultValue,
                                     QObject* parent = nullptr);

    QVariant currentValue() const { return current; }
    void setCurrentValue(const QVariant& value);

    void save() override;
    void load() override;
    void confirm() override;
    void revert() override;
    void resetToDefault() override;

Q_SIGNALS:
    void currentValueConfirmed(QVariant currentValue);
    void currentValueChanged(QVariant currentValue);

private:
    QString key;
    bool resettable;
    // Has to come before current as well: the constructor moves the argument in here and then uses
    // this member as the fallback for the stored value.
    QVariant defaultValue;
    QVariant current;
    QVariant confirmed;
};

} // namespace ui::settings
