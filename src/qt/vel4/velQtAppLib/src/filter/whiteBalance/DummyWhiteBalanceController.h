/*
 * Fills the white balance interface with empty operations, so an owner can call it without
 * checking whether there is a white balance. Setters store nothing, and getters return fixed
 * values.
 */
#pragma once

#include "filter/whiteBalance/IWhiteBalanceController.h"

#include <QObject>

namespace ui::filter {

// What applications without a white balance have: every operation does nothing.
class DummyWhiteBalanceController : public QObject, public IWhiteBalanceController {
    Q_OBJECT

public:
    void setCorrectionController(const std::shared_ptr<CorrectionController>&) override {}
    void registerQMLProperties(QQmlEngine&, const QString&) override {}
    // Empty dictionaries add no keys when the owner merges them into its own.
    Orv::Dictionary getEngineParameters() override { return {}; }
    Orv::Dictionary getUIParameters() override { return {}; }
    void setParameters(const Orv::Dictionary&) override {}
    Q_INVOKABLE void reset(bool) override {}
    Q_INVOKABLE void storeHistoryCommand() override {}
    void setTemperature(int) override {}
    // Stays 0 whatever setColorPickerRadius was given.
    int colorPickerRadius() override { return 0; }
    void setColorPickerRadius(int) override {}
    bool enabled() override { return false; }
    void setEnabled(bool) override {}

Q_SIGNALS:
    // None of the overrides emits these signals, not even reset(true).
    void temperatureChanged();
    void colorPickerRadiusChanged();
    void enabledChanged();
    void dataChanged();
};

} // namespace ui::filter
