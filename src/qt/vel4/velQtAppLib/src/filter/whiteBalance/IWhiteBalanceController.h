#pragma once

#include <orv/Value.h>

#include <QString>
#include <memory>

class CorrectionController;
class QQmlEngine;

namespace ui::filter {

// The white balance of the local-adjustment application as its owner
// reaches it: engine values, the picker's radius under "UIParams", reset
// and the history of its gestures.
class IWhiteBalanceController {
public:
    virtual ~IWhiteBalanceController() = default;
    virtual void setCorrectionController(const std::shared_ptr<CorrectionController>& owner) = 0;
    virtual void registerQMLProperties(QQmlEngine& engine, const QString& prefix) = 0;
    virtual Orv::Dictionary getEngineParameters() = 0;
    virtual Orv::Dictionary getUIParameters() = 0;
    // Reads its keys of the corrections and of their "UIParams".
    virtual void setParameters(const Orv::Dictionary& corrections) = 0;
    virtual void reset(bool emitDataChanged) = 0;
    virtual void storeHistoryCommand() = 0;
    virtual void setTemperature(int temperature) = 0;
    virtual int colorPickerRadius() = 0;
    virtual void setColorPickerRadius(int radius) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace ui::filter
