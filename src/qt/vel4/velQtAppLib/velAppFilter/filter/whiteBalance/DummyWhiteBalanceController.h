/*
 * Stands in for a white-balance editor where there is none, so that callers need no null check.
 * The setters drop their arguments and emit nothing, and the getters return fixed values.
 */
#pragma once

#include "filter/whiteBalance/IWhiteBalanceController.h"

#include <QObject>

namespace ui::filter {

// The white balance of an application that has none: every operation does nothing.
class DummyWhiteBalanceController : public QObject, public IWhiteBalanceController {
    Q_OBJECT

public:
    using QObject::QObject;

    void setCorrectionController(std::weak_ptr<IVelCorrectionController>) override {}
    void registerQMLProperties(QQmlEngine*, const QString&) override {}
    // Empty, not a set of defaults: no white-balance key appears in it.
    Orv::Dictionary getEngineParameters() override { return {}; }
    Orv::Dictionary getUIParameters() override { return {}; }
    void setParameters(const Orv::IReadableDictionary&) override {}
    void reset(bool) override {}
    void storeHistoryCommand() override {}
    void setTemperature(int) override {}
    int colorPickerRadius() const override { return 0; }
    void setColorPickerRadius(int) override {}
    // Stays false even after setEnabled(true).
    bool enabled() const override { return false; }
    void setEnabled(bool) override {}

Q_SIGNALS:
    // Declared again as signals, because the interface has them as pure virtuals; moc supplies the
    // bodies, without which the class would stay abstract.
    void temperatureChanged() override;
    void colorPickerRadiusChanged() override;
    void enabledChanged() override;
    void dataChanged() override;
};

} // namespace ui::filter
