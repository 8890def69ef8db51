// Plays the host editor's filter plug-in: serves a generated image over the
// host plug-in protocol, starts an application executable with "-h <port>",
// waits for it and reports what it sent back.
#include <hostutils/PluginServer.h>
#include <orv/ColorSpace.h>
#include <os/KnownFolders.h>
#include <rpc/PeerSecret.h>
#include <samplegen/Render.h>

#include <boost/process.hpp>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bp = boost::process;
namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;

namespace {

struct Arguments {
    int width = 640;
    int height = 480;
    int depth = 8;
    bool showUI = false;
    std::string parameters; // stored corrections handed to the application
    fs::path output;        // where the result pixels are copied to
    rpc::PluginRunOptions runOptions; // a preset or filter makes it a palette run
    fs::path application;
    std::vector<std::string> applicationArguments;
};

// Exit codes: 0 when the application ended with 0 and the output (if asked
// for) was written, 1 when the application ended otherwise, 2 for bad
// arguments or a run that could not start, 3 when the output file cannot
// be written.
constexpr int kApplicationFailed = 1;
constexpr int kOutputNotWritten = 3;

void usage()
{
    std::cerr << "usage: vzhostlauncher [--width N] [--height N] [--depth 8|16|32] [--showUI 0|1]\n"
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

// A new file of our own in the private temporary folder.
fs::path createTempFile(const std::string& hint, const std::string& suffix)
{
    const fs::path folder = os::privateTempFolder();
    for (int n = 0; n < 1000; ++n) {
        fs::path path = folder / (hint + "_" + std::to_string(::getpid()) + "_" + std::to_string(n) + suffix);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
    }
    return {};
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const Arguments& args)
{
    samplegen::RenderOptions render;
    render.width = args.width;
    render.height = args.height;
    render.sampleType = args.depth == 32   ? samplegen::SampleType::Float32
                        : args.depth == 16 ? samplegen::SampleType::UInt16
                                           : samplegen::SampleType::UInt8;
    const samplegen::RgbImage image = samplegen::render(render);
    const std::string served(reinterpret_cast<const char*>(image.data()), image.sizeBytes());

    const fs::path imageFile = createTempFile("TestFile", ".raw");
    const fs::path profileFile = createTempFile("TempColorProfileFile", ".icc");
    if (imageFile.empty() || profileFile.empty()) {
        std::cerr << "cannot create the temporary files\n";
        return 2;
    }
    std::ofstream(imageFile, std::ios::binary | std::ios::trunc).write(served.data(), std::streamsize(served.size()));
    fs::remove(profileFile); // the profile is written exclusively
    if (!Orv::ColorSpace::sRGBColorSpace()->Dump(profileFile.string())) {
        std::cerr << "cannot write the color profile\n";
        return 2;
    }

    rpc::PluginServer server;
    if (server.getPort() == 0) {
        std::cerr << "the protocol server is not listening\n";
        return 2;
    }
    std::cout << "port: " << server.getPort() << "\n";

    std::vector<std::string> childArguments{"-h", std::to_string(server.getPort()), "--showUI",
                                            args.showUI ? "1" : "0"};
    childArguments.insert(childArguments.end(), args.applicationArguments.begin(), args.applicationArguments.end());
    auto environment = boost::this_process::environment();
    environment[rpc::kPeerSecretEnvironmentVariable] = server.peerSecret();

    rpc::XMPInfo xmp;
    xmp.set_iso(samplegen::exifFor(render).isoSpeed);
    xmp.set_model_name(render.camera.model);
    server.setImageInfo(imageFile.string(), args.width, args.height, args.depth, "Generated", "", xmp, 300,
                        args.parameters, false);
    server.setColorProfileInfo(profileFile.string());
    server.setRunOptions(args.runOptions, true, false);

    int exitCode = -1;
    try {
        bp::child child(bp::exe(args.application.string()), bp::args(childArguments), environment,
                        bp::start_dir(args.application.parent_path().string()));
        child.wait();
        exitCode = child.exit_code();
    } catch (const std::exception& e) {
        std::cerr << "cannot run " << args.application << ": " << e.what() << "\n";
        fs::remove(imageFile);
        fs::remove(profileFile);
        return 2;
    }

    const auto status = server.returnStatus();
    const auto apply = server.getApplyOptions();
    const std::string result = readAll(imageFile);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < std::min(result.size(), served.size()); ++i)
        changed += result[i] != served[i];
    std::cout << "exit code: " << exitCode << "\n"
              << "return status: successfull=" << status.successfull() << " brush_mode=" << status.brush_mode()
              << "\n"
              << "filter parameters: " << server.getFilterParameters() << "\n"
              << "filter name: " << server.getFilterName() << "\n"
              << "apply options: layer=" << apply.layerMode << " smart_object=" << apply.useSmartObject
              << " document='" << apply.documentName << "' width=" << apply.width << " height=" << apply.height
              << " next_plugin='" << apply.nextPluginName << "'\n"
              << "result: " << changed << " of " << served.size() << " bytes changed"
              << (result.size() == served.size() ? "" : ", size changed") << "\n";
    bool written = true;
    if (!args.output.empty()) {
        std::ofstream out(args.output, std::ios::binary | std::ios::trunc);
        out.write(result.data(), std::streamsize(result.size()));
        out.close();
        if (!out) {
            std::cerr << "vzhostlauncher: cannot write " << args.output.string() << "\n";
            written = false;
        }
    }
    fs::remove(imageFile);
    fs::remove(profileFile);
    // A script sees the run's outcome in the exit code as well as in the report.
    if (exitCode != 0)
        return kApplicationFailed;
    return written ? 0 : kOutputNotWritten;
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
        return run(args);
    } catch (const std::exception& e) {
        std::cerr << "vzhostlauncher: " << e.what() << "\n";
        return 2;
    }
}
