// Favourites and last edits of the palette's sections.
#include "wrappers/KestrelController.h"

#include <common/db/Controller.h>

#include <QDebug>
#include <QSettings>

#include <algorithm>
#include <exception>
#include <settings/SettingsFiles.h>
#include <settings/SizedChange.h>

namespace wrappers {
namespace {

// The two toggle names are keys in the default user settings, inside a group named by the
// section's caption. kLastFilterId is a key of the last-edit file, where it stands beside keys
// made of decimal field ids and so cannot collide with one.
constexpr const char* kFavoriteFilters = "favorite_filters";
constexpr const char* kFavoritePresets = "favorite_presets";
constexpr const char* kLastFilterId = "LastFilterId";

// A caption or event name as one settings group: the settings store reads
// "/" and "\" as group separators, so they (and the escape itself) are
// written as %2F, %5C and %25. Names without them are written unchanged.
QString groupName(const QString& text)
{
    QString group;
    for (QChar c : text) {
        // The escape character has to be escaped too, or a name that already contains "%2F" would
        // be read back with a "/". For example, "A/B%" is written as "A%2FB%25" and fromGroupName
        // restores it.
        if (c == QLatin1Char('%'))
            group += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            group += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            group += QLatin1String("%5C");
        else
            group += c;
    }
    return group;
}

QString fromGroupName(const QString& group)
{
    QString text;
    for (qsizetype i = 0; i < group.size(); ++i) {
        // One pass from left to right, so decoded text is not decoded again: "%252F" gives "%" and
        // then the plain characters "2F", not "/". Near the end the view is shorter than three
        // characters and matches no escape, so a trailing "%2" is copied as it stands.
        const QStringView rest = QStringView(group).mid(i, 3);
        if (rest == QLatin1String("%25")) {
            text += QLatin1Char('%');
            // Together with the loop's own increment this steps over the three characters of the
            // escape.
            i += 2;
        } else if (rest.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            text += QLatin1Char('/');
            i += 2;
        } else if (rest.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            text += QLatin1Char('\\');
            i += 2;
        } else {
            text += group[i];
        }
    }
    return text;
}

// A field value as stored: the bytes as they are; a value written as text
// by an earlier palette as its UTF-8 bytes.
QByteArray storedBytes(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
}

} // namespace

bool KestrelController::favoriteTabState(int filterSection, bool favoriteFilterSection) const
{
    // An index out of range answers true, the same as a section whose toggle has not been stored
    // yet.
    if (filterSection < 0 || filterSection >= int(m_sections.size()))
        return true;
    const auto toggles = settings::openDefaultUserSettings();
    // The caption is used here without groupName, as in the write in UpdateFavoritesTab; both must
    // form the group in the same way or stored toggles are no longer found.
    toggles->beginGroup(m_sections[std::size_t(filterSection)]->caption);
    return toggles->value(QLatin1String(favoriteFilterSection ? kFavoriteFilters : kFavoritePresets), true).toBool();
}

void KestrelController::UpdateFavoritesTab(int section)
{
    // Reads the stored toggles and hands them on, which also writes them back: after a refresh of
    // an initialized section, a toggle that was absent is stored as true.
    UpdateFavoritesTab(section, favoriteTabState(section, true), favoriteTabState(section, false));
}

void KestrelController::UpdateFavoritesTab(int section, bool filters, bool recipes)
{
    if (section < 0 || section >= int(m_sections.size()))
        return;
    FilterDescriptionList& list = *m_sections[std::size_t(section)];
    // A section without tab names or application id keeps its toggles and favourites as they are,
    // and no signal is sent.
    if (list.tabNames.isEmpty() || list.applicationId == -1) {
        qInfo() << "Section not initialized properly. Skipping update of favorites tab.";
        return;
    }
    {
        const auto toggles = settings::openDefaultUserSettings();
        toggles->beginGroup(list.caption);
        toggles->setValue(QLatin1String(kFavoriteFilters), filters);
        toggles->setValue(QLatin1String(kFavoritePresets), recipes);
    }
    list.favorites.clear();
    const auto application = static_cast<common::db::ApplicationType>(list.applicationId);
    const std::set<std::string> presets = m_database->presetNames(application, true);
    const std::vector<std::pair<std::string, std::string>> favoriteFilters = m_database->filterNames(application, true);
    // Each favourite's second part is a descriptor: a prefix, "@" and a key. Presets take the last
    // description name and filters the first, so with names "F" and "P" the preset "Soft" becomes
    // "P@Soft" and a filter with engine key "k1" becomes "F@k1".
    const QString presetPrefix = list.descNames.isEmpty() ? QString() : list.descNames.last();
    const QString filterPrefix = list.descNames.isEmpty() ? QString() : list.descNames.first();
    if (recipes) {
        for (const std::string& name : presets)
            list.favorites.emplace_back(tr(name.c_str()), presetPrefix + QLatin1Char('@') + QString::fromStdString(name));
    }
    if (filters) {
        for (const auto& [name, engineKey] : favoriteFilters)
            list.favorites.emplace_back(tr(name.c_str()),
                                        filterPrefix + QLatin1Char('@') + QString::fromStdString(engineKey));
    }
    // Sorting by the translated caption mixes presets and filters. As the sort is stable, a preset
    // stays ahead of a filter with the same caption.
    std::stable_sort(list.favorites.begin(), list.favorites.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Counts what the database holds, whatever the toggles say: with three presets, two filters
    // and both toggles off, the list is empty but the number is 5.
    list.numFavorites = std::uint32_t(presets.size() + favoriteFilters.size());
    Q_EMIT favoriteTabUpdated(section);
}

// Gives a text only when the size limit refuses the edit. An unusable section or a caught
// exception is logged and gives an empty string, as success does.
QString KestrelController::saveLastEditSettings(QSettings& file, int section, const orv::vel3::rpc::LastEditData& data)
{
    try {
        // The first filter must exist because its idString names the section's subgroup in the
        // file.
        if (section < 0 || section >= int(m_sections.size()) || m_sections[std::size_t(section)]->filters.empty() ||
            !m_sections[std::size_t(section)]->filters.front()) {
            qDebug() << "Failed to write last edit config for section" << section;
            return {};
        }
        FilterDescriptionList& list = *m_sections[std::size_t(section)];
        // Each byte takes at least one in the file: a larger edit needs no trial.
        qint64 bytes = 0;
        for (const auto& field : data.data())
            bytes += qint64(field.value().size());
        // Read once, so that the file and the section in memory get the same index even if a
        // launch changes it meanwhile.
        const int lastFilterId = m_lastLaunchedFilterIndex.load();
        // Starts as the plain byte count because an edit that is too large by itself skips
        // changeWithinSizeLimit, and the refusal below still needs a size to report.
        qint64 fileSize = bytes;
        const bool kept =
            bytes <= settings::maxSettingsFileBytes() &&
            settings::changeWithinSizeLimit(
                file,
                [&](QSettings& store) {
                    // The change goes through the store passed in, not through the captured file,
                    // and must leave it in the group where it began; hence the two endGroup calls.
                    store.beginGroup(groupName(list.caption));
                    store.beginGroup(groupName(list.filters.front()->idString));
                    // The fields of an earlier run must not come back with this one.
                    store.remove(QString());
                    for (const auto& field : data.data())
                        store.setValue(QString::number(field.id()), QByteArray::fromStdString(field.value()));
                    store.setValue(QLatin1String(kLastFilterId), lastFilterId);
                    store.endGroup();
                    store.endGroup();
                },
                &fileSize);
        if (!kept) {
            const QString refusal = QStringLiteral("the last edit of %1 is not kept: with its %2 bytes the last-edit "
                                                   "file would take %3 bytes, more than the %4 it may hold; the "
                                                   "last edits before it are kept")
                                        .arg(list.caption, QString::number(bytes), QString::number(fileSize),
                                             QString::number(settings::maxSettingsFileBytes()));
            qWarning().noquote() << refusal;
            return refusal;
        }
        // Memory follows only once the file has taken the edit, so a refusal leaves the previous
        // last edit in both places.
        list.lastEditData = data;
        list.lastEditFilterIndex = std::uint32_t(lastFilterId);
    } catch (const std::exception&) {
        qDebug() << "Failed to write last edit config for section" << section;
    }
    return {};
}

void KestrelController::loadLastEditSettings(QSettings& file)
{
    // Reads the layout that saveLastEditSettings writes: caption group, idString subgroup, then
    // one key per field. The file has to stand at its root group.
    for (const QString& group : file.childGroups()) {
        file.beginGroup(group);
        const QString caption = fromGroupName(group);
        for (const QString& subGroup : file.childGroups()) {
            const QString idString = fromGroupName(subGroup);
            // The first section with this caption and any filter of this idString takes the edit,
            // although saving uses the first filter's idString. If several subgroups lead to the
            // same section, the one listed last remains.
            auto owner = std::find_if(m_sections.begin(), m_sections.end(), [&](const FilterDescriptionList* list) {
                return list->caption == caption &&
                       std::any_of(list->filters.begin(), list->filters.end(),
                                   [&](const FilterDescription* entry) { return entry && entry->idString == idString; });
            });
            // Skipped before the subgroup is entered, so that beginGroup and endGroup stay paired.
            if (owner == m_sections.end())
                continue;
            FilterDescriptionList& list = **owner;
            file.beginGroup(subGroup);
            list.lastEditData.Clear();
            for (const QString& key : file.childKeys()) {
                // The launched entry's index is kept beside the fields, not among them.
                if (key == QLatin1String(kLastFilterId))
                    continue;
                auto* field = list.lastEditData.add_data();
                field->set_id(key.toULongLong());
                field->set_value(storedBytes(file.value(key, QByteArray())).toStdString());
            }
            list.lastEditFilterIndex = std::uint32_t(file.value(QLatin1String(kLastFilterId), 0).toInt());
            file.endGroup();
        }
        file.endGroup();
    }
}

} // namespace wrappers
