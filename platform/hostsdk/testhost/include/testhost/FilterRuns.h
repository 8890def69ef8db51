#pragma once

#include "testhost/Descriptor.h"
#include "testhost/PaletteHostServer.h"

#include <hostutils/PluginServer.h>

#include <functional>
#include <filesystem>
#include <ostream>
#include <string>

namespace testhost {

// The options a palette's launch gives the filter plug-in's run: a palette
// call beside a running palette, from the last edit ("LastEdit" and the
// last-edit flag), from the favourites (a descriptor "<prefix>@<name>": the
// presets' prefix names a preset, any other a filter's engine key) or from
// the plug-in list.
orv::vel4::rpc::PluginRunOptions paletteRunOptions(const orv::vel3::rpc::CallFilterRequest& request,
                                                   const std::string& presetPrefix = "Presets");

class HostDocument;

// A CallFilter that runs the application executable as the host's filter
// plug-in does, on the host's document, and answers with its brush mode. The
// application shows its window for a launch of the entry itself, and for a
// favourite or last edit that the palette's preferences apply with the
// application; it applies silently otherwise. What it applied comes back
// into the document; a run that did not apply leaves the document as it was
// and says so on `messages`. What each run reported is appended to the log
// file, when one is given.
// Hands the settings of a launch that applied to the palette as the entry's
// last edit (SaveLastEdit with the request's event id), as a host does; a
// launch of the last edit runs with those settings again.
using LastEditSink = std::function<void(const orv::vel3::rpc::StoreLastEditRequest&)>;

struct ApplicationRunOptions {
    std::filesystem::path log;
    std::ostream* messages = nullptr;
    LastEditSink lastEdits;
};
PaletteHostServer::FilterLauncher applicationRun(const std::filesystem::path& application, HostDocument& document,
                                                 ApplicationRunOptions options = {});
// Whether the host shows the application's window for the launch.
bool launchShowsApplication(const orv::vel3::rpc::CallFilterRequest& request);

class FilterHost;

// The descriptor with which the host plays an entry for a palette's
// CallFilter: the palette marker 'KEcm' (the palette mode of
// paletteRunOptions), 'KEpr' the preset name, 'KEfn' the filter name.
Descriptor paletteCallDescriptor(const orv::vel3::rpc::CallFilterRequest& request,
                                 const std::string& presetPrefix = "Presets");

// A CallFilter that plays, in the test host, the entry whose event scope
// scopeOf names for the request's event id, silently, as a palette call (a
// last edit with its settings); the reply's brush flag is the step's 'dRes'
// 5105 (applied in brush mode). A step that applied is the entry's last
// edit, handed to lastEdits. The
// host is used from the palette server's thread: nothing else may use it
// while the palette runs.
PaletteHostServer::FilterLauncher pluginRun(FilterHost& host,
                                            std::function<std::string(std::uint64_t eventId)> scopeOf,
                                            LastEditSink lastEdits = {});

// The event scopes of the loaded plug-ins' entries as the palette's
// launches name them: the palette names an application's entry
// "VelZuradezudi7 <application>" (its descriptions' filter ids, for which the
// server hands out the event ids), the plug-ins list that entry under the
// application's name. Empty for an event id that names none. The server is
// asked at each launch, the host's entries once.
std::function<std::string(std::uint64_t eventId)> paletteEntryScopes(const FilterHost& host,
                                                                     const PaletteHostServer& server);

// pluginRun on the document the host shows: each launch plays the entry on
// what the document holds, and what the plug-in applied replaces its pixels
// and shows in the host's window. Each launch is told on messages ("The
// launch of <scope> on "<title>" applied: N bytes changed." or "... did not
// apply (result R): the document is unchanged.").
PaletteHostServer::FilterLauncher pluginRunOn(FilterHost& host, HostDocument& document,
                                              std::function<std::string(std::uint64_t eventId)> scopeOf,
                                              ApplicationRunOptions options = {});

// The settings of a recorded step that a later run of its entry takes again
// (the corrections 'conf' and 'pars'), each as a field under its key's code;
// and the descriptor keys a last edit's fields give back.
orv::vel3::rpc::LastEditData stepSettings(const Descriptor& step);
void putStepSettings(const orv::vel3::rpc::LastEditData& lastEdit, Descriptor& descriptor);

} // namespace testhost
