#pragma once

#include "common/AbstractListModel.h"

#include <common/db/Types.h>
#include <orv/Value.h>

#include <QModelIndex>
#include <deque>
#include <vector>

namespace ui::lastEdit {

// The stored last edits, newest (largest id) first; rows enter only at row 0.
class Model : public ui::common::AbstractListModel<std::deque<::common::db::lastEdit::Data>> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, CreationTimeRole, TypeRole };

    explicit Model(QObject* parent = nullptr);

    // The rows in ascending id order, as the database lists them: the last becomes row 0.
    void prependLastEdits(const std::vector<::common::db::lastEdit::Data>& lastEdits);
    // Invalid, with a warning, for an id that is not in the model.
    QModelIndex idToIndex(int id) const;
    void remove(int id);
    // Empty for an unknown id.
    Orv::Dictionary dictionaryById(int id) const;
    int idAt(int row) const { return elements.at(static_cast<std::size_t>(row)).id; }
    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();
};

} // namespace ui::lastEdit
