#pragma once

#include <common/ApplicationConfiguration.h>

#include <memory>

namespace quell {

// The noise-reduction application's configuration, handed to the start-up by its main.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig();

} // namespace quell
