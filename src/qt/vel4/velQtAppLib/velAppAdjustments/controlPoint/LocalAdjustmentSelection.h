#pragma once

#include <QSet>

namespace ui::controlPoint {

// The selected handles (dots) of one polygon: handle ids run round the
// polygon, and a range takes the shorter way round.
class LocalAdjustmentSelection {
public:
    // Only this handle; false when it already is the only one.
    bool selectOnly(int handle);
    // From the current handle to this one; true when the set grew.
    bool selectRange(int handle);
    // In or out; it becomes current either way.
    void toggle(int handle);
    // True when something was selected.
    bool clear();
    // Another count starts an empty selection; true when it was another.
    bool setHandleCount(int count);
    const QSet<int>& selected() const { return handles; }
    int current() const { return currentHandle; }

private:
    int handleCount = 0;
    int currentHandle = -1;
    QSet<int> handles;
};

} // namespace ui::controlPoint
