#pragma once

#include <common/db/Types.h>
#include <orv/Value.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace ui::preset {

// One whole-correction preset of the running application: a named
// corrections dictionary with its kind, database identity, categories and
// last use. The kinds are shared with the database's source column, the list
// models' type roles and the thumbnail ids of the image providers.
class Preset {
    Q_GADGET

public:
    enum Type { DEFAULT = 0, CUSTOM = 1, IMPORTED = 2, FILTER = 3, LAST_EDIT = 4, INVALID = 5 };
    Q_ENUM(Type)

    // A preset not stored yet: display name = name, no id, never used.
    Preset(const QString& name, const Orv::Dictionary& parameters, Type type, const QList<int>& categoryIds);
    Preset(const Preset&) = default;
    Preset(Preset&&) noexcept = default;
    Preset& operator=(const Preset&) = default;
    Preset& operator=(Preset&&) noexcept = default;
    ~Preset() = default;

    // Shipped presets show their name translated; the row's type is not checked.
    static Preset fromDbData(const ::common::db::preset::Data& row);
    ::common::db::preset::Data toDbData() const;

    // The list model and the database find presets by name alone.
    bool operator==(const Preset& other) const { return name == other.name; }

    QString name;
    QString uiName;
    Orv::Dictionary parameters;
    bool isFavorite = false;
    std::optional<int> id;
    int type = INVALID;
    QList<int> categoryIds;
    qint64 lastUseTime = 0; // seconds since 1970-01-01 UTC, 0 when never used

private:
    Preset() = default;
};

} // namespace ui::preset
