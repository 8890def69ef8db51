/*
 * Draws a model's counts as closed, filled curves. Setting a model connects its dataChanged to a
 * repaint; paint then reads the peak, derives the vertical scale from it and has curve build one
 * path for each channel to be shown. Nothing is cached between paints, so each one reads the
 * model's current counts.
 */
#include "histogram/HistogramQuickItem.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui::histogram {

namespace {

// These two must equal HistogramModel's CurrentValueRole and PeakRole; the item knows its model
// only as a QAbstractListModel.
constexpr int kCountRole = Qt::UserRole + 1;
constexpr int kPeakRole = Qt::UserRole + 2;

} // namespace

HistogramQuickItem::HistogramQuickItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAntialiasing(true);
}

void HistogramQuickItem::setHistogramModel(QAbstractListModel* histogramModel)
{
    if (histogramModel == model)
        return;
    // The QPointer is null if the old model has been destroyed, and then there is nothing to
    // disconnect.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = histogramModel;
    Q_EMIT modelChanged(histogramModel);
    if (histogramModel)
        connect(histogramModel, &QAbstractItemModel::dataChanged, this, [this] { update(); }, Qt::QueuedConnection);
    // Also a model taken away: the area then shows what lies below it.
    update();
}

void HistogramQuickItem::setChannel(common::UICommon::ColorChannel channel)
{
    shownChannel = channel;
    update();
}

QColor HistogramQuickItem::colorOf(int channel) const
{
    switch (channel) {
    case common::UICommon::R: return red;
    case common::UICommon::G: return green;
    case common::UICommon::B: return blue;
    case common::UICommon::L: return luminance;
    default: return {};
    }
}

void HistogramQuickItem::paint(QPainter* painter)
{
    if (!model)
        return;
    // The cast works because the enum's numbers are those of QPainter's own modes.
    painter->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
    const int peak = model->data(model->index(0, 0), kPeakRole).toInt();
    // No histogram yet: every bar would lie below the item.
    if (peak <= 0)
        return;
    // Pixels per count: a height of 100 and a peak of 400 give 0.25.
    const float scale = static_cast<float>(height()) / static_cast<float>(peak);
    std::vector<int> channels;
    // The RGB column holds no counts, so this choice is drawn as three separate curves.
    if (shownChannel == common::UICommon::RGB)
        channels = {common::UICommon::R, common::UICommon::G, common::UICommon::B};
    else
        channels = {static_cast<int>(shownChannel)};
    for (const int channel : channels) {
        const QPainterPath path = curve(channel, scale);
        if (path.isEmpty())
            continue;
        const QColor color = colorOf(channel);
        // An unknown channel has an invalid colour and gets an empty brush, which fills nothing.
        const QBrush brush = color.isValid() ? QBrush(color) : QBrush();
        const QPen pen(brush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(pen);
        painter->fillPath(path, brush);
        // When colours are added, an outline over the fill would add the same colour twice along
        // the edge.
        if (mode != SRC_PLUS_DEST)
            painter->strokePath(path, pen);
    }
}

QPainterPath HistogramQuickItem::curve(int channel, float scale) const
{
    // An out-of-range channel yields an invalid index, hence 0 rows and an empty path, which paint
    // skips.
    const int bins = model->rowCount(model->index(0, channel));
    QPainterPath path;
    if (bins <= 0)
        return path;
    const double h = height();
    const double step = width() / bins;
    // Counts above the peak are cut at the top.
    const auto top = static_cast<float>(static_cast<int>(h));
    path.moveTo(0, h);
    for (int bin = 0; bin < bins; ++bin) {
        const auto count = model->data(model->index(bin, channel), kCountRole).toUInt();
        // Rounded up, so that even a single count shows: at a scale of 0.25 a count of 1 gives 1
        // pixel, and 401 gives 101, cut to 100 in an item 100 high.
        const int bar = static_cast<int>(std::min(std::ceil(static_cast<float>(count) * scale), top));
        // The y axis points down, so a bar is subtracted from the bottom edge.
        path.lineTo(std::ceil(step * bin), h - bar);
    }
    path.lineTo(step * bins, h);
    path.lineTo(0, h);
    return path;
}

} // namespace ui::histogram
