/*
 * Carries out one launch from start to end: it puts the image and a color profile into temporary
 * files, describes them to a protocol server, runs the application as a child process and waits
 * for it. The image file serves both ways, as its content after the run is taken as the result and
 * compared with the bytes that were served. What the application reported is read from the server
 * once the child has ended, then goes to the outcome and the report.
 */
#include "hostlauncher/HostLauncher.h"

#include <orv/ColorSpace.h>
#include <os/KnownFolders.h>
#include <rpc/PeerSecret.h>
#include <samplegen/Render.h>

#include <boost/process.hpp>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace bp = boost::process;
namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;

namespace hostlauncher {
namespace {

// A new file of our own in the private temporary folder.
fs::path createTempFile(const std::string& hint, const std::string& suffix)
{
    const fs::path folder = os::privateTempFolder();
    for (int n = 0; n < 1000; ++n) {
        fs::path path = folder / (hint + "_" + std::to_string(::getpid()) + "_" + std::to_string(n) + suffix);
        // O_EXCL makes the open fail on a name that already exists, so no other file is reused or
        // truncated; the next number is tried instead. Mode 0600 keeps the file to the current
        // user. After 1000 failures, whatever their cause, the caller gets an empty path.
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
    // A file that cannot be opened reads as empty text, which run() then reports as a changed
    // size.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The return values are those listed in the header. The outcome is filled only once the
// application has ended, so a run that returns kNotStarted leaves it untouched.
int run(const Launch& args, std::ostream& report, std::ostream& errors, Outcome* outcome)
{
    samplegen::RenderOptions render;
    render.width = args.width;
    render.height = args.height;
    render.sampleType = args.depth == 32   ? samplegen::SampleType::Float32
                        : args.depth == 16 ? samplegen::SampleType::UInt16
                                           : samplegen::SampleType::UInt8;
    // Three samples per pixel: 640 x 480 at 16 bits makes 640 * 480 * 3 * 2 = 1843200 bytes. The
    // factors are widened first, so the product is not computed in int.
    const std::size_t expected = std::size_t(args.width) * std::size_t(args.height) * 3 * std::size_t(args.depth / 8);
    std::string served;
    if (args.pixels.empty()) {
        const samplegen::RgbImage image = samplegen::render(render);
        served.assign(reinterpret_cast<const char*>(image.data()), image.sizeBytes());
    } else if (args.pixels.size() == expected) {
        served.assign(reinterpret_cast<const char*>(args.pixels.data()), args.pixels.size());
    } else {
        errors << "the document's pixels do not make a " << args.width << "x" << args.height << " image of "
               << args.depth << " bits\n";
        return kNotStarted;
    }

    const fs::path imageFile = createTempFile("TestFile", ".raw");
    const fs::path profileFile = createTempFile("TempColorProfileFile", ".icc");
    if (imageFile.empty() || profileFile.empty()) {
        errors << "cannot create the temporary files\n";
        return kNotStarted;
    }
    // The stream is a temporary and closes at the end of this statement, so the pixels have left
    // its buffer before the application starts.
    std::ofstream(imageFile, std::ios::binary | std::ios::trunc).write(served.data(), std::streamsize(served.size()));
    fs::remove(profileFile); // the profile is written exclusively
    if (!Orv::ColorSpace::sRGBColorSpace()->Dump(profileFile.string())) {
        errors << "cannot write the color profile\n";
        return kNotStarted;
    }

    // Lives until run() returns, because its getters are still needed after the child has ended.
    rpc::PluginServer server;
    if (server.getPort() == 0) {
        errors << "the protocol server is not listening\n";
        return kNotStarted;
    }
    report << "port: " << server.getPort() << "\n";

    // The launcher's own arguments come first, the caller's follow in their given order.
    std::vector<std::string> childArguments{"-h", std::to_string(server.getPort()), "--showUI",
                                            args.showUI ? "1" : "0"};
    childArguments.insert(childArguments.end(), args.applicationArguments.begin(), args.applicationArguments.end());
    auto environment = boost::this_process::environment();
    // The child receives the secret through its environment, so it does not appear among the
    // command-line arguments.
    environment[rpc::kPeerSecretEnvironmentVariable] = server.peerSecret();

    // A document of the host's carries no camera data of ours.
    const rpc::PluginXMPInfo xmp = args.pixels.empty()
                                       ? rpc::PluginXMPInfo{samplegen::exifFor(render).isoSpeed, render.camera.model}
                                       : rpc::PluginXMPInfo{};
    // The image, profile and options are all set before the child exists, so its first request
    // already finds them.
    server.setImageInfo(imageFile.string(), args.width, args.height, args.depth, args.documentName, "", xmp, args.dpi,
                        args.parameters, false);
    server.setColorProfileInfo(profileFile.string());
    server.setRunOptions(args.runOptions, true, false);

    int exitCode = -1;
    // Starting the child throws when the executable cannot be run. The handler returns early and
    // therefore removes both temporary files itself.
    try {
        bp::child child(bp::exe(args.application.string()), bp::args(childArguments), environment,
                        bp::start_dir(args.application.parent_path().string()));
        child.wait();
        exitCode = child.exit_code();
    } catch (const std::exception& e) {
        errors << "cannot run " << args.application << ": " << e.what() << "\n";
        fs::remove(imageFile);
        fs::remove(profileFile);
        return kNotStarted;
    }

    // Read only after the wait, when the application can send nothing more.
    const auto status = server.returnStatus();
    const auto apply = server.getApplyOptions();
    const std::string result = readAll(imageFile);
    std::size_t changed = 0;
    // Compares just the length both have in common; bytes added or cut off show up as a size
    // change instead. If 12 bytes were served and 10 came back with 2 of them different, changed
    // is 2. Each comparison adds 0 or 1.
    for (std::size_t i = 0; i < std::min(result.size(), served.size()); ++i)
        changed += result[i] != served[i];
    // The values are matched to the fields of Outcome by position, so a field moved or inserted
    // there must be followed here.
    if (outcome) {
        *outcome = {exitCode, status.successful, status.brushMode, server.getFilterParameters(),
                    server.getFilterName(), apply, changed, result.size() != served.size(),
                    std::vector<std::uint8_t>(result.begin(), result.end())};
    }
    report << "exit code: " << exitCode << "\n"
              << "return status: successfull=" << status.successful << " brush_mode=" << status.brushMode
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
        // Closed before the check, because buffered bytes may be written only now and a full disk
        // would otherwise go unnoticed.
        out.close();
        if (!out) {
            errors << "vzhostlauncher: cannot write " << args.output.string() << "\n";
            // Noted rather than returned at once, so that the temporary files are still removed.
            written = false;
        }
    }
    fs::remove(imageFile);
    fs::remove(profileFile);
    // A script sees the run's outcome in the exit code as well as in the report.
    if (exitCode != 0)
        return kApplicationFailed;
    // Reached only when the application ended with 0. Its failure takes precedence: exit code 5
    // together with an unwritable output gives 1, not 3.
    return written ? 0 : kOutputNotWritten;
}

} // namespace hostlauncher
