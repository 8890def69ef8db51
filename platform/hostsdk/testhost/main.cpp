// vztesthost: plays the host editor from the command line. Each face of the
// host is a command of its own:
//   vztesthost palette [--timeout SECONDS] [--application APPLICATION] PALETTE [METHOD[=ARGUMENT]...]
// serves the host side's palette service, shows the host's main window on
// $DISPLAY, starts the palette executable PALETTE with the service's port
// (each launch from the palette then runs APPLICATION as the host's filter
// plug-in does, when one is given),
// waits until it reports ready, calls the given methods of the palette's
// service (all sixteen in their order when none are given), closes it and
// prints what went between the two.
//   vztesthost filters PLUGIN|FOLDER...
// lists the filters that plug-ins offer, as the host's menu would.
//   vztesthost run ... PLUGIN|FOLDER...
// runs a filter (by name or event scope) or an automation entry on an opened
// or generated document and saves it (kPluginCommandsUsage).
#include "testhost/FilterRuns.h"
#include "testhost/PluginCommands.h"
#include "testhost/PaletteHost.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

void usage()
{
    std::cerr << "usage: vztesthost palette [--timeout SECONDS] [--application APPLICATION] PALETTE\n"
                 "                         [METHOD[=ARGUMENT]...]\n"
                 "       METHOD is one of the palette's calls, such as setVisible=true, getKestrelMode,\n"
                 "       ShowProgressBar=Saving or UpdateProgressBar=0.5; without any, all of them.\n"
                 "       SaveLastEdit=FILTER_ID[:FIELD=VALUE,...] hands over the settings of a run\n"
                 "       (one field for them when none are given, none after a bare colon).\n"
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

int runPalette(std::vector<std::string> args)
{
    std::chrono::milliseconds timeout = 20s;
    std::string application;
    while (args.size() >= 2 && (args[0] == "--timeout" || args[0] == "--application")) {
        if (args[0] == "--application") {
            application = args[1];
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
    if (args.empty()) {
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

    testhost::PaletteHost host;
    if (host.server().port() == 0) {
        std::cerr << "the host service is not listening\n";
        return 1;
    }
    if (!application.empty())
        host.server().setFilterLauncher(testhost::applicationRun(std::filesystem::absolute(application)));
    std::cout << "host service: [::1]:" << host.server().port() << "\n"
              << "host window: " << (host.window() ? std::to_string(host.window()) : "none (no X server)") << "\n";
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

    bool allAnswered = true;
    bool closed = false;
    for (const auto& [method, argument] : calls) {
        const auto outcome = host.palette().call(method, argument);
        allAnswered = allAnswered && outcome.ok;
        closed = closed || method == "closeKestrel";
        std::cout << "call " << method << (argument.empty() ? "" : "(" + argument + ")") << ": "
                  << (outcome.ok ? "ok " + outcome.reply : "failed " + outcome.error) << "\n";
    }
    const auto exitCode = closed ? host.process()->waitForExit(timeout) : host.close(timeout);
    for (const auto& request : host.server().requests())
        std::cout << "host received " << request.method << ": " << request.message->ShortDebugString() << "\n";
    if (!exitCode) {
        std::cerr << "the palette did not end\n";
        return 1;
    }
    std::cout << "palette exit code: " << *exitCode << "\n";
    return allAnswered && *exitCode == 0 ? 0 : 1;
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
