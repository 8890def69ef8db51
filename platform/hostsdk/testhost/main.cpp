// vztesthost: plays the host editor from the command line. Each face of the
// host is a command of its own:
//   vztesthost palette [--timeout SECONDS] [--open FILE] [--application APPLICATION | --plugins PLUGIN|FOLDER...]
//                      [--save FILE.tif] PALETTE [METHOD[=ARGUMENT]...]
// serves the host side's palette service, shows the host's main window on
// $DISPLAY with the open document (FILE, or a generated photograph), starts
// the palette executable PALETTE with the service's port (each launch from
// the palette then runs APPLICATION on the document as the host's filter
// plug-in does, when one is given, or plays the entry of the loaded filter
// plug-ins that the launch names, as a host does), waits until it reports ready, calls the
// given methods of the palette's service (all sixteen in their order when
// none are given; "wait" keeps the palette until the end of standard input,
// "wait=SECONDS" that long), closes it, saves the document and prints what
// went between the two.
//   vztesthost filters PLUGIN|FOLDER...
// lists the filters that plug-ins offer, as the host's menu would.
//   vztesthost run ... PLUGIN|FOLDER...
// runs a filter (by name or event scope) or an automation entry on an opened
// or generated document and saves it (kPluginCommandsUsage).
#include "testhost/FilterHost.h"
#include "testhost/FilterRuns.h"
#include "testhost/HostDocument.h"
#include "testhost/PaletteHost.h"
#include "testhost/PluginCommands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

void usage()
{
    std::cerr << "usage: vztesthost palette [--timeout SECONDS] [--open FILE]\n"
                 "                         [--application APPLICATION | --plugins PLUGIN|FOLDER...]\n"
                 "                         [--save FILE.tif] PALETTE [METHOD[=ARGUMENT]...]\n"
                 "       --plugins (repeatable): each launch from the palette plays the entry of the\n"
                 "       loaded filter plug-ins (an installed folder's links followed) that it names.\n"
                 "       METHOD is one of the palette's calls, such as setVisible=true, getKestrelMode,\n"
                 "       ShowProgressBar=Saving or UpdateProgressBar=0.5; without any, all of them.\n"
                 "       SaveLastEdit=FILTER_ID[:FIELD=VALUE,...] hands over the settings of a run\n"
                 "       (one field for them when none are given, none after a bare colon).\n"
                 "       wait keeps the palette until standard input ends (Enter or Ctrl+D),\n"
                 "       wait=SECONDS that long. FILE is a TIFF or JPEG photograph (default: a\n"
                 "       generated one of 1024x683).\n"
              << testhost::kPluginCommandsUsage;
}

// Each method of the palette's service with an argument that shows it at work.
std::vector<std::pair<std::string, std::string>> everyCall()
{
    return {{"setVisible", "true"},       {"getKestrelMode", ""},      {"requestStateChange", "0"},
            {"getSetting", "PSLaunch"},   {"findFilterObject", "0"},   {"UpdateFavoritesTab", "0"},
            {"FilterHandler", "0"},       {"SaveLastEdit", "0"},       {"Ping", ""},
            {"ShowSplashScreen", ""},     {"ShowProgressBar", "Working"}, {"HideProgressBar", ""},
            {"UpdateProgressBar", "0.5"}, {"setVisibleIfOpened", "false"}, {"LocalizeString", "Apply"},
            {"closeKestrel", ""}};
}

// The host's document: the file named, or a generated photograph.
std::optional<testhost::Document> openDocument(const std::string& file)
{
    if (file.empty())
        return testhost::generatedDocument(1024, 683, 8, "Generated");
    testhost::DocumentStore store;
    std::string error;
    const testhost::Document* opened = store.open(file, &error);
    if (!opened) {
        std::cerr << "cannot open " << file << ": " << error << "\n";
        return std::nullopt;
    }
    return *opened;
}

// The pseudo-method "wait": until standard input ends, or the seconds.
void waitHere(const std::string& argument)
{
    if (argument.empty()) {
        std::cout << "the palette runs; press Enter to close it" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi(argument)));
}

