#pragma once

#include "filter/VelCorrectionStringModel.h"

#include <memory>

namespace ui::out_sharp {

class MeasurementUnitsController;

// A choice list whose labels follow the measurement units (the viewing
// distances: "Up to 60 cm" or "Up to 2'").
class SettingRelatedStringModel : public VelCorrectionStringModel {
    Q_OBJECT

public:
    SettingRelatedStringModel(const QString& name, const QStringList& values, const QString& defaultValue,
                              const QString& uiName, std::shared_ptr<MeasurementUnitsController> units,
                              QObject* parent = nullptr);

    // The label is "<units key>_<value>" translated; the rest is the base's.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void onUnitsChanged();

    std::shared_ptr<MeasurementUnitsController> units;
    QString unitsKey;
};

} // namespace ui::out_sharp
