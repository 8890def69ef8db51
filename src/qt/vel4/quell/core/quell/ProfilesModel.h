#pragma once

#include "common/AbstractListModel.h"

#include <common/db/IController.h>
#include <common/db/Types.h>

#include <QDebug>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace ui::quell {

// The noise-profile rows of the filter database. Every change is sent to the
// database; the rows change only when the database's reload arrives.
class ProfilesModel : public ui::common::AbstractListModel<std::vector<::common::db::profile::Data>> {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles {
        PathRole = Qt::UserRole + 1,
        FileNameRole,
        IsFavoriteRole,
        LastUseTimeRole,
        AdditionTimeRole,
        CategoryIdsRole,
        IdRole,
    };
    Q_ENUM(Roles)

    ProfilesModel(const ::common::db::IController& database, QObject* parent = nullptr);

    // True when a write was sent; the row shows the value after the reload.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void updateModel();
    // False, sending nothing, when a row has exactly this path.
    bool add(const QString& path, const QList<int>& categoryIds, bool usedNow);
    void remove(const QModelIndex& index);
    void categoryDeleted(int categoryId);
    void copyCategoryProfiles(int sourceCategoryId, int targetCategoryId);
    void convertVel6QuellProfilesToVel7(const QList<int>& categoryIds);
    bool containsPath(const QString& path) const;

Q_SIGNALS:
    void countChanged();

private:
    void onProfilesReceived(std::optional<std::vector<::common::db::profile::Data>>&& profiles);
    void sendUpdate(const ::common::db::profile::Data& profile, bool reload);

    const ::common::db::IController& database;
};

// Sets field from value when role is the field's role, the value converts
// and differs; true when it did.
template <typename Field>
bool assignIfNotEqualAndCorrectRole(Field& field, const QVariant& value, int role, int fieldRole)
{
    if (role != fieldRole)
        return false;
    if (!value.canConvert<Field>()) {
        QString printed;
        QDebug(&printed) << value;
        qWarning().noquote() << "Trying to set wrong type for role=" + QString::number(role) + "; value=" + printed;
        return false;
    }
    const Field converted = value.value<Field>();
    if (converted == field)
        return false;
    field = converted;
    return true;
}

} // namespace ui::quell
