/*
 * Serves a fixed list of display modes to the views and tracks which row is current. Callers
 * choose by mode number, which findMode turns into a row; the two need not be equal. Changing the
 * current row also changes the tooltips of two rows, so setCurrentMode announces both.
 */
#include "displayMode/DisplayModeModel.h"

namespace ui::customQmlTypes {

DisplayModeModel::DisplayModeModel(const QList<ModelData>& modes, QObject* parent)
    : QAbstractListModel(parent), modes(modes)
{
}

int DisplayModeModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(modes.size());
}

QVariant DisplayModeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= modes.size())
        return {};
    const ModelData& mode = modes[index.row()];
    switch (role) {
    case ComboBoxIconRole:
        return mode.comboBoxIcon;
    case ModeIconRole:
        return mode.modeIcon;
    case ModeNameRole:
        return mode.modeName;
    case SubSectionRole:
        return mode.subSection;
    case TooltipTextRole:
        // The one role that depends on the current row; a further role of this kind must be added
        // to the dataChanged signals in setCurrentMode.
        return index.row() == m_currentIndex ? mode.tooltipWhenCurrent : mode.tooltip;
    case ModeRole:
        return mode.mode;
    case LabelTextRole:
        return mode.labelText;
    default:
        return {};
    }
}

QHash<int, QByteArray> DisplayModeModel::roleNames() const
{
    // These names are what QML delegates bind to and also the keys of the map that get returns, so
    // renaming one affects both.
    static const QHash<int, QByteArray> names{
        {ComboBoxIconRole, "comboBoxIcon"}, {ModeIconRole, "modeIcon"}, {ModeNameRole, "modeName"},
        {SubSectionRole, "subSection"},     {TooltipTextRole, "tooltipText"}, {ModeRole, "mode"},
        {LabelTextRole, "labelText"},
    };
    return names;
}

void DisplayModeModel::setCurrentMode(int mode)
{
    const QModelIndex found = findMode(*this, mode);
    if (!found.isValid() || found.row() == m_currentIndex)
        return;
    const int old = m_currentIndex;
    // Set before the signals, so that a handler reading the model already gets the new row. Going
    // from row 0 to row 3, row 0 falls back to its plain tooltip and row 3 takes the one for the
    // current row.
    m_currentIndex = found.row();
    Q_EMIT currentIndexChanged();
    // The tooltip tells whether its row is current.
    Q_EMIT dataChanged(index(old, 0), index(old, 0), {TooltipTextRole});
    Q_EMIT dataChanged(found, found, {TooltipTextRole});
}

QVariantMap DisplayModeModel::get(int row) const
{
    QVariantMap map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        map.insert(QString::fromUtf8(it.value()), data(index(row, 0), it.key()));
    return map;
}

// The index returned belongs to the model passed in: for a filtering proxy its row counts only the
// rows let through, and must not be used as a row of the source. The search stops at the first
// hit.
QModelIndex findMode(const QAbstractItemModel& model, int mode)
{
    // An exact match of the number: a text match would take mode 1 for 10.
    const QModelIndexList found = model.match(model.index(0, 0), DisplayModeModel::ModeRole, mode, 1,
                                              Qt::MatchExactly | Qt::MatchWrap);
    return found.isEmpty() ? QModelIndex() : found.first();
}

} // namespace ui::customQmlTypes
