#pragma once

// One application as its window would run it, without the window: its
// configuration with the shipped correction model and history categories,
// its real plug-in and engine, optionally a generated photograph opened from
// a file, and its correction controller made by the services.

#include "ControllerServices.h"

#include "common/ApplicationConfiguration.h"

#include "IVelPlugin.h"
#include "ProcessingResults.h"

#include <testsupport/TestRoot.h>

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace corrections_test {

// The one isolated home of the test program.
testsupport::TestRoot& root();
// A generated photograph written as a TIFF file in the test's home; its path.
std::string writePhoto(int width, int height);
// Runs the test's event loop until the predicate holds (bounded).
bool runUntil(const std::function<bool()>& done, int timeoutMs = 30000);

class ApplicationFixture {
public:
    explicit ApplicationFixture(const Application& application);
    ~ApplicationFixture();

    // Opens a generated photograph from a TIFF file; false when it does not open.
    bool openPhoto(int width = 240, int height = 160);
    // The controller of the shipped correction model, or of the one given.
    std::shared_ptr<VelCorrectionController> makeController();
    std::shared_ptr<VelCorrectionController> makeController(const QJsonDocument& model);
    // Renders the controller's corrections at once and waits for the full
    // preview; empty when none came.
    std::vector<std::uint8_t> renderPreview(VelCorrectionController& controller);

    Application application;
    EngineParts parts;
    std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::unique_ptr<ControllerServices> services;
    // The full previews the engine announced, in order.
    std::vector<vel::plugin::logic::ProcessingResults> previews;
};

} // namespace corrections_test
