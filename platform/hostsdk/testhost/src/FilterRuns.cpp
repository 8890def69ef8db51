#include "testhost/FilterRuns.h"

#include <hostlauncher/HostLauncher.h>

#include "testhost/FilterHost.h"
#include "testhost/HostDocument.h"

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

namespace {

std::string whyNothingCameBack(int result, const hostlauncher::Outcome& outcome)
{
    if (result == hostlauncher::kNotStarted)
        return "could not start";
    if (outcome.sizeChanged)
        return "left a result of another size";
    if (outcome.exitCode == 0)
        return "ended without applying";
    return "failed (exit code " + std::to_string(outcome.exitCode) + ")";
}

} // namespace

bool launchShowsApplication(const orv::vel3::rpc::CallFilterRequest& request)
{
    const auto& options = request.launch_options();
    if (!options.start_process())
        return false;
    return paletteRunOptions(request).paletteMode == RunOptions::PLUGIN_MODE || options.apply_with_launch();
}

PaletteHostServer::FilterLauncher applicationRun(const std::filesystem::path& application, HostDocument& document,
                                                 ApplicationRunOptions options)
{
    return [application, &document, options](const orv::vel3::rpc::CallFilterRequest& request,
                                             orv::vel3::rpc::CallFilterReply& reply) {
        const Document before = document.current();
        hostlauncher::Launch launch;
        launch.width = before.width;
        launch.height = before.height;
        launch.depth = before.depth;
        launch.dpi = int(before.resolution >> 16);
        launch.pixels = before.pixels;
        launch.documentName = before.title;
        launch.showUI = launchShowsApplication(request);
        launch.runOptions = paletteRunOptions(request);
        launch.application = application;
        std::ostringstream report;
        hostlauncher::Outcome outcome;
        const int result = hostlauncher::run(launch, report, report, &outcome);
        // The status the application sent decides, as for the plug-in, not its exit code.
        const bool applied = result != hostlauncher::kNotStarted && outcome.successful && !outcome.sizeChanged &&
                             document.replacePixels(std::move(outcome.result));
        reply.set_is_brush(applied && outcome.brushMode);
        static std::mutex lock;
        std::lock_guard guard(lock);
        if (options.messages) {
            *options.messages << "The launch of " << application.filename().string() << " on \"" << before.title
                              << "\" "
                              << (applied ? "applied: " + std::to_string(outcome.changedBytes) + " bytes changed.\n"
                                          : whyNothingCameBack(result, outcome) + ": the document is unchanged.\n")
                              << std::flush;
        }
        if (!options.log.empty())
            std::ofstream(options.log, std::ios::app) << report.str() << "run result: " << result << "\n";
    };
}

} // namespace testhost
