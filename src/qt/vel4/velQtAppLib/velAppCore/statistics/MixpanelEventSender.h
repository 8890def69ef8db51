#pragma once

#include <common/TaskQueue.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace ui::settings {
class Settings;
}
namespace ui::history {
class HistoryCommandController;
}

namespace ui::common {

// Reports what happens during an application run to the statistics service:
// session start and end, images loaded and exported, presets saved, local
// adjustments renamed. A call only decides whether the event is wanted and
// queues it; the event is built and sent on the sender's own worker, so no
// caller ever waits for the network. Nothing is queued while statistics are
// off or not consented to.
class MixpanelEventSender {
public:
    struct PresetInfo {
        std::int32_t action = 0; // 0: created, else updated
        std::string name;
    };
    enum class RenamedLCType : std::int32_t { Group = 0, ControlPoint = 1 };

    // The settings object must outlive the sender.
    MixpanelEventSender(ui::settings::Settings& settings, const std::string& language, bool skipSending);
    // Finishes sending first.
    ~MixpanelEventSender();
    MixpanelEventSender(const MixpanelEventSender&) = delete;
    MixpanelEventSender& operator=(const MixpanelEventSender&) = delete;

    void sendSessionStartedMixpanelEvent(std::uint64_t imageCount, const std::string& startOrigin,
                                         const std::string& paletteMode, bool userInterfaceShown) const;
    void sendSessionEndedMixpanelEvent(int exitCode) const;
    void sendImageLoadedMixpanelEvent(const std::string& path, bool parametersRestored, std::uint64_t imageCount) const;
    void sendImageLoadedPSMixpanelEvent(const std::string& path) const;
    void sendImageExportedMixpanelEvent(const ui::history::HistoryCommandController& history, const std::string& path,
                                        bool nonDestructive, const nlohmann::json& corrections,
                                        std::uint64_t imageCount) const;
    void sendSavePresetMixpanelEvent(const PresetInfo& preset, const nlohmann::json& corrections) const;
    void sendRenameLocalCorrectionMixpanelEvent(const std::string& newName, RenamedLCType type) const;
    void setSkipSendingParameter(bool skip) const;

    // Lets the queued events go out for a short while, then ends what is
    // still under way and drops the rest; from then on nothing is queued.
    // Returns within five seconds.
    void finishSending() const;

    struct Impl;

private:
    template <typename Task>
    void post(Task task) const;

    std::shared_ptr<Impl> impl;
    mutable ::common::TaskQueue queue;
    ui::settings::Settings& settings;
};

} // namespace ui::common
