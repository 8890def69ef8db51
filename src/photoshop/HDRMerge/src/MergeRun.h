#pragma once

#include "TaskLoop.h"

#include <hostutils/PluginServer.h>

#include <optional>

namespace vel::photoshop {

class PhotoshopHDRAction;

namespace hdr {

// The conversion callback of the run's server: it posts the conversion to
// the host thread's loop and waits for its answer. A conversion that throws,
// or that the loop drops at its stop, is answered with one error entry per
// requested text.
orv::vel4::rpc::TIFFConverterCallback conversionCallback(TaskLoop& loop, PhotoshopHDRAction& action);

// Starts the merge application against the server, serves the conversions on
// this (the host's) thread until it ends, and judges its status: true when
// it reported success. Throws when the application cannot be started.
bool runApplication(PhotoshopHDRAction& action, orv::vel4::rpc::PluginServer& server, TaskLoop& loop);

} // namespace hdr
} // namespace vel::photoshop
