#pragma once

#include <orvengine/Engine.h>

#include <memory>

namespace vel::plugin::logic {

// A new engine configuration with the options every application runs with.
std::shared_ptr<Orv::Engine::Configuration> createEngineConfiguration();

} // namespace vel::plugin::logic
