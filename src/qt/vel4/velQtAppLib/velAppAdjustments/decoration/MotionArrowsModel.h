#pragma once

#include "common/AbstractListModel.h"

#include <optional>
#include <vector>

class QQmlEngine;

namespace ui::filter::decoration {

// One additional blur point of the motion blur, as its arrow shows it.
struct MotionBlurArrow {
    int index = 0;
    float length = 0.5f;
    float angle = 45.0f;
    // Preview pixels.
    float centerX = 0;
    float centerY = 0;
    bool created = false;
    bool active = false;
    // Normalised, where the point was added: its centre's reset goes back there.
    float initialCenterX = 0;
    float initialCenterY = 0;

    bool operator==(const MotionBlurArrow&) const = default;
};

// The seven additional blur points, one row each; rows are never added or
// removed after construction.
class MotionArrowsModel : public ui::common::AbstractListModel<std::vector<MotionBlurArrow>> {
    Q_OBJECT

public:
    static constexpr int kArrowCount = 7;

    explicit MotionArrowsModel(QObject* parent = nullptr);

    void registerQMLProperties(QQmlEngine* engine);

    void deselectAllArrows();
    // Lengths, angles and flags back to the defaults; the centres stay.
    void reset();
    // The first row without a blur point, or -1.
    int firstFreeArrowIndex() const;
    // The selected row becomes a default one; its index, or -1 when none was selected.
    int removeActiveArrow();
    std::optional<MotionBlurArrow> arrowAt(int row) const;
    using AbstractListModel::updateElem;
};

} // namespace ui::filter::decoration
