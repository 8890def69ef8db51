/*
 * Turns a palette's CallFilter request into a filter run, either inside the host through
 * FilterHost::play or in an application through hostlauncher::run. Both ways read the mode with
 * paletteRunOptions: the plug-in gets it in its call descriptor, the application in its launch
 * options. pluginRun, pluginRunOn and applicationRun return launchers for PaletteHostServer that
 * hold the host and document by reference, so those must outlive the launchers. When a run leaves
 * settings behind, they go to the LastEditSink as a StoreLastEditRequest.
 */
#include "testhost/FilterRuns.h"

#include <hostlauncher/HostLauncher.h>
#include <hostutils/ApplicationEnd.h>

#include "testhost/FilterHost.h"
#include "testhost/HostDocument.h"

#include "PhotoshopFilterPlugin.pb.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace testhost {

using orv::vel4::rpc::RunOptions;

// The last_edit flag wins over the descriptor text, so with it set both names stay empty even if
// the text holds an '@'. A text without '@' means a plain launch.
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
        // The first '@' splits the text and what stands before it picks the field. With
        // presetPrefix "p", "p@Soft" gives presetName "Soft" and "x@Soft" gives filterName "Soft".
        // Later '@' signs stay in the name: "x@a@b" gives "a@b".
        options.paletteMode = RunOptions::FAVORITES_MODE;
        (descriptor.substr(0, at) == presetPrefix ? options.presetName : options.filterName) = descriptor.substr(at + 1);
    } else {
        options.paletteMode = RunOptions::PLUGIN_MODE;
    }
    return options;
}

// The mode is written on every call, a name only when it is filled, so the descriptor holds at
// most one of the two names.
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

namespace {

// The keys of a step's settings.
const HostKey kSettingKeys[] = {fourCharCode("conf"), fourCharCode("pars")};

// Compares the id as it came in the message, before putStepSettings converts it to a HostKey, so
// an id must equal a key exactly to pass.
bool isSettingKey(std::uint64_t id)
{
    return std::find(std::begin(kSettingKeys), std::end(kSettingKeys), id) != std::end(kSettingKeys);
}

// Sends nothing without a sink or when the step held no settings, so the receiver never gets an
// empty last edit from here.
void handOver(const LastEditSink& lastEdits, const orv::vel3::rpc::CallFilterRequest& request,
              orv::vel3::rpc::LastEditData settings)
{
    if (!lastEdits || settings.data().empty())
        return;
    orv::vel3::rpc::StoreLastEditRequest save;
    save.set_filter_id(request.filter_info().filter_event_id());
    *save.mutable_last_edit_value() = std::move(settings);
    lastEdits(save);
}

} // namespace

// Fields come in the order of kSettingKeys, and a key the step lacks is left out. A step with
// neither gives an empty message, which handOver takes as nothing to save.
orv::vel3::rpc::LastEditData stepSettings(const Descriptor& step)
{
    orv::vel3::rpc::LastEditData settings;
    for (const HostKey key : kSettingKeys)
        if (const auto text = step.text(key)) {
            auto* field = settings.add_data();
            field->set_id(key);
            field->set_value(*text);
        }
    return settings;
}

// The way back from stepSettings. Other ids are skipped, so a request cannot overwrite entries
// such as the mode that paletteCallDescriptor has already put in.
void putStepSettings(const orv::vel3::rpc::LastEditData& lastEdit, Descriptor& descriptor)
{
    for (const auto& field : lastEdit.data())
        if (isSettingKey(field.id()))
            descriptor.putText(HostKey(field.id()), field.value());
}

