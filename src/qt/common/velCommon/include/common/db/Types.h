#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// Row records of the filter database and the enumerations kept in its columns.
namespace common::db {

// The value of every applicationId column; the same numbers as the type that
// each application's configuration reports, so callers convert by value.
enum class ApplicationType : int {
    Tamber = 0,
    DuvuroLumo = 1,
    ColorLumo = 2,
    ZozuraLumo = 3,
    HDRLumo = 4,
    Quell = 5,
    ZRTRPS = 6,
    ZRTOS = 7,
};

namespace category {
Q_NAMESPACE

// The source column of Categories.
enum Type { Vel = 0, Custom = 1 };
Q_ENUM_NS(Type)

// A row of Categories.
struct Data {
    int id = 0;
    QString name;
    bool isFavorite = false;
    bool isHidden = false;
    bool isPersonal = false;
    Type source = Vel;

    bool operator==(const Data&) const = default;
};

} // namespace category

namespace preset {
Q_NAMESPACE

// The source column of Presets.
enum Type { Vel = 0, Custom = 1, Imported = 2 };
Q_ENUM_NS(Type)

// A row of Presets with the ids of its categories; no id until it is stored.
struct Data {
    std::optional<int> id;
    std::int64_t lastUseTime = 0; // seconds since 1970-01-01 UTC, 0 when never used
    Type source = Vel;
    bool isFavorite = false;
    QString name;
    nlohmann::json dictionary;
    QList<int> categoryIds;

    bool operator==(const Data&) const = default;
};

} // namespace preset

namespace lastEdit {

// A row of LastEdits without its application.
struct Data {
    int id = 0;
    QDateTime creationDate;
    nlohmann::json dictionary;

    bool operator==(const Data&) const = default;
};

} // namespace lastEdit

namespace profile {

// A row of Profiles with the ids of its categories.
struct Data {
    int id = 0;
    QString path;
    bool isFavorite = false;
    QDateTime additionTime;
    QDateTime lastUseTime;
    QList<int> categoryIds;

    bool operator==(const Data&) const = default;
};

// A row of CategoriesProfiles.
struct CategoriesProfile {
    int categoryId = 0;
    int profileId = 0;

    bool operator==(const CategoriesProfile&) const = default;
};

} // namespace profile

namespace filter {

// Identity and description of one dynamic filter.
struct BasicInfo {
    int id = 0;
    QString name; // translated in the context "DynamicFilterName"
    QString engineKey;
    QJsonObject scheme;
    std::uint64_t index = 0; // position among the application's filters

    // The list models refresh rows by this; the database id is not compared.
    bool operator==(const BasicInfo& other) const
    {
        return name == other.name && engineKey == other.engineKey && scheme == other.scheme &&
               index == other.index;
    }
};

// One stored parameter set of a dynamic filter (a FilterParameters row).
struct PresetInfo {
    int id = 0;
    QString name;   // "FILTER[<engine key>]<stored name>"
    QString uiName; // translated in the context "DynamicFilterPresetName"
    nlohmann::json dictionary;
    bool isFavorite = false;
    bool isDefault = false;

    bool operator==(const PresetInfo& other) const { return name == other.name && uiName == other.uiName; }
};

// A row of DynamicFilters with its categories and parameter sets.
struct Info : BasicInfo {
    QList<int> categoryIds;
    bool isApplied = false; // state of the filter list, never stored
    bool isFavorite = false;
    std::vector<PresetInfo> presets;
    QString iconUrl;
    std::int64_t lastUseTime = 0;
};

} // namespace filter

// True when two rows have equal names.
template <typename Row>
bool isSameName(const Row& a, const Row& b)
{
    return a.name == b.name;
}

} // namespace common::db

Q_DECLARE_METATYPE(common::db::filter::BasicInfo)
