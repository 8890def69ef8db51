/*
 * Fills the two fixed library rows and keeps their selection exclusive. A write to the selected
 * role passes over the rows and reports whether any of them changed.
 */
#include "categories/CategoriesTypeModel.h"

#include "common/Utils.h"

namespace ui::categories {

CategoriesTypeModel::CategoriesTypeModel(QObject* parent) : AbstractListModel(parent)
{
    roles = {
        {"name", [](const CategoryData& d) { return QVariant(d.name); }},
        {"selected", [](const CategoryData& d) { return QVariant(d.selected); }},
    };
    const std::vector<CategoryData> libraries{{ui::common::translateShared("Vel"), false},
                                              {ui::common::translateShared("Personal"), false}};
    insertElems(0, libraries);
}

bool CategoriesTypeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != SelectedRole)
        return false;
    const bool selected = value.toBool();
    bool changed = false;
    for (int row = 0; row < rowCount(); ++row) {
        // Deselecting touches the given row only, while selecting visits both: choosing row 1 sets
        // row 0 to false and row 1 to true.
        if (row != index.row() && !selected)
            continue;
        // The call stands left of the || so that it still runs for later rows once changed is
        // true.
        changed = updateField(row, &CategoryData::selected, row == index.row() && selected, SelectedRole) || changed;
    }
    return changed;
}

void CategoriesTypeModel::setShowFavorites(bool show)
{
    if (show == m_showFavorites)
        return;
    m_showFavorites = show;
    Q_EMIT showFavoritesChanged();
}

} // namespace ui::categories
