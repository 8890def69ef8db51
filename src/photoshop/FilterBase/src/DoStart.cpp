// The start selector: the checks and special calls that end a call before
// anything runs, then the run itself with the image handed over in one
// mapped temporary file.
#include "DoStart.h"

#include "DescriptorResults.h"
#include "ResultRules.h"
#include "RunPlugin.h"

#include <hostutils/FilterRecordQueries.h>
#include <hostutils/TemporaryFile.h>
#include <vuz/PluginUtils.h>
#include <vuz/SystemUtils.h>

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using vel::photoshop::MappedFile;
using vel::photoshop::TemporaryFile;

constexpr const char* kPaletteProcessName = "Vel Zuradezudi 7 Rezover Ivu";
constexpr const char* kPaletteErrorTitle = "Vel Zuradezudi Error";
// The palette by the name the host's menu shows it under, and the host.
constexpr const char* kPaletteName = "Vel Zuradezudi 7 Palette";
constexpr const char* kHostName = "Photoshop";

std::string paletteErrorText()
{
    return std::string("Vel Zuradezudi detected an unusual error on your configuration which could cause your effect "
                       "to not be applied on your image.\nTo solve the issue, please, restart ") +
           kPaletteName + " or close and restart the " + kPaletteName + " application from File->Automate->" +
           kPaletteName + " or restart " + kHostName +
           ".\n If it does not help and you see the error again, please, contact Customers support";
}

std::string runFailedText(const std::string& productName)
{
    return "The effect of " + productName +
           " could not be applied: the application ended without a result. Your image has not been changed.";
}

// Another process may still hold the file for a moment.
MappedFile mapWithRetries(TemporaryFile& file)
{
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            return file.map();
        } catch (const std::exception&) {
            if (attempt == kAttempts)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
}

// Copies the picture between the host's buffer, whose rows may be longer,
// and the file's packed rows.
void copyRows(const void* from, std::size_t fromRowBytes, void* to, std::size_t toRowBytes, std::size_t rowBytes,
              std::int32_t rows)
{
    if (fromRowBytes < rowBytes || toRowBytes < rowBytes)
        throw std::runtime_error("the host's rows are shorter than the picture's");
    if (fromRowBytes == rowBytes && toRowBytes == rowBytes) {
        std::memcpy(to, from, rowBytes * static_cast<std::size_t>(rows));
        return;
    }
    for (std::int32_t y = 0; y < rows; ++y)
        std::memcpy(static_cast<char*>(to) + y * toRowBytes, static_cast<const char*>(from) + y * fromRowBytes,
                    rowBytes);
}

int startRun(FilterRecord* record, const std::string& productName, bool automation,
             const orv::vel4::rpc::PluginRunOptions& runOptions)
{
    const auto size = vel::photoshop::getImageSize(record);
    const std::uint64_t pictureSize = vel::photoshop::calculatePictureSize(size.width, size.height, record->depth);
    const std::size_t rowBytes = static_cast<std::size_t>(pictureSize / static_cast<std::uint64_t>(size.height));
    TemporaryFile imageFile("TestFile");
    imageFile.resize(pictureSize);
    std::optional<MappedFile> mapping = mapWithRetries(imageFile);
    if (!record->inData)
        throw std::runtime_error("the host delivered no image");
    const auto inRowBytes = static_cast<std::size_t>(record->inRowBytes);
    if (inRowBytes < rowBytes)
        throw std::runtime_error("the host's rows are shorter than the picture's");
    // The one copy in: through the file, into what the mapping shows.
    imageFile.writeRows(record->inData, inRowBytes, rowBytes, static_cast<std::size_t>(size.height));

    vel::photoshop::TemporaryColorProfileFile profileFile("TempColorProfileFile");
    vel::photoshop::storeTemporaryColorProfile(record, profileFile);

    const std::string imagePath = imageFile.fullpath().string();
    RunResult result = runPlugin(record, imagePath, profileFile.fullpath().string(), productName);
    spdlog::info("RunPlugin returned runResult: {}", result.code);
    const bool failed = translateFailedRun(result.code) != result.code;
    // A run that brought nothing back was left by its person, or it failed:
    // only a failure is told.
    bool told = false;
    if (failed) {
        result.code = translateFailedRun(result.code);
        spdlog::warn("RunPlugin failed result translated to: {}", result.code);
        told = runWithoutResultFailed(vel::photoshop::isUIRequested(record), result.exitCode);
        if (told)
            vuz::showWarningMessageBox(kPaletteErrorTitle, runFailedText(productName));
    }

    const DescriptorStatus status = writeDescriptorResults(record, result, runOptions, productName, imagePath);
    switch (startOutcomeFor(status, automation)) {
    case StartOutcome::Cancel:
        if (told)
            spdlog::error("The application failed: nothing was applied");
        else
            spdlog::info("User canceled");
        vel::photoshop::cleanupDescriptor(record);
        // A run that failed or was left is never reported as done, whatever the host.
        return automation || failed ? hostErrUserCanceled : hostNoErr;
    case StartOutcome::Detach:
        spdlog::info(status == kLeftInFile ? "No error" : "Image will be deleted later");
        imageFile.detach();
        break;
    case StartOutcome::CopyBack:
        spdlog::info("Image processed");
        if (!record->outData)
            throw std::runtime_error("the host gave no output buffer");
        copyRows(mapping->data(), rowBytes, record->outData, static_cast<std::size_t>(record->outRowBytes),
                 rowBytes, size.height);
        break;
    case StartOutcome::Fail:
        spdlog::error("write descriptor unavailable");
        return hostErrUserCanceled;
    case StartOutcome::Unknown:
        spdlog::error("wrong descriptor result key provided!");
        break;
    }
    mapping.reset();
    spdlog::info("Plugin running was succesfull");
    return hostNoErr;
}

} // namespace

