// Constructs the splash launcher as startApp does and reports what it started:
//   "splash: none" or "splash: <pid>", then "arg: <argument>" for each argument
//   of the splash process, "exe: <executable>", "output: <its standard
//   output>", "errors: <its standard error>", and after close "closed: gone"
//   or "closed: running". Started with "--splashScreen" it is the splash.
#include <common/CommandLineParser.h>
#include <startup/SplashScreenLauncher.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> commandLineOf(long long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(in, argument, '\0');)
        arguments.push_back(argument);
    return arguments;
}

// The child shows its own command line once it has replaced the copy of ours.
std::vector<std::string> waitForSplashCommandLine(long long pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto arguments = commandLineOf(pid);
        if (arguments.size() > 1 && arguments[1] == "--splashScreen")
            return arguments;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    ui::CommandLineParser commandLine(argc, argv);
    SplashScreenLauncher launcher(argc, argv, commandLine);
    const QProcess* splash = launcher.splashProcess();
    if (!splash) {
        std::cout << "splash: none" << std::endl;
        launcher.close();
        return 0;
    }
    const long long pid = splash->processId();
    std::cout << "splash: " << pid << std::endl;
    for (const auto& argument : waitForSplashCommandLine(pid))
        std::cout << "arg: " << argument << std::endl;
    const auto link = [pid](const std::string& name) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/" + name, error).string();
    };
    std::cout << "exe: " << link("exe") << std::endl;
    std::cout << "output: " << link("fd/1") << std::endl;
    std::cout << "errors: " << link("fd/2") << std::endl;
    launcher.close();
    std::cout << "closed: " << (std::filesystem::exists("/proc/" + std::to_string(pid)) ? "running" : "gone")
              << std::endl;
    launcher.close();
    return 0;
}
