#pragma once

#include <QJsonObject>
#include <QString>

namespace ui::curve {

// The channel configuration that a dynamic filter's description names for its
// levels-and-curves editor ("app/res/correctionModels/LACParametes.json").
// Descriptions come from the filter database, which imports filters from
// elsewhere, so the name is looked up only among the correction models
// compiled into the program; any other name, and a file that is no JSON
// object, gives an empty object and a warning.
QJsonObject readLACConfiguration(const QString& name);

} // namespace ui::curve
