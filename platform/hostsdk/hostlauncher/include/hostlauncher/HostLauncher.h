#pragma once

#include <hostutils/PluginServer.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Plays the host editor's filter plug-in for one run of an application
// executable: serves a generated image over the host plug-in protocol,
// starts the application with "-h <port>", waits for it and reports what it
// sent back. vzhostlauncher is this on the command line; the test host runs
// it for the palette's launches.
namespace hostlauncher {

struct Launch {
    int width = 640;
    int height = 480;
    int depth = 8;
    int dpi = 300; // the document's resolution as the host reports it
    bool showUI = false;
    // The document handed to the application: width × height pixels of three
    // interleaved samples of the depth, rows without padding. Empty: a
    // generated photograph of that size.
    std::vector<std::uint8_t> pixels;
    std::string documentName = "Generated";      // the document's name as the host reports it
    std::string parameters;                      // stored corrections handed to the application
    std::filesystem::path output;                // where the result pixels are copied to
    orv::vel4::rpc::PluginRunOptions runOptions; // a preset or filter makes it a palette run
    std::filesystem::path application;
    std::vector<std::string> applicationArguments;
};

// What came back from the application.
struct Outcome {
    int exitCode = -1;
    bool successful = false;
    bool brushMode = false;
    std::string filterParameters;
    std::string filterName;
    orv::vel4::rpc::PluginApplyOptions apply;
    std::size_t changedBytes = 0;
    bool sizeChanged = false;
    std::vector<std::uint8_t> result; // the document as the application left it
};

// Results of run: 0 when the application ended with 0 and the output (if
// asked for) was written, 1 when the application ended otherwise, 2 for a
// run that could not start, 3 when the output file cannot be written.
constexpr int kApplicationFailed = 1;
constexpr int kNotStarted = 2;
constexpr int kOutputNotWritten = 3;

// One run; the report's lines go to report, the reasons of failures to errors.
int run(const Launch& launch, std::ostream& report, std::ostream& errors, Outcome* outcome = nullptr);

} // namespace hostlauncher
