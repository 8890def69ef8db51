/*
 * Gives the values of a choice list labels that depend on the current measurement units. The units
 * controller's signal refreshes a cached units key, and data() joins that key with the row's value
 * to find the translation. Stored values are not touched by a change of units; only the label role
 * is answered here.
 */
#include "out_sharp/SettingRelatedStringModel.h"

#include "out_sharp/MeasurementUnitsController.h"

#include <QCoreApplication>
#include <QMetaEnum>

namespace ui::out_sharp {

namespace {

// Must equal the context in the list below: Qt finds a translation by context and text together,
// and returns the text itself when there is none.
constexpr const char* kContext = "ui::out_sharp::SettingRelatedStringModel";

// The labels are looked up by texts made at run time; listed here so that
// the catalogues keep them.
[[maybe_unused]] constexpr const char* kLabelSources[] = {
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Automatic"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Reading"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Mounted"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Large Mounted"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Banner"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Metric_Billboard"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Automatic"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Reading"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Mounted"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Large Mounted"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Banner"),
    QT_TRANSLATE_NOOP("ui::out_sharp::SettingRelatedStringModel", "Imperial_Billboard"),
};

QString keyOf(int units)
{
    // valueToKey returns null for a number outside the enum. The fallback then gives labels such
    // as "InvalidUnits_Mounted", which are not in the list above.
    const char* key = QMetaEnum::fromType<MeasurementUnitsController::MeasurementUnits>().valueToKey(units);
    return QString::fromLatin1(key ? key : "InvalidUnits");
}

} // namespace

// The key is read through the member, since the parameter has been moved from by then; this needs
// units declared before unitsKey. The controller must not be null, as it is dereferenced here.
SettingRelatedStringModel::SettingRelatedStringModel(const QString& name, const QStringList& values,
                                                     const QString& defaultValue, const QString& uiName,
                                                     std::shared_ptr<MeasurementUnitsController> units_,
                                                     QObject* parent)
    : VelCorrectionStringModel(name, values, defaultValue, uiName, parent), units(std::move(units_)),
      unitsKey(keyOf(units->measurementUnits()))
{
    connect(units.get(), &MeasurementUnitsController::measurementUnitsChanged, this,
            &SettingRelatedStringModel::onUnitsChanged);
}

QVariant SettingRelatedStringModel::data(const QModelIndex& index, int role) const
{
    if (role != Label)
        return VelCorrectionStringModel::data(index, role);
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // With the key "Metric" and the value "Large Mounted" the text looked up is "Metric_Large
    // Mounted".
    const QString text = QStringLiteral("%1_%2").arg(unitsKey, stringList().at(index.row()));
    return QCoreApplication::translate(kContext, text.toUtf8().constData());
}

void SettingRelatedStringModel::onUnitsChanged()
{
    // The key changes before the signal goes out, because views call data() in answer to it and
    // would otherwise get the old label again.
    unitsKey = keyOf(units->measurementUnits());
    const QModelIndex selected = index(selectedIndex(), 0);
    Q_EMIT dataChanged(selected, selected);
}

} // namespace ui::out_sharp
