#pragma once

#include "common/UICommon.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <cstdint>

class QPainterPath;

namespace ui::histogram {

// Paints the histogram of one channel, or of red, green and blue together,
// from a histogram model (rows are bins, columns channels): filled curves
// along the bottom edge, the peak count reaching the full height.
class HistogramQuickItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* histogramModel READ histogramModel WRITE setHistogramModel NOTIFY modelChanged)
    Q_PROPERTY(ui::common::UICommon::ColorChannel channel READ channel WRITE setChannel)
    Q_PROPERTY(QColor redColor READ redColor WRITE setRedColor)
    Q_PROPERTY(QColor greenColor READ greenColor WRITE setGreenColor)
    Q_PROPERTY(QColor blueColor READ blueColor WRITE setBlueColor)
    Q_PROPERTY(QColor luminanceColor READ luminanceColor WRITE setLuminanceColor)
    Q_PROPERTY(CompositionMode compositionMode READ compositionMode WRITE setCompositionMode)

public:
    // The painter's composition modes: the curves replace what is below, or add to it.
    enum CompositionMode : std::int32_t { SOURCE_OVER = 3, SRC_PLUS_DEST = 12 };
    Q_ENUM(CompositionMode)

    explicit HistogramQuickItem(QQuickItem* parent = nullptr);

    QAbstractListModel* histogramModel() const { return model; }
    void setHistogramModel(QAbstractListModel* histogramModel);
    common::UICommon::ColorChannel channel() const { return shownChannel; }
    // Repaints; the colours and the mode take effect with the next paint.
    void setChannel(common::UICommon::ColorChannel channel);
    QColor redColor() const { return red; }
    void setRedColor(const QColor& color) { red = color; }
    QColor greenColor() const { return green; }
    void setGreenColor(const QColor& color) { green = color; }
    QColor blueColor() const { return blue; }
    void setBlueColor(const QColor& color) { blue = color; }
    QColor luminanceColor() const { return luminance; }
    void setLuminanceColor(const QColor& color) { luminance = color; }
    CompositionMode compositionMode() const { return mode; }
    void setCompositionMode(CompositionMode compositionMode) { mode = compositionMode; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void modelChanged(QAbstractListModel* histogramModel);

private:
    QPainterPath curve(int channel, float scale) const;
    QColor colorOf(int channel) const;

    QPointer<QAbstractListModel> model;
    common::UICommon::ColorChannel shownChannel = common::UICommon::RGB;
    QColor red{QStringLiteral("red")};
    QColor green{QStringLiteral("green")};
    QColor blue{QStringLiteral("blue")};
    QColor luminance{QStringLiteral("white")};
    CompositionMode mode = SOURCE_OVER;
};

} // namespace ui::histogram
