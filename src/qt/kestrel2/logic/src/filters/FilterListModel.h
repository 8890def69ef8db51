#pragma once

#include "filters/FilterDescription.h"

#include <QAbstractListModel>

#include <memory>

class KestrelSettings;
class QQmlApplicationEngine;

// The palette's sections as QML reads them: one row per section, read from
// the records and the settings at each call.
class FilterListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        FilterExpandedRole,
        IconRole,
        FiltersRole,
        FolderNameRole,
        SysIDStringRole,
        LayerPrefixRole,
        TabNamesRole,
        FilePathsRole,
        DescNamesRole,
        NumFilterTabsRole,
        TabColumnsRole,
        NumFilterTabsNoFavRole,
        NumFavoritesRole,
        SectionPositionRole,
        FavoritesVectorRole,
        HasLastEditRole,
        DescriptionRole,
        TooltipRole,
        IsMetaPresetRole,
    };

    FilterListModel(const FilterSections& sections, std::shared_ptr<KestrelSettings> settings,
                    QObject* parent = nullptr);
    ~FilterListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Stores a section's expanded state; announces the row only when it changed.
    Q_INVOKABLE void setExpanded(bool expanded, int index);
    // Announces that every role of the row changed.
    Q_INVOKABLE void invalidateRow(int index);

    void registerProperties(QQmlApplicationEngine& engine, const QString& name);

private:
    const FilterSections& m_sections;
    std::shared_ptr<KestrelSettings> m_settings;
};
