#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace descriptions_test {

// A fixture written in the test; a typo in it fails the test at once.
inline QJsonObject parse(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << json;
    return document.object();
}

// The names of a map of models.
template <typename Map>
std::set<std::string> keysOf(const Map& map)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : map)
        keys.insert(key.toStdString());
    return keys;
}

} // namespace descriptions_test
