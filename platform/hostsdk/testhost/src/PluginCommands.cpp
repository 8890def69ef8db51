/*
 * Implements two command-line commands on top of a FilterHost: one lists the filters of the given
 * plug-ins, the other runs a filter, a scope or an automation on opened or generated documents. A
 * run parses its options, checks their combination, loads plug-ins and documents, starts the
 * palette if asked, runs, reports, saves and closes the palette, in that order. Helpers throw on
 * trouble, and the commands print the message to err. The exit code is 0 for success, 1 for a
 * failed run or an exception, and 2 when the usage text is printed.
 */
#include "testhost/PluginCommands.h"

#include "testhost/FilterHost.h"
#include "testhost/PaletteHost.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>

namespace fs = std::filesystem;

namespace testhost {

const char* const kPluginCommandsUsage =
    "       vztesthost filters PLUGIN|FOLDER...\n"
    "       vztesthost run (--open FILE | --generate WxH@DEPTH) [--dialog] [--smart-layer]\n"
    "                      [--no-automation | --palette PALETTE] [--int KEY=VALUE] [--text KEY=TEXT]\n"
    "                      [--replay] [--save FILE.tif] (--filter NAME | --play SCOPE | --automation NAME)\n"
    "                      PLUGIN|FOLDER...\n"
    "         KEY is a four-character descriptor key of the step's descriptor; --open may be repeated.\n"
    "         The host supports automation unless --no-automation is given; the suite's filters then\n"
    "         run only beside a palette that this host started: --palette starts PALETTE first.\n";

// Loads in the order given. A path that does not exist is no directory, so it goes to loadPlugin()
// like a file.
void loadPlugins(FilterHost& host, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (fs::is_directory(path))
            host.loadPluginFolder(path);
        else
            host.loadPlugin(path);
    }
}

