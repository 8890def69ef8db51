/*
 * Runs the merge application while the host's thread stays free to export documents for it.
 * runApplication starts the child, leaves the wait to a second thread and runs the task loop on
 * the calling thread until that wait is over. Meanwhile the callback from conversionCallback posts
 * export work to the same loop and blocks its own thread for the answer. Once the loop has stopped
 * and the waiter is joined, the server's status decides whether there is something to import.
 */
#include "MergeRun.h"

#include "DocumentText.h"
#include "PhotoshopHDRAction.h"

#include <hostutils/ApplicationEnd.h>

#include <ApplicationProcess.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace rpc = orv::vel4::rpc;

namespace vel::photoshop::hdr {
namespace {

std::vector<rpc::TIFFConvertedImage> failedEntries(const std::vector<std::string>& texts)
{
    std::vector<rpc::TIFFConvertedImage> entries;
    for (const std::string& text : texts)
        entries.push_back({kNotSaved, text, {}});
    return entries;
}

} // namespace

rpc::TIFFConverterCallback conversionCallback(TaskLoop& loop, PhotoshopHDRAction& action)
{
    // loop and action are captured by reference and must outlive the server that keeps this
    // callback. It must not be called on the thread that runs the loop, which would then wait for
    // work only it can do.
    return [&loop, &action](std::vector<std::string> texts) {
        auto slot = std::make_shared<std::promise<std::vector<rpc::TIFFConvertedImage>>>();
        auto answer = slot->get_future();
        // The promise lives in the posted function: dropped unrun, it breaks.
        loop.post([&action, texts, slot] {
            try {
                slot->set_value(action.convertToTIFFs(texts));
            } catch (...) {
                // Carries a failed export over to the thread waiting in get(), where it is logged
                // and answered with error entries.
                slot->set_exception(std::current_exception());
                throw;
            }
        });
        try {
            return answer.get();
        } catch (const std::future_error&) {
            spdlog::error("The document export of {} texts was dropped at the end of the run", texts.size());
        } catch (const std::exception& e) {
            spdlog::error("The document export failed: {}", e.what());
        }
        return failedEntries(texts);
    };
}

bool runApplication(PhotoshopHDRAction& action, rpc::PluginServer& server, TaskLoop& loop)
{
    ApplicationProcess child = ApplicationProcess::start(
        action.pluginPath(), {"-h", std::to_string(server.getPort()), "--showUI", "1"}, server.peerSecret());

    // Stays -1 when wait() returns without a code; waited tells that case apart from a wait that
    // threw.
    std::atomic<int> exitCode{-1};
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        try {
            if (const auto code = child.wait())
                exitCode = *code;
            waited = true;
        } catch (const std::exception& e) {
            spdlog::error("Waiting for the application failed: {}", e.what());
        }
        // Reached after a failed wait too; otherwise loop.run() would keep the host's thread for
        // good.
        loop.stop();
    });
    loop.run();
    // The lambda uses child, exitCode, waited and loop by reference, so the thread has to be
    // finished before these locals are read for the verdict or go out of scope.
    waiter.join();

    const rpc::PluginReturnStatus status = server.returnStatus();
    if (!waited) {
        // The application's end was not seen: it cannot be judged.
        spdlog::warn("Child process failed. App return code: unknown");
        return false;
    }
    // A mismatch is only logged. With exit code 1 and a successful status the function still
    // returns true.
    if ((exitCode == 0) != status.successful)
        spdlog::warn("Exit code != return status: {} != {}", exitCode.load(), status.successful);
    if (!status.successful) {
        // The merge shows its window: its person may have left it.
        if (vel::photoshop::endedByItsPerson(exitCode))
            spdlog::info("The application was cancelled: nothing to import. App return code: {}", exitCode.load());
        else
            spdlog::warn("Child process failed. App return code: {}", exitCode.load());
        return false;
    }
    spdlog::info("Plugin finished succesfully.. Return code: {}", status.brushMode ? 1 : 2);
    return true;
}

} // namespace vel::photoshop::hdr
