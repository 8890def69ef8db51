#pragma once

// The pre-sharpening correction controller as its application makes it:
// over the real sharpening plug-in and engine, the shipped correction model,
// the real history and the preview's real zoom and navigator (so with both
// controllers of local adjustments); its postponed renders run on a timer
// of the test's own.

#include "ApplicationFixture.h"
#include "ViewFixture.h"

#include "SharpCorrectionController.h"
#include "filter/DelayedCall.h"
#include "controlPoint/LocalAdjustmentsController.h"

#include <memory>

namespace veradoreza_test {

// Started and stopped by the controller, fired by the test.
class ManualTimer final : public DelayTimer {
public:
    bool isActive() const override { return active; }
    int remainingTime() const override { return active ? interval : -1; }
    void start(int intervalMs) override
    {
        active = true;
        interval = intervalMs;
    }
    void stop() override { active = false; }
    void fire()
    {
        active = false;
        Q_EMIT timeout();
    }

    bool active = false;
    int interval = -1;
};

class SharpControllerTest : public localadjustments_test::ViewTest {
protected:
    SharpControllerTest();
    ~SharpControllerTest() override;

    // The global "Opacity" as the slider shows it.
    double opacity() const;
    // The user moves the global "Opacity" slider.
    void moveOpacity(double value);
    // The active controller of local adjustments: classic or new.
    ui::controlPoint::LocalAdjustmentsController& localAdjustments() const;
    int addPoint(ui::controlPoint::Type type);
    void remove(int id);
    Orv::Dictionary corrections(bool forEngine);

    corrections_test::ApplicationFixture application;
    ManualTimer* timer = nullptr;
    std::shared_ptr<ui::sharp::CorrectionController> controller;
};

} // namespace veradoreza_test
