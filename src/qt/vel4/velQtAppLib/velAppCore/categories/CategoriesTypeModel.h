#pragma once

#include "common/AbstractListModel.h"

#include <QString>
#include <vector>

namespace ui::categories {

// One category library: the shipped categories or the user's own.
struct CategoryData {
    QString name;
    bool selected = false;

    bool operator==(const CategoryData&) const = default;
};

// The two category libraries of the left panel, row 0 "Vel" and row 1
// "Personal" (a category's isPersonal is its library's row), of which at most
// one is selected, and the favourites switch. Kept in memory only.
class CategoriesTypeModel : public ui::common::AbstractListModel<std::vector<CategoryData>> {
    Q_OBJECT
    Q_PROPERTY(bool showFavorites READ showFavorites WRITE setShowFavorites NOTIFY showFavoritesChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, SelectedRole };

    explicit CategoriesTypeModel(QObject* parent = nullptr);

    // Selecting a library deselects the other one.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    bool showFavorites() const { return m_showFavorites; }
    void setShowFavorites(bool show);

Q_SIGNALS:
    void showFavoritesChanged();

private:
    bool m_showFavorites = false;
};

} // namespace ui::categories
