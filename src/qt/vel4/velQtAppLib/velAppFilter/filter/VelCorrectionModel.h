#pragma once

#include "filter/VelParameterInfo.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Adjusters of linked parameters by group name: given the model's engine
// values and the name of the changed parameter, the group's new values.
using SpecialParameterHandlers =
    std::map<QString, std::function<Orv::Dictionary(const Orv::Dictionary& values, const QString& changed)>>;

// The sliders of one correction-model group and its switch. Values are kept
// in the engine's range; the views see them in the range the sliders show.
class VelCorrectionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool correctionEnabled READ correctionEnabled NOTIFY correctionEnabledChanged)

public:
    enum Role {
        CurrentValue = 257,
        Name,
        UIName,
        HistoryName, // the UI name, for the history's texts; no role name
        MinValue,
        MaxValue,
        DefaultValue,
        Units,
        SeparatorOnTop,
        GroupTitle,
        Colored,
        LeftLabel,
        RightLabel,
        BackgroundImage,
        DecimalFormat,
        NeutralPositionValue,
    };

    // groupKey: when not empty, getParameters nests the values under it.
    VelCorrectionModel(const std::vector<VelParameterInfo>& parameters, const QString& enableKey,
                       const QString& name, bool defaultEnabled, bool invertEnableKey,
                       const SpecialParameterHandlers* specialParameterHandlers, const QString& groupKey,
                       const QString& enableGroupTitle);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString modelName() const { return name; }
    QString enableGroupTitle() const { return groupTitle; }
    bool correctionEnabled() const { return enabled; }
    void setCorrectionEnabled(bool enabled);
    void resetDefaultEnabledState();

    // A value in the slider's range, clamped to the engine's.
    void setFloatData(int row, double value);
    // The switch and the values of an engine dictionary; values outside the
    // engine's range are clamped, values that are not numbers left out.
    void setParameters(const Orv::IReadableDictionary& dictionary);
    Orv::Dictionary getParameters() const;
    void resetToDefaults();
    void refreshAll();
    bool hasDefaultValues() const;
    bool hasDefaultValuesWithLA() const;
    void applyDefaultValuesWithLA();

    void setValueRange(int row, const VelParameterInfo::Interval& uiRange, const VelParameterInfo::Interval& engineRange);
    void setDefaultValue(int row, float value);
    void setLabels(int row, const QString& left, const QString& right);
    void setBackgroundImage(int row, const QString& image);

Q_SIGNALS:
    void correctionEnabledChanged();

private:
    const VelParameterInfo* parameterAt(int row) const;
    double storedValue(const VelParameterInfo& parameter) const;
    void setDefaults();
    void applyLinkedGroup(const VelParameterInfo& changed, int& firstRow, int& lastRow);

    std::map<int, VelParameterInfo> parameters;
    Orv::Dictionary values;
    QString name;
    std::string groupKey;
    std::string enableKey;
    QString groupTitle;
    bool defaultEnabled = true;
    bool invertEnableKey = false;
    bool enabled = true;
    const SpecialParameterHandlers* specialParameterHandlers = nullptr;
};
