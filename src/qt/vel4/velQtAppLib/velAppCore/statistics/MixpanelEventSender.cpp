/*
 * Reports usage events from a task queue, so that callers do not wait for the sending. Each event
 * method first checks that sending is wanted, then queues a task holding copies of its arguments.
 * On the worker, the task builds the event's properties and Impl::send adds the general ones and
 * sends one or two messages. The state lives in a shared Impl, which tasks use in place of the
 * sender itself. finishSending sets a deadline for what is still queued and then stops the queue.
 */
#include "statistics/MixpanelEventSender.h"

#include "common/ApplicationConfiguration.h"
#include "statistics/PropertyValues.h"
#include "settings/Settings.h"

#include <mixpanel/ServiceConfiguration.h>
#include <mixpanel/StatisticsSender.h>

#include <QDebug>
#include <chrono>

namespace ui::common {

namespace {

using mixpanel::Properties;
using mixpanel::StatisticsSender;
using Property = StatisticsSender::CustomProperty;
using Clock = std::chrono::steady_clock;

// Below the task queue's own wait, so that the worker is done when it stops.
constexpr std::chrono::milliseconds kFinishBudget{4000};

// Whole milliseconds of the steady clock, so that a deadline fits into the atomic stopAt and is
// not moved by changes of the system time.
std::int64_t ticks(Clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::string exitCause(int code)
{
    switch (code) {
    case 0: return "Closed";
    case -1: return "Canceled";
    case -2: return "StoppedOk";
    case -3: return "StoppedX";
    case -4: return "StoppedTimeout";
    // Any code not listed, such as 1, is reported this way.
    default: return "Other";
    }
}

std::string currentLanguage()
{
    // Read when the task runs, so it may differ from Impl::language, which is fixed when the
    // sender is made.
    return ApplicationConfiguration::instance().currentLanguage().toStdString();
}

} // namespace

struct MixpanelEventSender::Impl {
    // Looked at when an event is posted, not when it is sent: switching sending off does not hold
    // back events already queued.
    std::atomic<bool> skipSending;
    // Like language and allowed, set in the constructor before a task can be queued and not
    // changed later, so it needs no atomic.
    bool sendSampleEvents = true;
    // Set by the first wanted export and not cleared again; from then on no session end is
    // reported.
    std::atomic<bool> imageExportedInSession{false};
    std::string language;
    // Switched on and consented to when the sender was made.
    bool allowed = false;
    // When queued events stop being sent (steady clock, ms); 0 while running.
    std::atomic<std::int64_t> stopAt{0};

    bool stopping() const
    {
        // Loaded once, so that both tests below see the same value.
        const std::int64_t at = stopAt.load();
        return at != 0 && ticks(Clock::now()) >= at;
    }
    bool wanted() const { return allowed && !skipSending.load(); }

