/*
 * Declares the QObject through which QML and the engine reach the ink choice; it owns the settings
 * controller and borrows the settings store.
 */
#pragma once

#include "settings/PropertyControllers.h"

#include <orv/Value.h>

#include <QObject>

class QQmlEngine;

namespace ui::settings {
class Settings;
}

namespace ui::out_sharp {

// The inks of the inkjet printer the image is sharpened for.
class PluginSettingsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* correctionInksNumberController READ
                   correctionInksNumberControllerPtr CONSTANT)

public:
    // Keeps a reference to the settings, which must live until the destructor has run.
    explicit PluginSettingsController(ui::settings::Settings& settings);
    ~PluginSettingsController() override;

    // Points to a member: valid as long as this object, and not to be deleted by the caller.
    ui::settings::SettingsPropertyController* correctionInksNumberControllerPtr() { return &correctionInksNumberController; }
    // "OutputRazodivazInkCountType": "Normal", "Photo" or "Quadtone".
    Orv::Dictionary getEngineParameters() const;
    void registerContextProperties(QQmlEngine* engine);

Q_SIGNALS:
    // Follows each confirmed choice.
    void inksNumberValueChanged();

private:
    ui::settings::Settings& settings;
    ui::settings::SettingsPropertyController correctionInksNumberController;
};

} // namespace ui::out_sharp
