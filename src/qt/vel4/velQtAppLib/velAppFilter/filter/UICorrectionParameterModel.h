#pragma once

#include "common/AbstractListModel.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class QQmlEngine;

// One entry of a user-interface-only model, in the order of its description.
struct UICorrectionParameterModelEntry {
    QString name;
    QVariant value; // text, or an integer
    bool specialUIbehavior = false;
    bool operator==(const UICorrectionParameterModelEntry& other) const = default;
};

// The read-only list of a correction-model entry marked "UImodel": the
// choices of a drop-down that only the views need (the border types).
class UICorrectionParameterModel
    : public ui::common::AbstractListModel<std::vector<UICorrectionParameterModelEntry>> {
    Q_OBJECT

public:
    using ModelData = UICorrectionParameterModelEntry;

    UICorrectionParameterModel();
    UICorrectionParameterModel(const QJsonObject& description, const QString& name);

    Q_INVOKABLE QString modelName() const { return name; }
    // Publishes the model as its name, first letter upper-cased, and "UIModel".
    void registerQMLProperties(QQmlEngine& engine);

private:
    QString name;
};

// The entries of the description's "parameters", in order; an entry without
// "uiname" is skipped with a debug line.
std::vector<UICorrectionParameterModel::ModelData> getUIModleInfo(const QJsonObject& description);
