#include "testhost/FilterRuns.h"

#include <hostlauncher/HostLauncher.h>

#include "testhost/FilterHost.h"

#include "PhotoshopFilterPlugin.pb.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace testhost {

using orv::vel4::rpc::RunOptions;

orv::vel4::rpc::PluginRunOptions paletteRunOptions(const orv::vel3::rpc::CallFilterRequest& request,
                                                   const std::string& presetPrefix)
{
    orv::vel4::rpc::PluginRunOptions options;
    options.paletteCall = true;
    options.paletteAvailable = true;
    const std::string& descriptor = request.filter_info().parameter_descriptor();
    const auto at = descriptor.find('@');
    if (request.launch_options().last_edit()) {
        options.paletteMode = RunOptions::LAST_EDIT_MODE;
    } else if (at != std::string::npos) {
        options.paletteMode = RunOptions::FAVORITES_MODE;
        (descriptor.substr(0, at) == presetPrefix ? options.presetName : options.filterName) = descriptor.substr(at + 1);
    } else {
        options.paletteMode = RunOptions::PLUGIN_MODE;
    }
    return options;
}

Descriptor paletteCallDescriptor(const orv::vel3::rpc::CallFilterRequest& request, const std::string& presetPrefix)
{
    const auto options = paletteRunOptions(request, presetPrefix);
    Descriptor descriptor;
    descriptor.putInteger(fourCharCode("KEcm"), options.paletteMode);
    if (!options.presetName.empty())
        descriptor.putText(fourCharCode("KEpr"), options.presetName);
    if (!options.filterName.empty())
        descriptor.putText(fourCharCode("KEfn"), options.filterName);
    return descriptor;
}

PaletteHostServer::FilterLauncher pluginRun(FilterHost& host, std::function<std::string(std::uint64_t)> scopeOf)
{
    return [&host, scopeOf](const orv::vel3::rpc::CallFilterRequest& request, orv::vel3::rpc::CallFilterReply& reply) {
        FilterRunOptions options;
        options.descriptor = paletteCallDescriptor(request);
        try {
            const FilterRunResult run = host.play(scopeOf(request.filter_info().filter_event_id()), options);
            reply.set_is_brush(run.lastResult() == 0 && run.descriptor &&
                               run.descriptor->integer(fourCharCode("dRes")) == 5105);
        } catch (const std::exception&) {
            reply.set_is_brush(false);
        }
    };
}

PaletteHostServer::FilterLauncher applicationRun(const std::filesystem::path& application,
                                                 const std::filesystem::path& log)
{
    return [application, log](const orv::vel3::rpc::CallFilterRequest& request,
                              orv::vel3::rpc::CallFilterReply& reply) {
        hostlauncher::Launch launch;
        launch.width = 96;
        launch.height = 64;
        launch.runOptions = paletteRunOptions(request);
        launch.application = application;
        std::ostringstream report;
        hostlauncher::Outcome outcome;
        const int result = hostlauncher::run(launch, report, report, &outcome);
        reply.set_is_brush(result == 0 && outcome.brushMode);
        if (!log.empty()) {
            static std::mutex lock;
            std::lock_guard guard(lock);
            std::ofstream(log, std::ios::app) << report.str() << "run result: " << result << "\n";
        }
    };
}

} // namespace testhost
