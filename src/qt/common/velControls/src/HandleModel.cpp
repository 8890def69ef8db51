/*
 * Holds the four handles of a range slider as the rows of a list model, in two pairs: rows 0 and
 * 1, and rows 2 and 3. A drag in the view arrives in setData, which stores nothing itself but
 * proposes all four values through changeSliderValue. Values take effect only through the four
 * setters, which also shift the neighbours' limits, clear the diverges flag and remember the width
 * of each pair. That remembered width is what lets setData move an outer handle along with its
 * inner one.
 */
#include "velControls/HandleModel.h"

#include <QMetaType>

namespace ui::velControls {

namespace {

// Equal values and values that do not compare (NaN) count as unchanged.
bool differs(double value, double stored)
{
    return value < stored || value > stored;
}

} // namespace

// Both pairs start with no width, the first at 0 and the second at 1, the two ends of the track.
HandleModel::HandleModel(QObject* parent)
    : QAbstractListModel(parent), handles{{
                                      {0.0, 0.0, 1.0, true, true, false, Stansart},
                                      {0.0, 0.0, 1.0, false, true, false, Stansart},
                                      {1.0, 0.0, 1.0, false, false, false, Stansart},
                                      {1.0, 0.0, 1.0, true, false, false, Stansart},
                                  }}
{
    // QML assigns arrays of numbers to the styles through these.
    qRegisterMetaType<Styles>("ui::velControls::HandleModel::Styles");
    qRegisterMetaType<QList<Styles>>("QList<ui::velControls::HandleModel::Styles>");
}

int HandleModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(handles.size());
}

QVariant HandleModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= rowCount())
        return {};
    const HandleData& handle = handles[static_cast<std::size_t>(row)];
    switch (role) {
    case CurrentValueRole:
        return handle.currentValue;
    case MinRole:
        return handle.min;
    case MaxRole:
        return handle.max;
    case CornerRole:
        return handle.corner;
    case FirstPairRole:
        return handle.firstPair;
    case DivergesRole:
        return handle.diverges;
    case StyleRole:
        return static_cast<int>(handle.style);
    default:
        return {};
    }
}

bool HandleModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    if (role != CurrentValueRole || row < 0 || row >= rowCount())
        return false;
    const HandleData& handle = handles[static_cast<std::size_t>(row)];
    double v = value.toDouble();
    if (v > handle.max)
        v = handle.max;
    else if (v < handle.min)
        v = handle.min;
    // NaN passes both limit tests above unchanged and is stopped here, as it never differs.
    if (!differs(v, handle.currentValue))
        return false;
    double proposal[4] = {first(), second(), third(), fourth()};
    proposal[row] = v;
    // An inner handle drags its outer partner along at the remembered distance.
    if (row == 1) {
        // With the first handle at 0.2 and the second at 0.3 the gap is 0.1: dragging the second
        // to 0.5 proposes 0.4 for the first, and dragging it to 0.05 proposes 0, the track's
        // start.
        double partner = v - m_firstPairGap;
        if (partner < handles[0].min)
            partner = handles[0].min;
        proposal[0] = partner > v ? v : partner;
    } else if (row == 2) {
        // The mirror case: with the third at 0.7 and the fourth at 0.9, dragging the third to 0.85
        // gives 1.05, which is cut to 1.
        double partner = v + m_secondPairGap;
        if (partner > handles[3].max)
            partner = handles[3].max;
        proposal[3] = partner < v ? v : partner;
    }
    Q_EMIT changeSliderValue(proposal[0], proposal[1], proposal[2], proposal[3]);
    // False although a proposal went out: this call stores nothing, and dataChanged comes from the
    // setters.
    return false;
}

QHash<int, QByteArray> HandleModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {CurrentValueRole, "currentValue"}, {MinRole, "min"},           {MaxRole, "max"},
        {CornerRole, "corner"},             {FirstPairRole, "firstPair"}, {DivergesRole, "diverges"},
        {StyleRole, "style"},
    };
    return names;
}

// The setters store a value as given; only setData clamps to the limits.
void HandleModel::setFirst(double value)
{
    setOuter(0, value);
}

void HandleModel::setSecond(double value)
{
    setInner(1, value);
}

void HandleModel::setThird(double value)
{
    setInner(2, value);
}

void HandleModel::setFourth(double value)
{
    setOuter(3, value);
}

// Stores the value and emits the property signal of that row. False means nothing changed, which
// lets the caller stop and ends update loops between bound properties.
bool HandleModel::storeValue(int row, double value)
{
    double& stored = handles[static_cast<std::size_t>(row)].currentValue;
    if (!differs(value, stored))
        return false;
    stored = value;
    switch (row) {
    case 0:
        Q_EMIT firstChanged(value);
        break;
    case 1:
        Q_EMIT secondChanged(value);
        break;
    case 2:
        Q_EMIT thirdChanged(value);
        break;
    default:
        Q_EMIT fourthChanged(value);
        break;
    }
    return true;
}

