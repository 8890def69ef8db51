/*
 * Stores the points and the gamma of five channels as a table, column for channel and row for
 * point. Readers go through index() and data() or the direct accessors, while insertPoint,
 * setPoint and setGamma write and end in one common change signal. A channel starts with two
 * points and no method here removes one, so its end points exist throughout.
 */
#include "curve/LACModel.h"

#include <QDebug>
#include <algorithm>

namespace ui::curve {

LACModel::LACModel(QObject* parent) : QAbstractListModel(parent) {}

QModelIndex LACModel::index(int row, int column, const QModelIndex&) const
{
    if (column < 0 || column >= kChannels || row < 0 ||
        row >= static_cast<int>(channels[static_cast<std::size_t>(column)].points.size()))
        return {};
    return createIndex(row, column);
}

int LACModel::rowCount(const QModelIndex& parent) const
{
    // The parent's column selects the channel, so a call with the default, invalid parent yields
    // 0.
    if (!parent.isValid() || parent.column() >= kChannels)
        return 0;
    return static_cast<int>(channels[static_cast<std::size_t>(parent.column())].points.size());
}

QVariant LACModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row or column, so the upper bounds are what is left to test.
    if (!index.isValid() || index.column() >= kChannels)
        return {};
    const Channel& channel = channels[static_cast<std::size_t>(index.column())];
    if (index.row() >= static_cast<int>(channel.points.size()))
        return {};
    const Point& point = channel.points[static_cast<std::size_t>(index.row())];
    switch (role) {
    case XRole:
        return point.first;
    case YRole:
        return point.second;
    case GammaRole:
        return channel.gamma;
    case PointRole:
        return QPointF(point.first, point.second);
    default:
        qDebug() << "Incorrect role asked from LevelAndCurves";
        return {};
    }
}

QHash<int, QByteArray> LACModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{XRole, "x"}, {YRole, "y"}, {GammaRole, "gamma"}, {PointRole, "point"}};
    return names;
}

int LACModel::insertPoint(int channel, float x, float y)
{
    std::vector<Point>& points = channels.at(static_cast<std::size_t>(channel)).points;
    // Only the middle points are searched, so the end points stay at the ends.
    const auto place = std::upper_bound(points.begin() + 1, points.end() - 1, Point{x, y});
    // With points at 0, 0.5 and 1, a new one at 0.5 with the same y goes behind its equal, to
    // index 2.
    const auto inserted = points.insert(place, Point{x, y});
    const int at = static_cast<int>(inserted - points.begin());
    announce();
    return at;
}

void LACModel::setPoint(int channel, int pointIndex, float x, float y)
{
    // The point keeps its index whatever its new x, so a drag goes on addressing the same row.
    channels.at(static_cast<std::size_t>(channel)).points.at(static_cast<std::size_t>(pointIndex)) = {x, y};
    announce();
}

void LACModel::setGamma(int channel, float gamma)
{
    channels.at(static_cast<std::size_t>(channel)).gamma = gamma;
    announce();
}

std::pair<LACModel::Point, LACModel::Point> LACModel::endPoints(int channel) const
{
    const std::vector<Point>& points = channels.at(static_cast<std::size_t>(channel)).points;
    return {points.front(), points.back()};
}

int LACModel::pointKind(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (index.row() == 0)
        return 0;
    // The index itself serves as the parent, because rowCount reads just its column.
    return index.row() == rowCount(index) - 1 ? 2 : 1;
}

const std::vector<LACModel::Point>& LACModel::points(int channel) const
{
    return channels.at(static_cast<std::size_t>(channel)).points;
}

float LACModel::gamma(int channel) const
{
    return channels.at(static_cast<std::size_t>(channel)).gamma;
}

void LACModel::announce()
{
    // An empty role list means in Qt that every role may have changed.
    Q_EMIT dataChanged(QModelIndex(), QModelIndex(), {});
}

} // namespace ui::curve
