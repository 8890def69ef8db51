#pragma once

namespace ui::settings {

class Settings;

// One value edited in the settings window: a current value (what the window
// shows), a confirmed value (last loaded or saved) and a default.
class IPropertyController {
public:
    explicit IPropertyController(Settings& owner) : owner(&owner) {}
    virtual ~IPropertyController() = default;

    virtual void save() = 0;
    virtual void load() = 0;
    virtual void confirm() = 0;
    virtual void revert() = 0;
    virtual void resetToDefault() = 0;

protected:
    Settings* owner;
};

} // namespace ui::settings
