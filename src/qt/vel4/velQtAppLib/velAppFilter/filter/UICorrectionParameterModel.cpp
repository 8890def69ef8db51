/*
 * Turns the "parameters" of a JSON description into rows and offers them to QML as a list model.
 * getUIModleInfo() does the parsing, the default constructor sets up the roles, and the
 * constructor with a description uses both. That constructor also sets the name from which
 * registerQMLProperties() forms the context property.
 */
#include "filter/UICorrectionParameterModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

const QString kUiModelParametersKey = QStringLiteral("parameters");
const QString kUiModelNameKey = QStringLiteral("uiname");
const QString kUiModelDefaultValueKey = QStringLiteral("defaultValue");
const QString kUiModelSpecialBehaviorKey = QStringLiteral("specialUIbehavior");

} // namespace

std::vector<UICorrectionParameterModel::ModelData> getUIModleInfo(const QJsonObject& description)
{
    std::vector<UICorrectionParameterModel::ModelData> entries;
    for (const QJsonValue element : description.value(kUiModelParametersKey).toArray()) {
        const QJsonObject entry = element.toObject();
        const QString name = entry.value(kUiModelNameKey).toString();
        // A missing "uiname", or one that is not a string, comes back as a null text.
        if (name.isNull()) {
            qDebug().noquote() << "Failed to readout parameter from config value [" +
                                      QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)) +
                                      "] skipping it";
            continue;
        }
        const QJsonValue value = entry.value(kUiModelDefaultValueKey);
        // A text stays a text and everything else becomes an integer: 3 stays 3, while a missing
        // value, true or 2.5 gives 0.
        entries.push_back({name, value.isString() ? QVariant(value.toString()) : QVariant(value.toInt(0)),
                           entry.value(kUiModelSpecialBehaviorKey).toBool(false)});
    }
    return entries;
}

UICorrectionParameterModel::UICorrectionParameterModel()
{
    roles = {
        {"engineKey", [](const ModelData& row) { return QVariant(row.name); }},
        {"label",
         [](const ModelData& row) {
             // The same name is the engine key and the source text of the label, so changing it in
             // the description also changes which translation is found.
             return QVariant(QCoreApplication::translate("UICorrectionParameterModel", row.name.toUtf8().constData()));
         }},
        {"value", [](const ModelData& row) { return row.value; }},
        {"specialUIbehavior", [](const ModelData& row) { return QVariant(row.specialUIbehavior); }},
    };
}

UICorrectionParameterModel::UICorrectionParameterModel(const QJsonObject& description, const QString& name_)
    : UICorrectionParameterModel()
{
    assign(getUIModleInfo(description));
    name = name_;
}

void UICorrectionParameterModel::registerQMLProperties(QQmlEngine& engine)
{
    // A model named "borderType" is published as "BorderTypeUIModel".
    QString property = name + QStringLiteral("UIModel");
    if (!property.isEmpty())
        property[0] = property[0].toUpper();
    // The context does not take ownership of the model, so the model has to outlive its use by the
    // engine.
    engine.rootContext()->setContextProperty(property, this);
}
