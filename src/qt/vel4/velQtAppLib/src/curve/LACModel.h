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
// channel's midtone value (gamma). Its controller is the only writer.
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

    // Puts a middle point at its place by x, then y, after equal ones; returns its index.
    int insertPoint(int channel, float x, float y);
    void setPoint(int channel, int pointIndex, float x, float y);
    void setGamma(int channel, float gamma);
    // The channel's low and high point.
    std::pair<Point, Point> endPoints(int channel) const;
    // -1 no such point, 0 the low point, 2 the high point, 1 a middle point.
    int pointKind(const QModelIndex& index) const;
    const std::vector<Point>& points(int channel) const;
    float gamma(int channel) const;

private:
    struct Channel {
        std::vector<Point> points{{0.0f, 0.0f}, {1.0f, 1.0f}};
        float gamma = 0.0f;
    };
    // Every edit tells the views that the whole model changed.
    void announce();

    std::array<Channel, kChannels> channels;
};

} // namespace ui::curve