void HandleModel::setOuter(int row, double value)
{
    if (!storeValue(row, value))
        return;
    // An outer handle shifts no limits: its inner partner is not stopped by it but pushes it along
    // in setData.
    announce(row, CurrentValueRole);
    clearDiverges(row);
    updateGaps(row);
}

void HandleModel::setInner(int row, double value)
{
    if (!differs(value, handles[static_cast<std::size_t>(row)].currentValue))
        return;
    // The outer partner's limit and the other pair's inner limit follow the handle.
    handles[static_cast<std::size_t>(row - 1)].max = value;
    // For example, setting the second handle to 0.3 makes 0.3 the maximum of the first and the
    // minimum of the third.
    handles[static_cast<std::size_t>(row + 1)].min = value;
    // Stored after the limits, because this emits a signal and a listener reading the model then
    // finds limits that match the new value.
    storeValue(row, value);
    announce(row - 1, MaxRole);
    announce(row, CurrentValueRole);
    announce(row + 1, MinRole);
    clearDiverges(row);
    updateGaps(row);
}

void HandleModel::announce(int row, int role)
{
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {role});
}

// A handle that receives a new value of its own no longer diverges; an already clear flag emits
// nothing.
void HandleModel::clearDiverges(int row)
{
    bool& flag = handles[static_cast<std::size_t>(row)].diverges;
    if (!flag)
        return;
    flag = false;
    announce(row, DivergesRole);
    Q_EMIT divergesChanged();
}

void HandleModel::updateGaps(int row)
{
    // While the outer handle rests at its end of the track the gap only grows,
    // so a pair squeezed against the end regains its width when moved back.
    if (row <= 1) {
        // Example: at 0 and 0.2 the gap is 0.2. Moving the second to 0.1 leaves the first at 0,
        // and the smaller gap of 0.1 is not taken, so moving the second on to 0.3 proposes 0.1 for
        // the first.
        const double gap = second() - first();
        // A gap of zero or less is not remembered; it can arise in passing, as the two handles of
        // a pair are set one after the other.
        if (gap > 0 && (first() != 0.0 || gap > m_firstPairGap))
            m_firstPairGap = gap;
    } else {
        const double gap = fourth() - third();
        if (gap > 0 && (fourth() != 1.0 || gap > m_secondPairGap))
            m_secondPairGap = gap;
    }
}

QList<bool> HandleModel::diverges() const
{
    QList<bool> flags;
    for (const HandleData& handle : handles)
        flags.append(handle.diverges);
    return flags;
}

void HandleModel::setDiverges(const QList<bool>& values)
{
    bool changed = false;
    // A shorter list leaves the remaining handles as they are, and surplus entries are ignored.
    for (int i = 0; i < values.size() && i < rowCount(); ++i) {
        bool& flag = handles[static_cast<std::size_t>(i)].diverges;
        if (values[i] == flag)
            continue;
        flag = values[i];
        announce(i, DivergesRole);
        changed = true;
    }
    if (changed)
        Q_EMIT divergesChanged();
}

QList<HandleModel::Styles> HandleModel::styles() const
{
    QList<Styles> values;
    for (const HandleData& handle : handles)
        values.append(handle.style);
    return values;
}

void HandleModel::setStyles(const QList<Styles>& values)
{
    const int written = std::min(static_cast<int>(values.size()), rowCount());
    for (int i = 0; i < written; ++i)
        handles[static_cast<std::size_t>(i)].style = values[i];
    // One notice spans all written rows; an empty list has no last row to name. Styles are not
    // compared, so equal ones are announced too.
    if (written > 0)
        Q_EMIT dataChanged(index(0), index(written - 1), {StyleRole});
    Q_EMIT stylesChanged();
}

// Maps each state name to its image, so Black with "hover" ends in black/hover.svg. A value
// outside the known styles gives an empty map.
QVariantMap HandleModel::getHandleIcons(Styles style) const
{
    QString folder;
    switch (style) {
    case Stansart:
        folder = QStringLiteral("stansart");
        break;
    case Black:
        folder = QStringLiteral("black");
        break;
    case White:
        folder = QStringLiteral("white");
        break;
    default:
        return {};
    }
    QVariantMap icons;
    for (const QString state : {"initial", "diverges", "disabled", "clicked", "focus", "hover"})
        icons.insert(state, QStringLiteral("qrc:/velControls/res/images/slider-handle/%1/%2.svg").arg(folder, state));
    return icons;
}

} // namespace ui::velControls
