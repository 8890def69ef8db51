#pragma once

#include <common/ApplicationConfiguration.h>

#include <memory>

namespace out_sharp {

// The output-sharpening application's configuration, handed to the start-up by its main.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig();

} // namespace out_sharp