int runPalette(std::vector<std::string> args)
{
    std::chrono::milliseconds timeout = 20s;
    std::string application, open, save;
    std::vector<std::string> plugins;
    const std::vector<std::string> options{"--timeout", "--application", "--plugins", "--open", "--save"};
    while (args.size() >= 2 && std::find(options.begin(), options.end(), args[0]) != options.end()) {
        if (args[0] == "--application") {
            application = args[1];
        } else if (args[0] == "--plugins") {
            plugins.push_back(args[1]);
        } else if (args[0] == "--open") {
            open = args[1];
        } else if (args[0] == "--save") {
            save = args[1];
        } else {
            try {
                timeout = std::chrono::seconds(std::stoi(args[1]));
            } catch (const std::exception&) {
                usage();
                return 2;
            }
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || (!application.empty() && !plugins.empty())) {
        usage();
        return 2;
    }
    const std::string palette = args.front();
    std::vector<std::pair<std::string, std::string>> calls;
    for (auto it = args.begin() + 1; it != args.end(); ++it) {
        const auto equals = it->find('=');
        calls.emplace_back(it->substr(0, equals), equals == std::string::npos ? "" : it->substr(equals + 1));
    }
    if (calls.empty())
        calls = everyCall();

    std::optional<testhost::Document> opened = openDocument(open);
    if (!opened)
        return 1;
    // The filter plug-ins of the launches: used from the palette service's
    // thread, they outlive it.
    testhost::FilterHost pluginHost;
    try {
        testhost::loadPlugins(pluginHost, plugins);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    if (!plugins.empty() && pluginHost.plugins().empty()) {
        std::cerr << "no filter plug-in found there\n";
        return 1;
    }
    testhost::PaletteHost host;
    if (host.server().port() == 0) {
        std::cerr << "the host service is not listening\n";
        return 1;
    }
    testhost::HostDocument document(std::move(*opened), &host.display(), host.window());
    if (!application.empty())
        host.server().setFilterLauncher(testhost::applicationRun(
            std::filesystem::absolute(application), document,
            {.log = {}, .messages = &std::cerr, .lastEdits = host.lastEditSink()}));
    if (!plugins.empty())
        host.server().setFilterLauncher(
            testhost::pluginRunOn(pluginHost, document, testhost::paletteEntryScopes(pluginHost, host.server()),
                                  {.log = {}, .messages = &std::cerr, .lastEdits = host.lastEditSink()}));
    std::cout << "host service: [::1]:" << host.server().port() << "\n"
              << "host window: " << (host.window() ? std::to_string(host.window()) : "none (no X server)") << "\n"
              << "document: " << document.current().title << "\n";
    host.launch(palette);
    if (!host.process()->started()) {
        std::cerr << "cannot start " << palette << "\n";
        return 1;
    }
    if (!host.waitUntilReady(timeout)) {
        std::cerr << "the palette did not report ready\n";
        return 1;
    }
    std::cout << "palette ready: " << host.server().readyAddress() << "\n";
    for (const auto& [name, id] : host.server().typeIds())
        std::cout << "host id " << id << ": " << name << "\n";
    std::cout << std::flush;

    bool allAnswered = true;
    bool closed = false;
    for (const auto& [method, argument] : calls) {
        if (method == "wait") {
            waitHere(argument);
            continue;
        }
        const auto outcome = host.palette().call(method, argument);
        allAnswered = allAnswered && outcome.ok;
        closed = closed || method == "closeKestrel";
        std::cout << "call " << method << (argument.empty() ? "" : "(" + argument + ")") << ": "
                  << (outcome.ok ? "ok " + outcome.reply : "failed " + outcome.error) << std::endl;
    }
    const auto exitCode = closed ? host.process()->waitForExit(timeout) : host.close(timeout);
    for (const auto& request : host.server().requests())
        std::cout << "host received " << request.method << ": " << request.message->ShortDebugString() << "\n";
    bool saved = true;
    if (!save.empty()) {
        std::string error;
        saved = testhost::DocumentStore::saveTiff(document.current(), save, &error);
        std::cout << (saved ? "document saved: " + save : "cannot save " + save + ": " + error) << "\n";
    }
    if (!exitCode) {
        std::cerr << "the palette did not end\n";
        return 1;
    }
    std::cout << "palette exit code: " << *exitCode << "\n";
    return allAnswered && saved && *exitCode == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage();
        return 2;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "palette")
        return runPalette(std::move(args));
    if (command == "filters")
        return testhost::listFiltersCommand(args, std::cout, std::cerr);
    if (command == "run")
        return testhost::runPluginCommand(args, std::cout, std::cerr);
    usage();
    return 2;
}

#if defined(__SANITIZE_ADDRESS__)
// The test host loads plug-ins and the libraries they bring (the protocol's
// gRPC among them) with thread-local storage. GCC 12's address sanitizer
// takes such a block that lands 16 bytes into a page for one of an old C
// library and reads the two words before it as the block's bounds; the leak
// check at the end of the run then scans that range and its tracer dies with
// signal 11. The sanitized host leaves that watch off, as the tests do; the
// leak check still scans the storage without it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
