#pragma once

// A command object as the installation package hands it to setuptool:
// base64 of the object's compact JSON.
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace installer_test {

inline std::string b64(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64().toStdString();
}

} // namespace installer_test
