/*
 * Copies the engine's histogram arrays into one fixed table of counts per channel and serves them
 * as a model. A reader first takes an index in a channel's column, asks rowCount under it for the
 * number of levels, then reads each count with data. Every update is announced by a single
 * dataChanged.
 */
#include "histogram/HistogramModel.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace ui::histogram {

namespace {

using common::UICommon;

struct ChannelKey {
    const char* key;
    UICommon::ColorChannel channel;
};
constexpr ChannelKey kChannelKeys[] = {
    {"Red", UICommon::R}, {"Green", UICommon::G}, {"Blue", UICommon::B}, {"Luminance", UICommon::L}};

} // namespace

HistogramModel::HistogramModel(QObject* parent) : QAbstractListModel(parent) {}

void HistogramModel::setHistogram(const Orv::IReadableDictionary& histogram)
{
    bool ok = false;
    const std::int32_t newPeak = histogram.GetValueForKey("Peak").AsInt(&ok);
    if (ok)
        peak = newPeak;
    for (const auto& [key, channel] : kChannelKeys) {
        const Orv::ByteArray bytes = histogram.GetValueForKey(key).AsByteArray();
        if (bytes.Empty())
            continue;
        // A short array gives what it holds; the levels it lacks count nothing.
        Counts& column = counts[channel];
        // Cleared first, so that a shorter array leaves no levels of the previous histogram
        // behind.
        column.fill(0);
        // Both sizes are in bytes: 100 counts copy 400 bytes, and anything beyond the 1024 bytes
        // of a column is cut off.
        std::memcpy(column.data(), bytes.Bytes(), std::min(bytes.Count(), sizeof(Counts)));
    }
    // The invalid indexes name no range: the signal only tells listeners to read the model again.
    Q_EMIT dataChanged(QModelIndex(), QModelIndex(), {});
}

QModelIndex HistogramModel::index(int row, int column, const QModelIndex&) const
{
    // The base class checks rows against rowCount of the parent, which is 0 for an invalid one, so
    // it would refuse every top-level index.
    if (row < 0 || row >= kLevels || column < 0 || column >= UICommon::TOTAL)
        return {};
    return createIndex(row, column);
}

int HistogramModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() && parent.column() < UICommon::TOTAL ? kLevels : 0;
}

QVariant HistogramModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case CurrentValueRole:
        return counts[static_cast<std::size_t>(index.column())][static_cast<std::size_t>(index.row())];
    case PeakRole:
        return static_cast<unsigned>(peak);
    default:
        qDebug() << "Incorrect role asked from HistogramModel";
        return {};
    }
}

QHash<int, QByteArray> HistogramModel::roleNames() const
{
    // PeakRole has no name here and is reached by its number, as the histogram item does.
    static const QHash<int, QByteArray> names{{CurrentValueRole, "currentValue"}};
    return names;
}

} // namespace ui::histogram
