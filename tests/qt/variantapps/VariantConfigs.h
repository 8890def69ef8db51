#pragma once

#include <common/ApplicationConfiguration.h>

#include <memory>

namespace variantapps_test {

// A new instance of each executable's own configuration.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> silverlumoConfig();
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> analoglumoConfig();
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> tamberappConfig();

} // namespace variantapps_test
