#include "paramsextractor/ParamsExtractor.h"

#include <orv/Image.h>
#include <orv/Value.h>
#include <orvengine/Engine.h>
#include <os/Files.h>
#include <spdlog/spdlog.h>
#include <velparams/VelParams.h>

#include <exception>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace paramsextractor {
namespace {

// Holds the correction engine for the length of one extraction.
class EngineScope {
public:
    EngineScope() : m_status(Orv::Engine::Initialize(Orv::Engine::Configuration(), nullptr))
    {
        initialised = m_status != Orv::Engine::kInitializationFailed;
    }
    ~EngineScope()
    {
        if (!initialised)
            return;
        try {
            Orv::Engine::Finalize();
        } catch (const std::exception& e) {
            SPDLOG_ERROR("Engine finalisation failed: {}", e.what());
        }
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    Orv::Engine::InitializationStatus status() const { return m_status; }
    bool initialised = false;

private:
    Orv::Engine::InitializationStatus m_status;
};

// The input as opened: only a regular file is read, and a FIFO or a device
// is refused without waiting on it.
bool statInput(const std::string& input, struct stat& info, std::string& reason)
{
    const int fd = os::files::openRegularFile(input, reason);
    if (fd < 0)
        return false;
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    return known;
}

// Why the output may not be written, before anything is read: the input
// itself (under any of its names), or something that is no file. A link
// there is fine: the new file replaces the link, never what it points at.
std::string outputRefusal(const std::string& output, const struct stat& input)
{
    struct stat existing {};
    if (::lstat(output.c_str(), &existing) != 0 || S_ISLNK(existing.st_mode))
        return {};
    if (!S_ISREG(existing.st_mode))
        return "it is not a regular file";
    if (existing.st_dev == input.st_dev && existing.st_ino == input.st_ino)
        return "it is the input file";
    return {};
}

// The stored block of a non-destructive TIFF, read without its pixels. A
// framework warning during the load means the block could not be read.
int readNondestructiveBlock(const std::string& input, std::string& parameters)
{
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(true));
    options.SetValueForKey(Orv::kImageLoadOptionWithoutPixels, Orv::Value(true));
    Orv::ImageStatus status;
    const int warningsBefore = frameworkWarningCount();
    Orv::Image* image = Orv::LoadNondestructiveTiffImage(input, options, std::string(), parameters, status, nullptr);
    if (image)
        image->Release();
    if (status.code != Orv::kImageStatusOk) {
        SPDLOG_ERROR("Unable to load image {}", input);
        return status.code;
    }
    if (!image) {
        SPDLOG_ERROR("Unable to load image {}", input);
        return Orv::kImageStatusDecodeError;
    }
    // The source opens even when the stored block cannot be read; the
    // framework then warns and hands over an empty text, which must not
    // pass for an intact empty block.
    if (frameworkWarningCount() != warningsBefore) {
        SPDLOG_ERROR("The stored parameters of {} are damaged", input);
        return kExitNoParameters;
    }
    // A block that reads but is no corrections document is damaged too.
    if (!parameters.empty() && !isCorrectionsDocument(parameters)) {
        SPDLOG_ERROR("The stored parameters of {} are damaged: they are no corrections document", input);
        return kExitNoParameters;
    }
    return kExitWritten;
}

} // namespace

int extractPluginParams(const std::string& input, const std::string& output)
{
    EngineScope engine;
    if (engine.status() == Orv::Engine::kInitializationFailed) {
        SPDLOG_ERROR("Failed to initialize engine");
        return kExitEngineFailed;
    }
    // Paths arrive as UTF-8 already; they go to the framework as they are.
    struct stat inputFile {};
    std::string reason;
    if (!statInput(input, inputFile, reason)) {
        SPDLOG_ERROR("Error opening image file");
        SPDLOG_ERROR("{}: {}", input, reason);
        return kExitNoParameters;
    }
    if (const std::string refusal = outputRefusal(output, inputFile); !refusal.empty()) {
        SPDLOG_ERROR("Error writing file setting");
        SPDLOG_ERROR("{} is not written: {}", output, refusal);
        return kExitWriteFailed;
    }

    const bool nondestructive = Orv::IsNondestructiveTiffImage(input, std::string());
    SPDLOG_INFO("loading {} image file {}", nondestructive ? "non-destructive" : "", input);
    std::string parameters;
    if (nondestructive) {
        if (const int code = readNondestructiveBlock(input, parameters); code != kExitWritten)
            return code;
    } else {
        parameters = vel::readVelParameters(input, vel::kAnyVelParameters);
        SPDLOG_INFO("loaded {} bytes plugin parameters", parameters.size());
        if (parameters.empty()) {
            SPDLOG_ERROR("Error reading vel parameters {}", input);
            return kExitNoParameters;
        }
    }

    // Written beside the target and moved over it: a failed write, or the
    // program's crash, leaves whatever was there as it was. The output is
    // copied from the image and can be copied again, so the move does not
    // wait for the disk (most of the program's time otherwise).
    os::files::ReplacingFile file(output, os::files::ReplacingFile::Flush::kNone);
    if (!file.open(reason) || !file.write(parameters.data(), parameters.size(), reason) || !file.commit(reason)) {
        SPDLOG_ERROR("Error writing file setting");
        SPDLOG_ERROR("{}: {}", output, reason);
        return kExitWriteFailed;
    }
    return kExitWritten;
}

} // namespace paramsextractor
