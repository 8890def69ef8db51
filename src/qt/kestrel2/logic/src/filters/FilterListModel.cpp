/*
 * Turns the section records into rows for QML, building each value afresh when its role is asked
 * for. Texts, icons and tab data come from the referenced sections, while the expanded state lives
 * in the settings under the section's caption. setExpanded writes that state and announces its
 * row; invalidateRow lets a caller announce a record that was changed elsewhere, as the model does
 * not watch the records.
 */
#include "filters/FilterListModel.h"

#include "filters/GlobalTranslationContext.h"
#include "settings/KestrelSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace {

QString translated(const char* context, const QString& text)
{
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(context, source.constData());
}

QJsonArray entriesOf(const FilterDescriptionList& section)
{
    QJsonArray entries;
    for (const FilterDescription* entry : section.filters) {
        // Entries behind a null pointer stay hidden from QML, although findFilter still reaches
        // them.
        if (!entry)
            break;
        // The qint64 casts pick one QJsonValue constructor; a bare 32-bit unsigned value would be
        // ambiguous. The event id goes out as decimal text, not as a number.
        entries.append(QJsonObject{
            {QStringLiteral("idString"), entry->idString},
            {QStringLiteral("eventID"), QString::number(entry->filterEventID)},
            {QStringLiteral("name"), translated("FilterName", entry->name)},
            {QStringLiteral("params"), QJsonArray::fromStringList(entry->params)},
            {QStringLiteral("psParams"), QJsonArray::fromStringList(entry->psParams)},
            {QStringLiteral("layerMode"), qint64(entry->layerMode)},
            {QStringLiteral("additionalAction"), qint64(entry->additionalAction)},
            {QStringLiteral("displayDialog"), qint64(entry->displayDialog)},
            {QStringLiteral("handleFilter"), entry->handleFilter},
            {QStringLiteral("clearDescriptor"), entry->clearDescriptor},
            {QStringLiteral("tooltip"), GlobalTranslationContext::get().translate(entry->tooltip)},
            {QStringLiteral("icons"), QJsonArray::fromStringList(entry->icons)},
        });
    }
    return entries;
}

QJsonArray favoritesOf(const FilterDescriptionList& section)
{
    QJsonArray favorites;
    for (const auto& [name, descriptor] : section.favorites)
        favorites.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("descriptor"), descriptor}});
    return favorites;
}

} // namespace

// The vector is kept by reference, so it must outlive the model. No row insertions or removals are
// signalled, so it has to be filled before a view attaches.
FilterListModel::FilterListModel(const FilterSections& sections, std::shared_ptr<KestrelSettings> settings,
                                 QObject* parent)
    : QAbstractListModel(parent), m_sections(sections), m_settings(std::move(settings))
{
}

FilterListModel::~FilterListModel() = default;

int FilterListModel::rowCount(const QModelIndex&) const
{
    return int(m_sections.size());
}

QVariant FilterListModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the vector's present size, since an index may have been made
    // earlier.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= int(m_sections.size()))
        return {};
    const FilterDescriptionList& section = *m_sections[std::size_t(index.row())];
    switch (role) {
    case NameRole: return section.caption;
    // A section with no stored state counts as collapsed. Sections with equal captions share one
    // state.
    case FilterExpandedRole: return m_settings->value(section.caption, false).toBool();
    // The caption doubles as the file name when no icon is set: caption "Abc" gives
    // ".../logo/Abc.svg".
    case IconRole:
        return QStringLiteral("qrc:/kestrel2/logic/res/images/logo/%1.svg")
            .arg(section.icon.isEmpty() ? section.caption : section.icon);
    case FiltersRole: return entriesOf(section);
    case FolderNameRole: return section.folderName;
    case SysIDStringRole: return section.sysIDString;
    case LayerPrefixRole: return section.layerPrefix;
    case TabNamesRole: return section.tabNames;
    case FilePathsRole: return section.filePaths;
    case DescNamesRole: return section.descNames;
    case NumFilterTabsRole: {
        QJsonArray counts;
        for (int count : section.filterTabs)
            counts.append(count);
        return counts;
    }
    // A section without tabs has no column count; 0 stands for it.
    case TabColumnsRole: return section.tabColumns.isEmpty() ? 0 : section.tabColumns.first();
    case NumFilterTabsNoFavRole: return section.numFilterTabsNoFav;
    case NumFavoritesRole: return section.numFavorites;
    case SectionPositionRole: return section.sectionPosition;
    case FavoritesVectorRole: return favoritesOf(section);
    case HasLastEditRole: return section.lastEditData.data_size() > 0;
    // Section texts are looked up in the context "FilterListModel", unlike the entries' tooltips,
    // which go through GlobalTranslationContext.
    case DescriptionRole: return translated("FilterListModel", section.description);
    case TooltipRole: return translated("FilterListModel", section.tooltip);
    case IsMetaPresetRole: return section.isMetaPreset;
    default:
        // Standard roles such as Qt::DisplayRole end here too, so a view that asks for them gets
        // an empty value and a log line.
        qWarning().noquote() << QStringLiteral("unknown role value (%1) was requested").arg(role);
        return {};
    }
}

QHash<int, QByteArray> FilterListModel::roleNames() const
{
    // QML finds the roles by these exact spellings; "tabnames" and "filepaths" are all lower case.
    return {
        {NameRole, "name"},
        {FilterExpandedRole, "filterExpanded"},
        {IconRole, "icon"},
        {FiltersRole, "filters"},
        {FolderNameRole, "folderName"},
        {SysIDStringRole, "sysIDString"},
        {LayerPrefixRole, "layerPrefix"},
        {TabNamesRole, "tabnames"},
        {FilePathsRole, "filepaths"},
        {DescNamesRole, "descNames"},
        {NumFilterTabsRole, "numFilterTabs"},
        {TabColumnsRole, "tabColumns"},
        {NumFilterTabsNoFavRole, "numFilterTabsNoFav"},
        {NumFavoritesRole, "numFavorites"},
        {SectionPositionRole, "sectionPosition"},
        {FavoritesVectorRole, "favoritesVector"},
        {HasLastEditRole, "hasLastEdit"},
        {DescriptionRole, "description"},
        {TooltipRole, "tooltip"},
        {IsMetaPresetRole, "isMetaPreset"},
    };
}

void FilterListModel::setExpanded(bool expanded, int index)
{
    // The parameter hides the method index(), hence this->. A row out of range yields an invalid
    // index.
    const QModelIndex row = this->index(index, 0);
    if (!row.isValid() || index >= int(m_sections.size()))
        return;
    const QString& caption = m_sections[std::size_t(index)]->caption;
    // The default must match the one in data(): collapsing a section that was never stored then
    // writes and announces nothing.
    if (m_settings->value(caption, false).toBool() == expanded)
        return;
    m_settings->setValue(caption, expanded);
    // An empty role list means that every role may have changed.
    Q_EMIT dataChanged(row, row, {});
}

void FilterListModel::invalidateRow(int index)
{
    const QModelIndex row = this->index(index, 0);
    if (row.isValid())
        Q_EMIT dataChanged(row, row, {});
}

void FilterListModel::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    // The context takes no ownership, so the model must live as long as QML uses the name.
    engine.rootContext()->setContextProperty(name, this);
}
