#include "paramsextractor/ParamsExtractor.h"

#include <orv/Image.h>
#include <orv/Value.h>
#include <orvengine/Engine.h>
#include <spdlog/spdlog.h>
#include <velparams/VelParams.h>

#include <exception>
#include <fstream>
#include <string>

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

} // namespace

int extractPluginParams(const std::string& input, const std::string& output)
{
    EngineScope engine;
    if (engine.status() == Orv::Engine::kInitializationFailed) {
        SPDLOG_ERROR("Failed to initialize engine");
        return kExitEngineFailed;
    }
    // Paths arrive as UTF-8 already; they go to the framework as they are.
    if (!std::ifstream(input, std::ios::binary).is_open()) {
        SPDLOG_ERROR("Error opening image file");
        return kExitNoParameters;
    }

    const bool nondestructive = Orv::IsNondestructiveTiffImage(input, std::string());
    SPDLOG_INFO("loading {} image file {}", nondestructive ? "non-destructive" : "", input);
    std::string parameters;
    if (nondestructive) {
        Orv::Dictionary options;
        options.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(true));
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
    } else {
        parameters = vel::readVelParameters(input, vel::kAnyVelParameters);
        SPDLOG_INFO("loaded {} bytes plugin parameters", parameters.size());
        if (parameters.empty()) {
            SPDLOG_ERROR("Error reading vel parameters {}", input);
            return kExitNoParameters;
        }
    }

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file.write(parameters.data(), static_cast<std::streamsize>(parameters.size()));
    file.close();
    if (file.fail()) {
        SPDLOG_ERROR("Error writing file setting");
        return kExitWriteFailed;
    }
    return kExitWritten;
}

} // namespace paramsextractor
