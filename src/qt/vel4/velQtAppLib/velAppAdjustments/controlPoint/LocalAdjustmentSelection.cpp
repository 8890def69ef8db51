/*
 * Keeps which handles of a closed ring are selected and which one the next range starts from.
 * Selecting or toggling moves that start to the clicked handle, while clearing or another handle
 * count sets it back to -1.
 */
#include "controlPoint/LocalAdjustmentSelection.h"

namespace ui::controlPoint {

namespace {

int modulo(int value, int n)
{
    // The C++ remainder takes the sign of the dividend: -6 % 8 is -6, which becomes 2.
    const int r = value % n;
    return r < 0 ? r + n : r;
}

} // namespace

bool LocalAdjustmentSelection::selectOnly(int handle)
{
    // The clicked dot is where the next range starts, also when it was the only one selected.
    currentHandle = handle;
    if (handles.size() == 1 && handles.contains(handle))
        return false;
    handles = {handle};
    return true;
}

bool LocalAdjustmentSelection::selectRange(int handle)
{
    if (handle == currentHandle)
        return false;
    if (currentHandle == -1)
        return selectOnly(handle);
    // Handles outside the ring name no dot.
    if (handleCount <= 0 || handle < 0 || handle >= handleCount || currentHandle >= handleCount)
        return false;
    const int before = static_cast<int>(handles.size());
    // With 8 handles, current 1 and clicked 7, back is 2 and forward 6, so the walk adds 7, 0 and
    // 1. A tie goes forward from the current handle.
    const int back = modulo(currentHandle - handle, handleCount);
    const int forward = modulo(handle - currentHandle, handleCount);
    const int from = back < forward ? handle : currentHandle;
    const int steps = back < forward ? back : forward;
    for (int step = 0; step <= steps; ++step)
        handles.insert(modulo(from + step, handleCount));
    currentHandle = handle;
    return handles.size() != before;
}

void LocalAdjustmentSelection::toggle(int handle)
{
    if (!handles.remove(handle))
        handles.insert(handle);
    currentHandle = handle;
}

bool LocalAdjustmentSelection::clear()
{
    currentHandle = -1;
    const bool wasSelected = !handles.isEmpty();
    handles.clear();
    return wasSelected;
}

bool LocalAdjustmentSelection::setHandleCount(int count)
{
    if (count == handleCount)
        return false;
    handleCount = count;
    currentHandle = -1;
    handles.clear();
    return true;
}

} // namespace ui::controlPoint
