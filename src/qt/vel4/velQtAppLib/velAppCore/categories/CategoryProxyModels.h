#pragma once

#include "categories/CategoriesTypeModel.h"

#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>

// The views of the categories model (Model) that QML creates: each sorts by
// the displayed name, ignoring case.
namespace ui::categories {

// The category grid of the left panel: no hidden categories, the favourites
// switch and the selected library of the type model, favourites first.
class ProxySortingModelByFavouritesAndNameAndDisabled : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(ui::categories::CategoriesTypeModel* categoriesTypeModel READ categoriesTypeModel WRITE
                   setCategoriesTypeModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    explicit ProxySortingModelByFavouritesAndNameAndDisabled(QObject* parent = nullptr);

    CategoriesTypeModel* categoriesTypeModel() const { return m_categoriesTypeModel; }
    // Rows are filtered again at the next change of the source or of the type model.
    void setCategoriesTypeModel(CategoriesTypeModel* model);
    int count() const { return rowCount(); }
    // True when the grid does not show the category.
    Q_INVOKABLE bool isCategoryFiltered(int categoryId) const;

Q_SIGNALS:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QPointer<CategoriesTypeModel> m_categoriesTypeModel;
};

// The targets of "Add to Category" and "Make a copy to": the user's own
// categories that the item is not in yet, narrowed by a search text.
class AvailableCustomCategoriesModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QList<int> unavailableIds READ unavailableIds WRITE setUnavailableIds NOTIFY unavailableIdsChanged)
    Q_PROPERTY(QString filterString READ filterString WRITE setFilterString NOTIFY filterStringChanged)

public:
    explicit AvailableCustomCategoriesModel(QObject* parent = nullptr);

    QList<int> unavailableIds() const { return m_unavailableIds; }
    void setUnavailableIds(const QList<int>& ids);
    QString filterString() const { return m_filterString; }
    void setFilterString(const QString& text);

Q_SIGNALS:
    void unavailableIdsChanged();
    void filterStringChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<int> m_unavailableIds;
    QString m_filterString;
};

// The settings window's list: every category, hidden ones too, optionally
// those of one library only (isPersonal not null).
class ProxySortingModelForCategoriesInSettings : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QVariant isPersonal READ isPersonal WRITE setIsPersonal NOTIFY isPersonalChanged)

public:
    explicit ProxySortingModelForCategoriesInSettings(QObject* parent = nullptr);

    QVariant isPersonal() const { return m_isPersonal; }
    void setIsPersonal(const QVariant& value);

Q_SIGNALS:
    void isPersonalChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QVariant m_isPersonal;
};

} // namespace ui::categories
