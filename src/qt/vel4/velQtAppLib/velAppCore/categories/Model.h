#pragma once

#include "common/AbstractListModel.h"

#include <common/db/IController.h>
#include <common/db/Types.h>

#include <QVariant>
#include <optional>
#include <vector>

namespace ui::categories {

// The categories of the running application, one row each in the database's
// order. Edits of the name and of the favourite and hidden flags are written
// back row by row; a row goes together with its database row.
class Model : public ui::common::AbstractListModel<std::vector<::common::db::category::Data>> {
    Q_OBJECT

public:
    enum CategoriesModelRoles {
        IdRole = Qt::UserRole + 1,
        NameRole,
        IsFavoriteRole,
        IsHiddenRole,
        IsPersonalRole,
        TypeRole,
    };
    Q_ENUM(CategoriesModelRoles)

    explicit Model(const ::common::db::IController& database, QObject* parent = nullptr);

    // The name and the two flags; a change reaches the views and the database.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // One row at a time, after its database row is gone.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    Q_INVOKABLE bool isCustomCategory(int categoryId) const;
    // A shipped category by its stored (untranslated) name; -1 when none.
    int findCategory(const QString& name) const;
    // Shows or hides every category, or those of one library (isPersonal not
    // null); true when some row changed.
    bool setAllVisible(bool visible, const QVariant& isPersonal);
    void clear();
    void append(const std::vector<::common::db::category::Data>& categories);
    // The row of the category with this id.
    std::optional<int> rowOf(int categoryId) const;
    // What "tagName" shows: the translation of a shipped category's name, a
    // user's category's name as typed.
    static QString displayName(const ::common::db::category::Data& category);

private:
    const ::common::db::IController& database;
};

} // namespace ui::categories
