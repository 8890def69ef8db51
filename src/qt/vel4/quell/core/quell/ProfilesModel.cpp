#include "quell/ProfilesModel.h"

#include "common/ApplicationConfiguration.h"
#include "common/DBUtils.h"

#include <common/db/DbMigration.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace ui::quell {

using ::common::db::profile::Data;

namespace {

void reportFailure(bool stored)
{
    if (!stored)
        ui::common::db::showDatabaseErrorMessage();
}

} // namespace

ProfilesModel::ProfilesModel(const ::common::db::IController& database, QObject* parent)
    : AbstractListModel(parent), database(database)
{
    roles = {
        {"path", [](const Data& p) { return QVariant(p.path); }},
        {"fileName", [](const Data& p) { return QVariant(QFileInfo(p.path).baseName()); }},
        {"isFavorite", [](const Data& p) { return QVariant(p.isFavorite); }},
        {"lastUseTime", [](const Data& p) { return QVariant(p.lastUseTime); }},
        {"additionTime", [](const Data& p) { return QVariant(p.additionTime); }},
        {"categoryIds", [](const Data& p) { return QVariant::fromValue(p.categoryIds); }},
        {"id", [](const Data& p) { return QVariant(p.id); }},
    };
    updateModel();
}

bool ProfilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    Data copy = elements[index.row()];
    const bool changed = assignIfNotEqualAndCorrectRole(copy.isFavorite, value, role, IsFavoriteRole) ||
                         assignIfNotEqualAndCorrectRole(copy.lastUseTime, value, role, LastUseTimeRole) ||
                         assignIfNotEqualAndCorrectRole(copy.categoryIds, value, role, CategoryIdsRole);
    if (!changed)
        return false;
    sendUpdate(copy, true);
    return true;
}

void ProfilesModel::updateModel()
{
    database.profiles(this, [this](std::optional<std::vector<Data>>&& profiles) {
        onProfilesReceived(std::move(profiles));
    });
}

void ProfilesModel::onProfilesReceived(std::optional<std::vector<Data>>&& profiles)
{
    const bool countChanging = profiles ? profiles->size() != elements.size() : !elements.empty();
    if (profiles) {
        assign(*profiles);
    } else {
        qWarning() << "failed to receive profiles info";
        assign({});
    }
    if (countChanging)
        Q_EMIT countChanged();
}

bool ProfilesModel::add(const QString& path, const QList<int>& categoryIds, bool usedNow)
{
    if (containsPath(path))
        return false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime lastUse = usedNow ? now : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    database.addProfile(this, Data{0, path, false, now, lastUse, categoryIds}, [this](std::optional<int> id) {
        if (id)
            updateModel();
        else
            ui::common::db::showDatabaseErrorMessage();
    });
    return true;
}

void ProfilesModel::remove(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount()) {
        qWarning() << "Index to remove not in model range";
        return;
    }
    database.removeProfile(this, data(index, IdRole).toInt(), [this](bool removed) {
        if (removed)
            updateModel();
        else
            ui::common::db::showDatabaseErrorMessage();
    });
}

void ProfilesModel::categoryDeleted(int categoryId)
{
    updateAllElems([categoryId](Data& profile) { profile.categoryIds.removeAll(categoryId); });
}

void ProfilesModel::copyCategoryProfiles(int sourceCategoryId, int targetCategoryId)
{
    for (const Data& profile : elements) {
        if (!profile.categoryIds.contains(sourceCategoryId) || profile.categoryIds.contains(targetCategoryId))
            continue;
        Data copy = profile;
        copy.categoryIds.append(targetCategoryId);
        sendUpdate(copy, false);
    }
    // The database answers in the order asked, so this read sees every update.
    updateModel();
}

void ProfilesModel::convertVel6QuellProfilesToVel7(const QList<int>& categoryIds)
{
    const auto type =
        static_cast<::common::db::ApplicationType>(ui::common::ApplicationConfiguration::instance().type());
    if (database.isApplicationLaunched(type)) {
        qDebug() << "Profiles already converted";
        return;
    }
    const QString folder = QString::fromStdString(
        vuz::toUtf8(vuz::getVelPluginDataLocation("Vel 6 Quell", vuz::PluginVersion::V3)));
    // Until the application is recorded as launched every start imports again:
    // paths listed already are left out, whatever the model shows so far.
    database.profiles(this, [this, folder, categoryIds](std::optional<std::vector<Data>>&& stored) {
        QSet<QString> paths;
        for (const Data& row : stored.value_or(std::vector<Data>{}))
            paths.insert(row.path);
        ::common::db::convertVel6QuellProfilesToVel7(
            database, this, folder, categoryIds, [this] { updateModel(); },
            [paths](const QString& path) { return paths.contains(path); });
    });
}

bool ProfilesModel::containsPath(const QString& path) const
{
    return std::any_of(elements.begin(), elements.end(), [&path](const Data& p) { return p.path == path; });
}

void ProfilesModel::sendUpdate(const Data& profile, bool reload)
{
    database.updateProfile(this, profile, [this, reload](bool stored) {
        if (stored && reload)
            updateModel();
        reportFailure(stored);
    });
}

} // namespace ui::quell
