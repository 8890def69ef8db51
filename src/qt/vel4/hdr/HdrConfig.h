#pragma once

#include <common/ApplicationConfiguration.h>

#include <memory>

namespace hdr {

// The HDR application's configuration, handed to the start-up by its main.
std::shared_ptr<ui::common::ApplicationConfiguration::IConfig> makeConfig();

} // namespace hdr
