#pragma once

#include "testhost/Descriptor.h"
#include "testhost/PaletteHostServer.h"

#include <hostutils/PluginServer.h>

#include <functional>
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

class FilterHost;

// The descriptor with which the host plays an entry for a palette's
// CallFilter: the palette marker 'KEcm' (the palette mode of
// paletteRunOptions), 'KEpr' the preset name, 'KEfn' the filter name.
Descriptor paletteCallDescriptor(const orv::vel3::rpc::CallFilterRequest& request,
                                 const std::string& presetPrefix = "Presets");

// A CallFilter that plays, in the test host, the entry whose event scope
// scopeOf names for the request's event id, silently, as a palette call; the
// reply's brush flag is the step's 'dRes' 5105 (applied in brush mode). The
// host is used from the palette server's thread: nothing else may use it
// while the palette runs.
PaletteHostServer::FilterLauncher pluginRun(FilterHost& host,
                                            std::function<std::string(std::uint64_t eventId)> scopeOf);

} // namespace testhost
