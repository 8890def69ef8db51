#pragma once

// The output-sharpening application's configuration, a settings object over
// a fresh store, and the English catalogue installed.

#include "../corrections/ApplicationFixture.h"

#include "../corrections/EnglishCatalogue.h"
#include "settings/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace sharpening_test {

const corrections_test::Application& outputSharpening();

using corrections_test::EnglishCatalogue;

class SharpeningTest : public ::testing::Test {
protected:
    SharpeningTest();

    // The same store read again, as the next run of the application would.
    std::unique_ptr<ui::settings::Settings> reopenSettings();

    EnglishCatalogue english;
    std::filesystem::path storePath;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<ui::settings::Settings> settings;
};

} // namespace sharpening_test