    // On the worker: the event with the general properties under its own, and
    // its sample twin when this run sends those.
    void send(StatisticsSender::EventType type, Properties own,
              std::optional<StatisticsSender::EventType> twin = std::nullopt) const
    {
        Properties properties = mixpanel::getGeneralPropertyValues(language);
        // The event's own value replaces a general one for the same property.
        for (auto& [property, value] : own)
            properties[property] = std::move(value);
        const auto shouldStop = [this] { return stopping(); };
        for (const auto kind : {std::optional(type), sendSampleEvents ? twin : std::nullopt}) {
            // Tested before each message, so the deadline can also fall between the event and its
            // twin.
            if (!kind || stopping())
                continue;
            StatisticsSender::instance().sendStatisticMessage(*kind, properties, shouldStop);
        }
    }
};

MixpanelEventSender::MixpanelEventSender(ui::settings::Settings& settings, const std::string& language,
                                         bool skipSending)
    : impl(std::make_shared<Impl>()), settings(settings)
{
    impl->skipSending = skipSending;
    impl->language = language;
    // Read once, so a later change of consent takes effect with the next sender.
    impl->allowed = vel::services::ServiceConfiguration::read().statisticsAllowed();
    if (skipSending)
        qInfo() << "Statistic Sending was disabled in constructor of MixpanelEventSender";
    if (!impl->allowed)
        qInfo() << "Usage statistics are off or not consented to: no event is sent";
    const QString key = QStringLiteral("sendNewMixpanelEvents%1").arg(ApplicationConfiguration::instance().appId());
    // Flips with each sender made for this application: with no stored value it sends samples and
    // stores true, the next one reads true, sends none and stores false. With settings that do not
    // write, the stored value and so the outcome stay the same.
    impl->sendSampleEvents = !settings.value(key, false).toBool();
    settings.setValue(key, impl->sendSampleEvents);
}

MixpanelEventSender::~MixpanelEventSender()
{
    // If finishSending was called before, its earlier deadline still holds.
    finishSending();
}

// Hands the task the shared state, not this object. Tasks run after the caller has returned, so
// they must capture their arguments by value, never by reference.
template <typename Task>
void MixpanelEventSender::post(Task task) const
{
    queue.enqueue(impl, [task = std::move(task)](const std::shared_ptr<Impl>& state) { task(*state); });
}

void MixpanelEventSender::sendSessionStartedMixpanelEvent(std::uint64_t imageCount, const std::string& startOrigin,
                                                          const std::string& paletteMode,
                                                          bool userInterfaceShown) const
{
    if (!impl->wanted())
        return;
    post([imageCount, startOrigin, paletteMode, userInterfaceShown](const Impl& state) {
        Properties own{{Property::Automation, userInterfaceShown ? "UI Displayed" : "UI Skipped"}};
        // An unknown or zero count is left out, not sent as "0".
        if (imageCount != 0)
            own[Property::ImageCount] = std::to_string(imageCount);
        // One application type reports neither its origin nor its palette mode.
        if (mixpanel::getPropertyValue(Property::ApplicationType) != "AffinityPhoto") {
            own[Property::StartedFrom] = startOrigin;
            own[Property::KtPreferences] = paletteMode;
        }
        state.send(StatisticsSender::SessionStarted, std::move(own), StatisticsSender::SampleSessionStarted);
    });
}

void MixpanelEventSender::sendSessionEndedMixpanelEvent(int exitCode) const
{
    // The end is reported only for sessions without an export.
    if (!impl->wanted() || impl->imageExportedInSession.load())
        return;
    post([exitCode](const Impl& state) {
        state.send(StatisticsSender::SessionEnded, {{Property::ExitCause, exitCause(exitCode)}});
    });
}

void MixpanelEventSender::sendImageLoadedMixpanelEvent(const std::string& path, bool parametersRestored,
                                                       std::uint64_t imageCount) const
{
    if (!impl->wanted())
        return;
    post([path, parametersRestored, imageCount](const Impl& state) {
        state.send(StatisticsSender::ImageLoaded,
                   {{Property::ParametersRestored, parametersRestored ? "Yes" : "No"},
                    {Property::FileFormat, mixpanel::getFileFormatName(path)},
                    {Property::ImageCount, std::to_string(imageCount)}},
                   StatisticsSender::SampleImageLoaded);
    });
}

void MixpanelEventSender::sendImageLoadedPSMixpanelEvent(const std::string& path) const
{
    if (!impl->wanted())
        return;
    post([path](const Impl& state) {
        // Counts as one image, and says nothing about restored parameters.
        state.send(StatisticsSender::ImageLoaded,
                   {{Property::FileFormat, mixpanel::getFileFormatName(path)}, {Property::ImageCount, "1"}},
                   StatisticsSender::SampleImageLoaded);
    });
}

void MixpanelEventSender::sendImageExportedMixpanelEvent(const ui::history::HistoryCommandController& history,
                                                         const std::string& path, bool nonDestructive,
                                                         const nlohmann::json& corrections,
                                                         std::uint64_t imageCount) const
{
    if (!impl->wanted())
        return;
    // Set ahead of the preparation, so the session end stays unreported even if that fails.
    impl->imageExportedInSession = true;
    // Covers the preparation and the queueing only; the body of the task runs later, outside this
    // block.
    try {
        // Taken from the history on the calling thread, because the task cannot rely on that
        // reference once the caller has gone on.
        Properties preset = mixpanel::getPresetPropertyValues(history);
        post([preset = std::move(preset), path, nonDestructive, corrections, imageCount](const Impl& state) {
            // The captured preset is const inside the task, so a copy is needed to add to.
            Properties own = preset;
            own[Property::Destructivity] = nonDestructive ? "Non-destructive" : "Destructive";
            own[Property::FileFormat] = mixpanel::getFileFormatName(path);
            own[Property::Language] = currentLanguage();
            own[Property::ImageCount] = std::to_string(imageCount);
            // Merging keeps the entries already present, so a correction property cannot replace
            // one set above.
            own.merge(mixpanel::getCorrectionPropertyValues(corrections, false));
            state.send(StatisticsSender::ImageExported, std::move(own), StatisticsSender::SampleImageExported);
        });
    } catch (const std::exception& e) {
        qWarning().noquote() << "Failed during preparation of the data for image export: " << e.what();
    }
}

void MixpanelEventSender::sendSavePresetMixpanelEvent(const PresetInfo& preset, const nlohmann::json& corrections) const
{
    if (!impl->wanted())
        return;
    post([preset, corrections](const Impl& state) {
        // Action 0 is a creation; any other number is reported as an update.
        Properties own{{Property::Language, currentLanguage()},
                       {Property::PresetAction, preset.action == 0 ? "Create" : "Update"},
                       {Property::PresetName, preset.name}};
        own.merge(mixpanel::getCorrectionPropertyValues(corrections, true));
        state.send(StatisticsSender::SavePreset, std::move(own));
    });
}

void MixpanelEventSender::sendRenameLocalCorrectionMixpanelEvent(const std::string& newName,
                                                                 RenamedLCType type) const
{
    if (!impl->wanted())
        return;
    post([newName, type](const Impl& state) {
        state.send(StatisticsSender::RenameLocalCorrection,
                   {{Property::NewLcName, newName},
                    {Property::LcType, type == RenamedLCType::Group ? "CP Group" : "Control Point"},
                    {Property::Language, currentLanguage()}});
    });
}

void MixpanelEventSender::setSkipSendingParameter(bool skip) const
{
    // Works for later events only, and cannot enable sending where the service configuration did
    // not allow it.
    impl->skipSending = skip;
    qInfo().noquote() << "Statistic Sending was set to " << (skip ? "DISABLED" : "ENABLED");
}

void MixpanelEventSender::finishSending() const
{
    std::int64_t running = 0;
    // Only the first call sets the deadline: made at 10000 ms it stores 14000, and a second call
    // at 12000 finds a value other than 0 and leaves it. It must be set before the queue is
    // stopped, so that tasks still running see it and give up in time.
    impl->stopAt.compare_exchange_strong(running, ticks(Clock::now() + kFinishBudget));
    queue.stopQueue();
}

} // namespace ui::common
