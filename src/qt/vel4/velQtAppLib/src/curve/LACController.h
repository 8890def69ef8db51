#pragma once

#include "curve/LACModel.h"

#include <QObject>
#include <QPointF>
#include <optional>

namespace ui::curve {

// Turns the gestures on a levels-and-curves editor into edits of its model
// under the editor's limits: at most ten middle points, each at least 0.02
// in x from any other, end points at least 0.2 apart.
class LACController : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPoints = 12;
    static constexpr float kMinPointGap = 0.02f;
    static constexpr float kMinEndPointGap = 0.2f;

    explicit LACController(QObject* parent = nullptr);

    LACModel& model() { return m_model; }
    const LACModel& model() const { return m_model; }

    // Adds a middle point at a normalised position and returns its index;
    // nothing when the position is refused (a popup tells of the point limit).
    Q_INVOKABLE std::optional<int> addCP(int channel, QPointF pos);
    // Moves point index of the channel towards a normalised position.
    Q_INVOKABLE void moveCP(int channel, int index, QPointF pos);

private:
    void showPointLimitPopup();

    LACModel m_model;
};

} // namespace ui::curve
