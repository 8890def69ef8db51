#pragma once

#include <orv/Value.h>

#include <QString>
#include <memory>

class QQmlEngine;
class IVelCorrectionController;

namespace ui::filter {

// The white-balance editor as the correction controllers and the parameter
// items hold it; applications without white balance hold the dummy. The
// last four are signals of the implementing QObject.
class IWhiteBalanceController {
public:
    virtual ~IWhiteBalanceController() = default;
    virtual void setCorrectionController(std::weak_ptr<IVelCorrectionController> controller) = 0;
    // The controller becomes the root-context property prefix + "Controller".
    virtual void registerQMLProperties(QQmlEngine* engine, const QString& prefix) = 0;
    virtual Orv::Dictionary getEngineParameters() = 0;
    // The keys only the user interface keeps (the picker radius).
    virtual Orv::Dictionary getUIParameters() = 0;
    virtual void setParameters(const Orv::IReadableDictionary& parameters) = 0;
    virtual void reset(bool emitDataChanged) = 0;
    virtual void storeHistoryCommand() = 0;
    virtual void setTemperature(int temperature) = 0;
    virtual int colorPickerRadius() const = 0;
    virtual void setColorPickerRadius(int radius) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void temperatureChanged() = 0;
    virtual void colorPickerRadiusChanged() = 0;
    virtual void enabledChanged() = 0;
    virtual void dataChanged() = 0;
};

} // namespace ui::filter