namespace {

// Plays the entry of the scope for the palette's launch silently, as a
// palette call; the run's result, none when the host could not run it.
std::optional<int> playForPalette(FilterHost& host, const std::string& scope,
                                  const orv::vel3::rpc::CallFilterRequest& request,
                                  orv::vel3::rpc::CallFilterReply& reply, const LastEditSink& lastEdits)
{
    FilterRunOptions options;
    Descriptor descriptor = paletteCallDescriptor(request);
    if (request.launch_options().last_edit())
        putStepSettings(request.launch_options().last_edit_data(), descriptor);
    options.descriptor = descriptor;
    try {
        // The count before the run tells later whether it recorded a step. Without the comparison,
        // back() could be the step of an earlier run, or be called on an empty list.
        const std::size_t steps = host.actions().size();
        const FilterRunResult run = host.play(scope, options);
        // The descriptor is tested before it is read, since a run may return none. A result other
        // than 0 rules a brush out whatever the descriptor holds.
        reply.set_is_brush(run.lastResult() == 0 && run.descriptor &&
                           run.descriptor->integer(fourCharCode("dRes")) == 5105);
        if (host.actions().size() > steps)
            handOver(lastEdits, request, stepSettings(host.actions().back().descriptor));
        // A non-zero result is returned as it is; nullopt stands only for an exception, which lets
        // pluginRunOn word the two cases differently.
        return run.lastResult();
    } catch (const std::exception&) {
        // The sink runs inside the try as well, so an exception can arrive after is_brush was
        // already set to true.
        reply.set_is_brush(false);
        return std::nullopt;
    }
}

// Compares only the length both share; the rest of a longer one is not counted. {1, 2, 3} against
// {1, 5} gives 1.
std::size_t changedBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t changed = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        changed += a[i] != b[i];
    return changed;
}

} // namespace

// The run's result is dropped here: what the palette learns is is_brush in the reply.
PaletteHostServer::FilterLauncher pluginRun(FilterHost& host, std::function<std::string(std::uint64_t)> scopeOf,
                                            LastEditSink lastEdits)
{
    return [&host, scopeOf, lastEdits](const orv::vel3::rpc::CallFilterRequest& request,
                                       orv::vel3::rpc::CallFilterReply& reply) {
        playForPalette(host, scopeOf(request.filter_info().filter_event_id()), request, reply, lastEdits);
    };
}

// The entries are copied once, when this is called, so the plug-ins must be loaded by then. The
// type ids are read from the server at each launch instead, because the server gives out new ones
// as the palette asks for names.
std::function<std::string(std::uint64_t)> paletteEntryScopes(const FilterHost& host, const PaletteHostServer& server)
{
    std::map<std::string, std::string> scopes;
    for (const auto& plugin : host.plugins())
        for (const PluginEntryInfo& entry : plugin->listedEntries())
            scopes[entry.name] = entry.scope();
    return [&server, scopes](std::uint64_t event) {
        static const std::string prefix = "VelZuradezudi7 ";
        for (const auto& [name, id] : server.typeIds()) {
            // rfind with position 0 tests only the start of the name. The first name with this id
            // and prefix decides: if no entry matches it, the search ends with an empty scope.
            if (id != event || name.rfind(prefix, 0) != 0)
                continue;
            // Takes the word after the prefix, which is 15 characters long: in "VelZuradezudi7 Foo
            // Bar" the next space is at 18, so 3 characters, "Foo", are taken. If no space
            // follows, the count becomes huge and substr stops at the end of the name.
            const std::string application = name.substr(prefix.size(), name.find(' ', prefix.size()) - prefix.size());
            const auto found = scopes.find(application);
            return found != scopes.end() ? found->second : std::string();
        }
        return std::string();
    };
}

// Copies pixels both ways around the run: from the HostDocument into the host's current document,
// and back if the run recorded a step.
PaletteHostServer::FilterLauncher pluginRunOn(FilterHost& host, HostDocument& document,
                                              std::function<std::string(std::uint64_t)> scopeOf,
                                              ApplicationRunOptions options)
{
    return [&host, &document, scopeOf, options](const orv::vel3::rpc::CallFilterRequest& request,
                                                orv::vel3::rpc::CallFilterReply& reply) {
        // The run starts from what the host's window shows.
        const Document before = document.current();
        if (Document* current = host.documents().current())
            current->pixels = before.pixels;
        else
            host.documents().add(before);
        const std::string scope = scopeOf(request.filter_info().filter_event_id());
        // Read before playForPalette, since a step added by the run is the sign that it applied.
        const std::size_t steps = host.actions().size();
        const std::optional<int> result = playForPalette(host, scope, request, reply, options.lastEdits);
        const Document* after = host.documents().current();
        // replacePixels comes last because it changes the window's document: it must not happen
        // without a new step, and it can still refuse pixels of another size.
        const bool applied = host.actions().size() > steps && after && document.replacePixels(after->pixels);
        if (!options.messages)
            return;
        // Being static, the lock is shared by the launchers made here, so lines of launches
        // running at once do not mix.
        static std::mutex lock;
        std::lock_guard guard(lock);
        std::ostream& out = *options.messages;
        if (scope.empty())
            out << "The launch of event " << request.filter_info().filter_event_id()
                << " names no entry of the plug-ins: the document is unchanged.\n";
        else if (applied)
            out << "The launch of " << scope << " on \"" << before.title
                << "\" applied: " << changedBytes(before.pixels, document.current().pixels) << " bytes changed.\n";
        else
            out << "The launch of " << scope << " on \"" << before.title << "\" did not apply ("
                << (result ? "result " + std::to_string(*result) : std::string("the host could not run it"))
                << "): the document is unchanged.\n";
        out << std::flush;
    };
}

