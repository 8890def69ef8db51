// Plays the host editor's filter plug-in: serves a generated image over the
// host plug-in protocol, starts an application executable with "-h <port>",
// waits for it and reports what it sent back.
#include "hostlauncher/HostLauncher.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exit codes: those of hostlauncher::run, and 2 for bad arguments as well.
using Arguments = hostlauncher::Launch;

void usage()
{
    std::cerr << "usage: vzhostlauncher [--width N] [--height N] [--depth 8|16|32] [--dpi N] [--showUI 0|1]\n"
                 "                      [--params TEXT] [--output FILE] [--preset NAME] [--filter KEY]\n"
                 "                      APPLICATION [ARGS...]\n"
                 "exit code: 0 the application ended with 0, 1 it ended otherwise, 2 bad arguments or no run,\n"
                 "           3 the output file cannot be written\n";
}

bool parse(int argc, char** argv, Arguments& args)
{
    int i = 1;
    auto value = [&](std::string& out) {
        if (i + 1 >= argc)
            return false;
        out = argv[++i];
        return true;
    };
    for (; i < argc && std::string(argv[i]).starts_with("--"); ++i) {
        const std::string option = argv[i];
        std::string text;
        if (!value(text))
            return false;
        try {
            if (option == "--width")
                args.width = std::stoi(text);
            else if (option == "--height")
                args.height = std::stoi(text);
            else if (option == "--depth")
                args.depth = std::stoi(text);
            else if (option == "--dpi")
                args.dpi = std::stoi(text);
            else if (option == "--showUI")
                args.showUI = text == "1";
            else if (option == "--params")
                args.parameters = text;
            else if (option == "--output")
                args.output = text;
            else if (option == "--preset")
                args.runOptions.presetName = text;
            else if (option == "--filter")
                args.runOptions.filterName = text;
            else
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    args.runOptions.paletteCall = !args.runOptions.presetName.empty() || !args.runOptions.filterName.empty();
    if (i >= argc || (args.depth != 8 && args.depth != 16 && args.depth != 32) || args.width <= 0 || args.height <= 0)
        return false;
    args.application = fs::absolute(argv[i++]);
    args.applicationArguments.assign(argv + i, argv + argc);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parse(argc, argv, args)) {
        usage();
        return 2;
    }
    try {
        return hostlauncher::run(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "vzhostlauncher: " << e.what() << "\n";
        return 2;
    }
}