int DoStart(FilterRecord* record, const std::string& productName)
{
    const auto size = vel::photoshop::getImageSize(record);
    const int minimum = vuz::getMinimumImageSize();
    if (size.width < minimum || size.height < minimum) {
        spdlog::critical("Input image is too small: {} {}", size.width, size.height);
        return hostErrImageTooSmall;
    }
    vel::photoshop::requestFullImage(record);
    if (vel::photoshop::checkAvailableDiskSpace(record)) {
        spdlog::critical("Disk full");
        return hostErrDiskFull;
    }
    const bool automation = vel::photoshop::checkAutomationPlugInsSupport(record);
    if (automation && (vel::photoshop::checkAvailableMemoryAmount(record) || !record->inData)) {
        spdlog::critical("Memory low");
        return hostErrMemory;
    }
    int exitCode = hostErrUserCanceled;
    if (vel::photoshop::isDumyCall(record, exitCode)) {
        spdlog::info("Dummy call mode, exit code {}", exitCode);
        return exitCode;
    }
    if (vel::photoshop::isDescriptorCleanupRequested(record)) {
        vel::photoshop::cleanupDescriptor(record);
        spdlog::info("cleanupDescriptor");
        return hostErrUserCanceled;
    }
    if (vel::photoshop::isOnlyApplyParametersAndImageRequired(record))
        return ApplyParametersAndImage(record);
    // Only the palette that this host started counts: not another user's,
    // nor one that another host or installation runs.
    if (vel::photoshop::checkAutomationPlugInsSupport(record) && !vuz::isOwnProcessRunning(kPaletteProcessName)) {
        spdlog::critical("Kestrel tool is not running");
        vuz::showWarningMessageBox(kPaletteErrorTitle, paletteErrorText());
        return hostErrUserCanceled;
    }
    const auto runOptions = vel::photoshop::getPluginRunOptions(record);
    spdlog::info("DoStart: plugin run info: {}", runOptions);
    try {
        return startRun(record, productName, automation, runOptions);
    } catch (const std::exception& error) {
        spdlog::error("error during starting process: {}", error.what());
    } catch (...) {
        spdlog::error("failed to create child process");
    }
    return hostErrUserCanceled;
}

int ApplyParametersAndImage(FilterRecord* record)
{
    vel::photoshop::applyRawImageData(record);
    const std::string path = vel::photoshop::getRawImageFilePath(record);
    if (!path.empty()) {
        try {
            std::filesystem::remove(std::filesystem::path(path));
        } catch (const std::exception& error) {
            spdlog::error("TemporaryFile remove error: {}", error.what());
        }
    }
    vel::photoshop::cleanFilterRecordAndCopyFilterParameters(record);
    return hostNoErr;
}
