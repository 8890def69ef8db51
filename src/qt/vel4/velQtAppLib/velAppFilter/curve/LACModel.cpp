/*
 * Stores the points and the midtone of each curve channel and shows them to QML as a list model in
 * which the column of an index is the channel and the row is the point. In each channel the first
 * and last points are the end points, and the middle points lie between them. Most edits finish
 * with announce, which tells views and the controller in one signal that something changed. The
 * QML getters answer a bad channel with a warning and zero, while the C++ accessors throw.
 */
#include "curve/LACModel.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

namespace ui::curve {

LACModel::LACModel(QObject* parent) : QAbstractListModel(parent) {}

// The parent is ignored. A row or channel that does not exist gives an invalid index, which the
// other methods use as their test for existence.
QModelIndex LACModel::index(int row, int column, const QModelIndex&) const
{
    if (!isChannel(column) || row < 0 ||
        row >= static_cast<int>(channels[static_cast<std::size_t>(column)].points.size()))
        return {};
    return createIndex(row, column);
}

// The parent's column picks the channel, unlike in an ordinary list model; an invalid parent gives
// 0 rows.
int LACModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid() || !isChannel(parent.column()))
        return 0;
    return static_cast<int>(channels[static_cast<std::size_t>(parent.column())].points.size());
}

QVariant LACModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isChannel(index.column()))
        return {};
    const Channel& channel = channels[static_cast<std::size_t>(index.column())];
    // An index may be older than the last edit, so its row is checked against the present number
    // of points.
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

float LACModel::endX(int channel, bool high) const
{
    // A QML caller gets a number, not an exception that would end the program.
    const QModelIndex first = index(0, channel);
    // Tested here because endPoints throws for an index that names no point.
    if (!first.isValid()) {
        qWarning() << "Wrong index requested: levels-and-curves channel" << channel;
        return 0.0f;
    }
    const auto [low, highPoint] = endPoints(first);
    return high ? highPoint.first : low.first;
}

float LACModel::getXLowPoint(int channel) const
{
    return endX(channel, false);
}

float LACModel::getXHighPoint(int channel) const
{
    return endX(channel, true);
}

float LACModel::getGamma(int channel) const
{
    if (!isChannel(channel)) {
        qWarning() << "Wrong index requested: levels-and-curves channel" << channel;
        return 0.0f;
    }
    return channels[static_cast<std::size_t>(channel)].gamma;
}

void LACModel::reset(bool singleChannel, int channel, bool notify)
{
    if (singleChannel && !isChannel(channel)) {
        qWarning().noquote() << "Reset LACModel requested for incorrect channel: " + QString::number(channel);
        return;
    }
    const int first = singleChannel ? channel : 0;
    const int last = singleChannel ? channel : kChannels - 1;
    for (int c = first; c <= last; ++c)
        channels[static_cast<std::size_t>(c)] = Channel();
    // One announcement covers all channels. The controller's quiet reset mutes exactly one change,
    // so announcing per channel would let the later ones through.
    if (notify)
        announce();
}

int LACModel::insertPoint(int channel, float x, float y)
{
    std::vector<Point>& points = channels.at(static_cast<std::size_t>(channel)).points;
    // Only the middle points are searched, so the end points stay at the ends.
    const auto place = std::upper_bound(points.begin() + 1, points.end() - 1, Point{x, y});
    const auto inserted = points.insert(place, Point{x, y});
    // Counted from the iterator insert returned, since the insertion may reallocate and make older
    // iterators invalid.
    const int at = static_cast<int>(inserted - points.begin());
    announce();
    return at;
}

void LACModel::setPoint(int channel, int pointIndex, float x, float y)
{
    channels.at(static_cast<std::size_t>(channel)).points.at(static_cast<std::size_t>(pointIndex)) = {x, y};
    announce();
}

void LACModel::removePoint(const QModelIndex& index)
{
    // The end points stay: a channel always has its two.
    if (pointKind(index) != 1)
        return;
    std::vector<Point>& points = channels[static_cast<std::size_t>(index.column())].points;
    points.erase(points.begin() + index.row());
    announce();
}

void LACModel::resetEndPoint(const QModelIndex& index)
{
    const int kind = pointKind(index);
    if (kind != 0 && kind != 2)
        return;
    std::vector<Point>& points = channels[static_cast<std::size_t>(index.column())].points;
    if (kind == 0) {
        points.front() = {0.0f, 0.0f};
        // Keeps the end points 0.2 apart in height: with the low point back at 0, a high point at
        // 0.1 is raised to 0.2. In the other branch a low point at 0.9 is lowered to 0.8.
        points.back().second = std::clamp(points.back().second, 0.2f, 1.0f);
    } else {
        points.back() = {1.0f, 1.0f};
        points.front().second = std::clamp(points.front().second, 0.0f, 0.8f);
    }
    announce();
}

// Unlike setPoint this does not announce; views learn of the new place with the next call that
// does.
void LACModel::setLowPoint(int channel, float x, float y)
{
    channels.at(static_cast<std::size_t>(channel)).points.front() = {x, y};
}

void LACModel::setHighPoint(int channel, float x, float y)
{
    channels.at(static_cast<std::size_t>(channel)).points.back() = {x, y};
}

void LACModel::setGamma(int channel, float gamma)
{
    channels.at(static_cast<std::size_t>(channel)).gamma = gamma;
    announce();
}

// Keeps both end points and puts the given points between them in the order they come.
void LACModel::replaceMiddlePoints(const std::vector<Point>& middle, int channel)
{
    std::vector<Point>& points = channels.at(static_cast<std::size_t>(channel)).points;
    std::vector<Point> replaced{points.front()};
    replaced.insert(replaced.end(), middle.begin(), middle.end());
    replaced.push_back(points.back());
    points = std::move(replaced);
    announce();
}

// Returns copies, so a caller may go on using them after it has edited the channel.
std::pair<LACModel::Point, LACModel::Point> LACModel::endPoints(const QModelIndex& index) const
{
    if (!namesPoint(index))
        throw std::runtime_error("Wrong index requested");
    const std::vector<Point>& points = channels[static_cast<std::size_t>(index.column())].points;
    return {points.front(), points.back()};
}

// Gives 0 for the low point, 1 for a middle point, 2 for the high point and -1 for an index that
// names none.
int LACModel::pointKind(const QModelIndex& index) const
{
    if (!namesPoint(index))
        return -1;
    if (index.row() == 0)
        return 0;
    return index.row() == lastPointIndex(index) ? 2 : 1;
}

int LACModel::lastPointIndex(const QModelIndex& index) const
{
    return namesPoint(index) ? rowCount(index) - 1 : 0;
}

bool LACModel::namesPoint(const QModelIndex& index) const
{
    // Looks the row up afresh, which rejects an index left over from before a removal as well as
    // one of another model.
    return index.isValid() && index.model() == this && this->index(index.row(), index.column()).isValid();
}

// The reference shows later edits, and an insertion or removal may invalidate references to its
// elements.
const std::vector<LACModel::Point>& LACModel::points(int channel) const
{
    return channels.at(static_cast<std::size_t>(channel)).points;
}

float LACModel::gamma(int channel) const
{
    return channels.at(static_cast<std::size_t>(channel)).gamma;
}

// Sent with invalid indexes, so it names no particular row. Edits call it last, because directly
// connected slots run before it returns and read the model at once.
void LACModel::announce()
{
    Q_EMIT dataChanged(QModelIndex(), QModelIndex(), {});
}

} // namespace ui::curve
