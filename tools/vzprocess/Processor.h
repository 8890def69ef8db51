#pragma once

#include "HeadlessContext.h"
#include "IVelPlugin.h"

#include "orv/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vzprocess {

// An application that can run without a GUI, and the name its corrections
// are stored under in a non-destructive file.
struct Application {
    std::string name;
    std::string typeName;
    bool sharpening = false; // the sharpening image container
};

// The HDR application is not here: it merges brackets before it tones.
std::optional<Application> findApplication(const std::string& name);
// The application a non-destructive file names as the one that wrote it;
// none for other files and for applications that are not here.
std::optional<Application> storedApplication(const std::string& path);

// One application's logic objects, run headless: opens an image and renders
// it with corrections into a result file.
class Processor {
public:
    explicit Processor(const Application& application);
    ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Opens the image as the application would; false (with a log line) when
    // it cannot. A non-destructive file of this application restores its
    // source image and its corrections.
    bool open(const std::string& path);
    // Why the last open failed ("Not a JPEG or TIFF file"), or empty.
    const std::string& openFailure() const { return failure; }
    // The corrections the last open restored (compact JSON), or empty.
    const std::string& restoredCorrections() const { return restored; }
    // What of the stored corrections of the last file opened cannot be read;
    // empty when they read whole or there are none.
    std::string storedCorrectionsDamage() const;
    // The size of the image the last open gave.
    std::string openedImageDescription() const;

    // Renders the input with the parameters into the output file; the image
    // the last open gave when it is the same input.
    bool process(const std::string& input, const std::string& output, const Orv::Dictionary& parameters,
                 bool nonDestructive, unsigned jpegQuality, bool tiffCompression);

private:
    Application application;
    vel::plugin::logic::HeadlessContext context; // outlives the plug-in
    std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin;
    std::string restored;
    std::string failure;
    std::string openedPath; // of the image the last open gave
};

} // namespace vzprocess
