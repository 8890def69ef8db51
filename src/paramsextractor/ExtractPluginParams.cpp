#include "paramsextractor/ParamsExtractor.h"
#include "paramsextractor/Output.h"

#include "StoredBlockReading.h"

#include <orv/Image.h>
#include <orv/Value.h>
#include <orvengine/Engine.h>
#include <os/Files.h>
#include <spdlog/spdlog.h>
#include <velparams/VelParams.h>

#include <exception>
#include <filesystem>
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
    return kExitWritten;
}

// Why a JPEG gave nothing: the applications save a JPEG without its
// corrections, which then live only in an XMP sidecar beside it.
void explainJpegWithoutBlock(const std::string& input)
{
    const std::string sidecar = std::filesystem::path(input).replace_extension(".xmp").string();
    std::error_code error;
    SPDLOG_ERROR("{} holds no corrections: the applications save a JPEG without them, so a JPEG carries them only "
                 "beside it, in its XMP sidecar {}, and {}",
                 input, sidecar,
                 std::filesystem::is_regular_file(sidecar, error) ? "that holds none" : "there is none");
}

// Every block handed on is one the applications read whole: an empty one
// holds no parameters, and one of which anything cannot be read is
// damaged, on whichever road it was read; what cannot be read is named.
int checkBlock(const std::string& input, const std::string& parameters)
{
    if (parameters.empty()) {
        SPDLOG_ERROR("The stored parameters of {} are empty", input);
        return kExitNoParameters;
    }
    if (const vel::plugin::logic::StoredBlockReading reading = vel::plugin::logic::readStoredBlock(parameters);
        !reading.whole()) {
        SPDLOG_ERROR("The stored parameters of {} are damaged: {}", input, reading.description());
        return kExitNoParameters;
    }
    return kExitWritten;
}

} // namespace

int extractPluginParams(const std::string& input, const std::string& output)
{
    // Decided before the first line is logged: a block on standard output
    // leaves it to the block alone.
    const Output target(output);
    if (target.isStandardOutput())
        logToStandardError();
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
    if (const std::string refusal = target.refusal(inputFile); !refusal.empty()) {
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
            if (Orv::GetFileFormatFromPath(input) == Orv::kFileFormatJPEG)
                explainJpegWithoutBlock(input);
            return kExitNoParameters;
        }
    }
    if (const int code = checkBlock(input, parameters); code != kExitWritten)
        return code;

    if (!target.write(parameters, reason)) {
        SPDLOG_ERROR("Error writing file setting");
        SPDLOG_ERROR("{}: {}", output, reason);
        return kExitWriteFailed;
    }
    return kExitWritten;
}

} // namespace paramsextractor
