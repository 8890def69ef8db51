#pragma once

namespace ui::history {

// The stores still owed by pending edits that another edit, a preset or an
// undo recorded early. A control stores its edit when the gesture ends, and
// stores arrive in the order their edits began, so the oldest owed store
// belongs to an edit recorded already and is passed over.
class OwedStores {
public:
    // A new edit is pending; its store has not come.
    void editBegun() { pendingStored = false; }
    // The pending edit's store came while the edit was kept pending.
    void pendingStoreCame() { pendingStored = true; }
    // The pending edit was recorded before its store came, unless it came already.
    void recordedEarly()
    {
        if (!pendingStored)
            ++owed;
        pendingStored = false;
    }
    // True when this store belongs to an edit recorded already.
    bool passOver()
    {
        if (owed == 0)
            return false;
        --owed;
        return true;
    }

private:
    int owed = 0;
    bool pendingStored = false;
};

} // namespace ui::history