namespace {

// The order of the tests decides the wording: a result of another size is named whatever the exit
// code. A silent run that exits with 3 gives "failed (exit code 3)", as the cancel test needs a
// shown window.
std::string whyNothingCameBack(int result, const hostlauncher::Outcome& outcome, bool shown)
{
    if (result == hostlauncher::kNotStarted)
        return "could not start";
    if (outcome.sizeChanged)
        return "left a result of another size";
    // With its window its person may have left it: that is no failure.
    if (shown && vel::photoshop::endedByItsPerson(outcome.exitCode))
        return "was cancelled";
    if (outcome.exitCode == 0)
        return "ended without applying";
    return "failed (exit code " + std::to_string(outcome.exitCode) + ")";
}

} // namespace

// Without start_process nothing is shown. With it, a plain launch shows the window, while a last
// edit or a named favourite does so only when apply_with_launch is set too.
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
        // A copy, so the launch works on one state of the document even if it is replaced during
        // the run.
        const Document before = document.current();
        hostlauncher::Launch launch;
        launch.width = before.width;
        launch.height = before.height;
        launch.depth = before.depth;
        // The resolution is fixed point with 16 fraction bits: 19660800 >> 16 is 300. A fraction
        // of a dpi is dropped.
        launch.dpi = int(before.resolution >> 16);
        launch.pixels = before.pixels;
        launch.documentName = before.title;
        launch.showUI = launchShowsApplication(request);
        launch.runOptions = paletteRunOptions(request);
        launch.application = application;
        if (request.launch_options().last_edit()) {
            Descriptor settings;
            // Goes through the same key filter as for a plug-in, but only the "conf" text is
            // passed on; if it is absent the application gets empty parameters.
            putStepSettings(request.launch_options().last_edit_data(), settings);
            launch.parameters = settings.text(fourCharCode("conf")).value_or("");
        }
        std::ostringstream report;
        hostlauncher::Outcome outcome;
        const int result = hostlauncher::run(launch, report, report, &outcome);
        // The status the application sent decides, as for the plug-in, not its exit code.
        const bool applied = result != hostlauncher::kNotStarted && outcome.successful && !outcome.sizeChanged &&
                             document.replacePixels(std::move(outcome.result));
        reply.set_is_brush(applied && outcome.brushMode);
        if (applied) {
            // Wrapped in a descriptor so that stepSettings builds the same kind of message as for
            // a plug-in's step.
            Descriptor step;
            step.putText(fourCharCode("conf"), outcome.filterParameters);
            handOver(options.lastEdits, request, stepSettings(step));
        }
        // Held to the end of the launcher, so it covers the log file as well as the messages and
        // the reports of parallel runs are appended one after another.
        static std::mutex lock;
        std::lock_guard guard(lock);
        if (options.messages) {
            *options.messages << "The launch of " << application.filename().string() << " on \"" << before.title
                              << "\" "
                              << (applied ? "applied: " + std::to_string(outcome.changedBytes) + " bytes changed.\n"
                                          : whyNothingCameBack(result, outcome, launch.showUI) +
                                                ": the document is unchanged.\n")
                              << std::flush;
        }
        if (!options.log.empty())
            std::ofstream(options.log, std::ios::app) << report.str() << "run result: " << result << "\n";
    };
}

} // namespace testhost
