#pragma once

#include "common/UICommon.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <array>
#include <cstdint>

namespace ui::histogram {

// The latest histogram of the output image: 256 counts per color channel
// (the column, by UICommon::ColorChannel; RGB is never filled) and the peak
// count, read by the histogram item when it paints.
class HistogramModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { CurrentValueRole = Qt::UserRole + 1, PeakRole };
    static constexpr int kLevels = 256;

    explicit HistogramModel(QObject* parent = nullptr);

    // Takes "Peak" and the "Red", "Green", "Blue" and "Luminance" counts of
    // the engine's histogram; a missing key or an empty array keeps what the
    // model had.
    void setHistogram(const Orv::IReadableDictionary& histogram);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // The number of levels under an index of a channel; 0 for an invalid parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    using Counts = std::array<std::uint32_t, kLevels>;

    std::int32_t peak = 0;
    std::array<Counts, common::UICommon::TOTAL> counts{};
};

} // namespace ui::histogram
