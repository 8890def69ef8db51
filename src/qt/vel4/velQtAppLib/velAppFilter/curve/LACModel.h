#pragma once

#include <QAbstractListModel>
#include <QPointF>
#include <array>
#include <utility>
#include <vector>

namespace ui::curve {

// The curves of one levels-and-curves editor: per color channel (the column)
// its points (the rows), the first the low and the last the high point in
// normalised curve space, those between in curve coordinates; and the
// channel's midtone value (gamma). Its controller is the only writer; every
// change but setLowPoint and setHighPoint tells the views that the whole
// model changed.
class LACModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { XRole = Qt::UserRole + 1, YRole, GammaRole, PointRole };
    static constexpr int kChannels = 5;

    using Point = std::pair<float, float>;

    explicit LACModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // The number of points of the channel named by the parent's column.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // For the widgets; a channel outside 0..4 is logged and answers 0.
    Q_INVOKABLE float getXLowPoint(int channel) const;
    Q_INVOKABLE float getXHighPoint(int channel) const;
    Q_INVOKABLE float getGamma(int channel) const;

    // The default state: (0, 0), (1, 1) and gamma 0, for one channel or all.
    void reset(bool singleChannel, int channel, bool notify);
    // Puts a middle point at its place by x, then y, after equal ones; returns its index.
    int insertPoint(int channel, float x, float y);
    void setPoint(int channel, int pointIndex, float x, float y);
    // Removes a middle point; an end point or an invalid index changes nothing.
    void removePoint(const QModelIndex& index);
    // An end point back to its corner; the other end keeps its distance in y.
    void resetEndPoint(const QModelIndex& index);
    void setLowPoint(int channel, float x, float y);
    void setHighPoint(int channel, float x, float y);
    void setGamma(int channel, float gamma);
    // The given points between the end points, as they come.
    void replaceMiddlePoints(const std::vector<Point>& points, int channel);
    // The low and high point of the index's channel; throws std::runtime_error for an invalid index.
    std::pair<Point, Point> endPoints(const QModelIndex& index) const;
    // -1 no such point, 0 the low point, 2 the high point, 1 a middle point.
    int pointKind(const QModelIndex& index) const;
    // The index of the channel's high point; 0 for an invalid index.
    int lastPointIndex(const QModelIndex& index) const;

    const std::vector<Point>& points(int channel) const;
    float gamma(int channel) const;

private:
    struct Channel {
        std::vector<Point> points{{0.0f, 0.0f}, {1.0f, 1.0f}};
        float gamma = 0.0f;
    };
    static bool isChannel(int channel) { return channel >= 0 && channel < kChannels; }
    // Whether the index is one of this model's and its point still exists.
    bool namesPoint(const QModelIndex& index) const;
    // The channel's low or high point for the widgets; 0 with a log line for a bad channel.
    float endX(int channel, bool high) const;
    void announce();

    std::array<Channel, kChannels> channels;
};

} // namespace ui::curve
