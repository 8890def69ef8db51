/*
 * Holds the last edits in strictly descending id order, which the binary search in idToIndex
 * relies on. Lookups and removals go by id, since row numbers shift whenever a newer edit is put
 * in front.
 */
#include "lastEdit/Model.h"

#include "lastEdit/CreationTimeText.h"
#include "preset/Preset.h"

#include "ValueToJson.h"

#include <QDebug>
#include <algorithm>
#include <exception>

namespace ui::lastEdit {

using ::common::db::lastEdit::Data;

Model::Model(QObject* parent) : AbstractListModel(parent)
{
    roles = {
        {"preset_name", [](const Data& d) { return QVariant(d.id); }},
        {"preset_ui_name", [](const Data& d) { return QVariant(creationTimeText(d)); }},
        {"preset_type", [](const Data&) { return QVariant(int(ui::preset::Preset::LAST_EDIT)); }},
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, &Model::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &Model::countChanged);
}

void Model::prependLastEdits(const std::vector<Data>& lastEdits)
{
    // Reversing turns ids 7, 8, 9 into rows 9, 8, 7. The new ids must be larger than those already
    // present, or the order breaks.
    insertElems(0, std::vector<Data>(lastEdits.rbegin(), lastEdits.rend()));
}

QModelIndex Model::idToIndex(int id) const
{
    // Descending ids: the first row whose id is not above the one sought.
    const auto found = std::lower_bound(elements.rbegin(), elements.rend(), id,
                                        [](const Data& d, int wanted) { return d.id < wanted; });
    // The distance to rend() turns the reverse position into a row: with rows 9, 7, 4 and id 7,
    // the distance is 2 and the row is 1.
    if (found != elements.rend() && found->id == id)
        return index(static_cast<int>(std::distance(found, elements.rend())) - 1, 0);
    qWarning() << "Wrong last edit id: " << id;
    return {};
}

void Model::remove(int id)
{
    const QModelIndex found = idToIndex(id);
    if (!found.isValid()) {
        qWarning() << "Wrong last edit id: " << id;
        return;
    }
    removeElems(found.row(), found.row() + 1);
}

Orv::Dictionary Model::dictionaryById(int id) const
{
    const QModelIndex found = idToIndex(id);
    if (!found.isValid())
        return {};
    // Stored JSON that cannot be converted gives the same empty result as an unknown id, so
    // callers need only test for an empty dictionary.
    try {
        return vel::valueFromJsonNode(elements[static_cast<std::size_t>(found.row())].dictionary).AsDictionary();
    } catch (const std::exception& error) {
        qCritical() << "Last edit" << id << "is not readable:" << error.what();
        return {};
    }
}

} // namespace ui::lastEdit