namespace {

// The palette beside the host, as a host starts it: started and ready, or
// the reason why not.
std::unique_ptr<PaletteHost> startPalette(const std::string& palette, std::ostream& out)
{
    auto host = std::make_unique<PaletteHost>();
    // Port 0 is taken as a service that is not listening, and the palette is then not launched at
    // all.
    if (host->server().port() == 0)
        throw std::runtime_error("the host service is not listening");
    host->launch(palette);
    if (!host->process()->started())
        throw std::runtime_error("cannot start " + palette);
    // Blocks for up to two minutes. On a throw the unique_ptr destroys the PaletteHost, so the
    // caller never gets one that is half started.
    if (!host->waitUntilReady(std::chrono::seconds(120)))
        throw std::runtime_error("the palette did not report ready");
    out << "palette ready: " << host->server().readyAddress() << "\n";
    return host;
}

// Writes mode/depth pairs joined by commas, such as "3/8,4/8"; an entry with no enabled kinds
// gives an empty text.
std::string kindsOf(const PluginEntryInfo& entry)
{
    std::string text;
    for (const DocumentKind& kind : entry.enabledFor)
        text += (text.empty() ? "" : ",") + std::to_string(kind.imageMode) + "/" + std::to_string(kind.depth);
    return text;
}

// The whole text has to match: "640x480@16" becomes width 640, height 480 and depth 16, while
// "640x480" or a depth of 24 throws. A number too large for int makes stoi() throw, which the
// command reports in the same way.
Document generated(const std::string& size)
{
    static const std::regex form("([0-9]+)x([0-9]+)@(8|16|32)");
    std::smatch m;
    if (!std::regex_match(size, m, form))
        throw std::runtime_error("--generate wants WxH@DEPTH, e.g. 640x480@16");
    return generatedDocument(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
}

// The first equals sign must stand at index 4, right after the four characters of the key, so
// "Abc=5" is refused. The value starts at index 5 and may hold further equals signs: "Name=a=b"
// stores "a=b". For an integer, stoi() throws when the value does not begin with a number.
void putKey(Descriptor& descriptor, const std::string& assignment, bool integer)
{
    const auto eq = assignment.find('=');
    const HostKey key = eq == 4 ? fourCharCode(assignment.substr(0, 4)) : 0;
    if (!key)
        throw std::runtime_error("a descriptor value is KEY=VALUE with a four-character key: " + assignment);
    const std::string value = assignment.substr(5);
    if (integer)
        descriptor.putInteger(key, std::stoi(value));
    else
        descriptor.putText(key, value);
}

void report(const FilterRunResult& run, std::ostream& out)
{
    // Prints selector:result pairs in call order. The two lists are read by the same index, so
    // selectors needs at least as many entries as results.
    out << "results:";
    for (std::size_t i = 0; i < run.results.size(); ++i)
        out << " " << run.selectors[i] << ":" << run.results[i];
    if (run.deliveryError != hostNoErr)
        out << "\nhost delivery failed: " << run.deliveryError;
    out << "\nresult: " << run.lastResult() << "\n";
    if (run.descriptor)
        out << "descriptor:\n" << run.descriptor->describe();
    else
        out << "descriptor: none\n";
}

} // namespace

// Prints one line per entry with tab-separated fields. Hidden entries do not appear, since
// listedEntries() leaves them out. A plug-in that fails to load by exception ends the command
// before anything is printed.
int listFiltersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << kPluginCommandsUsage;
        return 2;
    }
    try {
        FilterHost host;
        loadPlugins(host, args);
        for (const auto& plugin : host.plugins())
            for (const PluginEntryInfo& entry : plugin->listedEntries())
                out << entry.category << "/" << entry.name << "\tentry=" << entry.entryPoint
                    << "\tscope=" << entry.scope() << "\tenabled=" << kindsOf(entry)
                    << "\t32-bit=" << (entry.enabledFor32Bit() ? "yes" : "no") << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

// Everything from parsing on runs inside one try block, so an option without its value or an
// unknown option ends with 1, while a wrong combination of options prints the usage and ends with
// 2.
int runPluginCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> opens; // in this order, the last one current
    std::string generate, filter, scope, automation, save, palette;
    bool replayAfter = false;
    bool automationSupported = true;
    FilterRunOptions options;
    Descriptor descriptor;
    bool hasDescriptor = false;
    std::vector<std::string> plugins;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Moves the loop's own index on to the value, so the loop does not read it again as an
            // option or a plug-in. For "--save out.tif" i goes from the option to the file name,
            // and the loop's ++i then steps past it. The next word is taken whatever it looks
            // like, even if it starts with "--".
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size())
                    throw std::runtime_error(a + " needs a value");
                return args[++i];
            };
            // Repeated --open options add up, whereas the last --generate, --filter, --play,
            // --automation, --save or --palette wins. Words that start with "--" and match nothing
            // are errors; other words count as plug-in paths, wherever they stand.
            if (a == "--open") opens.push_back(value());
            else if (a == "--generate") generate = value();
            else if (a == "--dialog") options.dialog = true;
            else if (a == "--smart-layer") options.smartLayer = true;
            else if (a == "--no-automation") automationSupported = false;
            else if (a == "--palette") palette = value();
            else if (a == "--int") putKey(descriptor, value(), true), hasDescriptor = true;
            else if (a == "--text") putKey(descriptor, value(), false), hasDescriptor = true;
            else if (a == "--replay") replayAfter = true;
            else if (a == "--save") save = value();
            else if (a == "--filter") filter = value();
            else if (a == "--play") scope = value();
            else if (a == "--automation") automation = value();
            else if (a.rfind("--", 0) == 0) throw std::runtime_error("unknown option " + a);
            else plugins.push_back(a);
        }
        // Equal emptiness means that both or neither of --open and --generate were given. The
        // three empty() results must add up to 2, so that exactly one kind of run is chosen:
        // --filter together with --play gives 1 and is refused. An option given an empty value
        // counts as not given.
        if (plugins.empty() || (opens.empty() == generate.empty()) ||
            (filter.empty() + scope.empty() + automation.empty() != 2) || (!automationSupported && !palette.empty())) {
            err << kPluginCommandsUsage;
            return 2;
        }
        FilterHost host;
        host.setAutomationSupported(automationSupported);
        loadPlugins(host, plugins);
        std::string error;
        for (const std::string& open : opens)
            if (!host.documents().open(open, &error))
                throw std::runtime_error(error);
        if (!generate.empty())
            host.documents().add(generated(generate));
        // Without --int or --text the options carry no descriptor at all, which is kept apart from
        // an empty one.
        if (hasDescriptor)
            options.descriptor = descriptor;

        // Started before the run, as the suite's filters need it beside the host. Being declared
        // after host, it is destroyed before it, also when an exception leaves this block.
        const std::unique_ptr<PaletteHost> paletteHost = palette.empty() ? nullptr : startPalette(palette, out);
        int status = 0;
        if (!automation.empty()) {
            std::optional<Descriptor> recorded;
            // An automation gets only its name and the descriptor; --dialog, --smart-layer and
            // --replay have no effect on this branch.
            const std::int32_t result = host.runAutomation(automation, hasDescriptor ? std::optional(descriptor) : std::nullopt, &recorded);
            out << "result: " << result << "\n";
            if (recorded)
                out << "descriptor:\n" << recorded->describe();
            status = result == 0 ? 0 : 1;
        } else {
            const FilterRunResult run = filter.empty() ? host.play(scope, options) : host.runFilter(filter, options);
            report(run, out);
            status = run.lastResult() == 0 ? 0 : 1;
            // Repeats the latest recorded action; if the run recorded none, --replay does nothing.
            // A failed replay turns the status to 1, but a good one cannot mend a failed run:
            // status keeps its value.
            if (replayAfter && !host.actions().empty()) {
                out << "replay:\n";
                const FilterRunResult again = host.replay(host.actions().back());
                report(again, out);
                status = again.lastResult() == 0 ? status : 1;
            }
        }
        for (const PlayedEvent& played : host.playedEvents())
            out << "played: " << played.event << " dialog " << played.dialogOption << " result " << played.result << "\n";
        // Comes after the run and any replay and does not look at status, so the current document
        // is written even when the filter failed. A failed save throws, which skips the orderly
        // close below and leaves the palette to the destructor of paletteHost.
        if (!save.empty()) {
            const Document* current = host.documents().current();
            if (!current || !DocumentStore::saveTiff(*current, save, &error))
                throw std::runtime_error(current ? error : "no document to save");
            out << "saved: " << save << "\n";
        }
        if (paletteHost) {
            const std::optional<int> ended = paletteHost->close(std::chrono::seconds(60));
            out << "palette exit code: " << (ended ? std::to_string(*ended) : std::string("none, it did not end"))
                << "\n";
            // Only an exit code of 0 keeps the status. An empty optional, for a palette that did
            // not end within 60 seconds, compares unequal to 0 and so counts as a failure too.
            status = ended == 0 ? status : 1;
        }
        return status;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace testhost
