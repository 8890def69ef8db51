#pragma once

#include "testhost/PaletteHostServer.h"

#include <hostutils/PluginServer.h>

#include <filesystem>
#include <string>

namespace testhost {

// The options a palette's launch gives the filter plug-in's run: a palette
// call beside a running palette, from the last edit ("LastEdit" and the
// last-edit flag), from the favourites (a descriptor "<prefix>@<name>": the
// presets' prefix names a preset, any other a filter's engine key) or from
// the plug-in list.
orv::vel4::rpc::PluginRunOptions paletteRunOptions(const orv::vel3::rpc::CallFilterRequest& request,
                                                   const std::string& presetPrefix = "Presets");

// A CallFilter that runs the application executable as the host's filter
// plug-in does, against a generated image, and answers with its brush mode.
// What each run reported is appended to the log file, when one is given.
PaletteHostServer::FilterLauncher applicationRun(const std::filesystem::path& application,
                                                 const std::filesystem::path& log = {});

} // namespace testhost
